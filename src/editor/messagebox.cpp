#include "messagebox.h"

#include <QMessageBox>

namespace tovik {

namespace {

CMessageBox::Responder& Current()
{
    static CMessageBox::Responder r;
    return r;
}

} // namespace

void CMessageBox::SetResponder(Responder r) { Current() = std::move(r); }

void CMessageBox::Info(QWidget* parent, const QString& text)
{
    if (Current()) {
        Current()(text, false);
        return;
    }
    QMessageBox::information(parent, QStringLiteral("Tovik"), text, QMessageBox::Ok);
}

bool CMessageBox::Ask(QWidget* parent, const QString& text)
{
    if (Current())
        return Current()(text, true);
    return QMessageBox::warning(parent, QStringLiteral("Tovik"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace tovik
