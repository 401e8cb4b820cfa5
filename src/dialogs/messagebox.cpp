#include "messagebox.h"

#include "messagedialog.h"

namespace tovik {

CMessageBox::Responder& CMessageBox::Current()
{
    static Responder responder;
    return responder;
}

CMessageBox::ChoiceResponder& CMessageBox::CurrentChoice()
{
    static ChoiceResponder responder;
    return responder;
}

void CMessageBox::SetResponder(Responder r) { Current() = std::move(r); }
void CMessageBox::SetChoiceResponder(ChoiceResponder r) { CurrentChoice() = std::move(r); }

void CMessageBox::Tell(QWidget* parent, const QString& text, QMessageBox::Icon icon)
{
    if (Current()) {
        Current()(Kind::Message, text);
        return;
    }
    CMessageDialog box(parent, text, false, icon);
    box.exec();
}

bool CMessageBox::Ask(QWidget* parent, const QString& text)
{
    if (Current())
        return Current()(Kind::Question, text);
    CMessageDialog box(parent, text, true, QMessageBox::Warning);
    return box.exec() == QDialog::Accepted;
}

bool CMessageBox::Offer(QWidget* parent, const QString& text, const QString& actionFace)
{
    if (Current())
        return Current()(Kind::Question, text);
    CMessageDialog box(parent, text, true, QMessageBox::Warning, false,
                       {actionFace, QStringLiteral("OK_GRAY")});
    return box.exec() == QDialog::Accepted;
}

CMessageBox::Choice CMessageBox::AskOrLater(QWidget* parent, const QString& text, const QStringList& faces)
{
    if (CurrentChoice())
        return CurrentChoice()(text);
    if (Current())
        return Current()(Kind::Question, text) ? Choice::Yes : Choice::No;
    CMessageDialog box(parent, text, true, QMessageBox::Warning, true, faces);
    const int answer = box.exec();
    if (answer == QDialog::Accepted)
        return Choice::Yes;
    if (answer == CMessageDialog::kNo)
        return Choice::No;
    return Choice::Later;
}

} // namespace tovik
