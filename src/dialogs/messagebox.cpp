#include "messagebox.h"

namespace tovik {

CMessageBox::Responder& CMessageBox::Current()
{
    static Responder responder;
    return responder;
}

void CMessageBox::SetResponder(Responder r) { Current() = std::move(r); }

void CMessageBox::Tell(QWidget* parent, const QString& text, QMessageBox::Icon icon)
{
    if (Current()) {
        Current()(Kind::Message, text);
        return;
    }
    QMessageBox box(icon, Caption(), text, QMessageBox::Ok, parent);
    box.exec();
}

bool CMessageBox::Ask(QWidget* parent, const QString& text)
{
    if (Current())
        return Current()(Kind::Question, text);
    QMessageBox box(QMessageBox::Warning, Caption(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace tovik
