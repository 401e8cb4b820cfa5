#pragma once
// CMessageBox: how the editor tells the user something or asks a Yes/No question (or one
// with a third answer, Later): a modal CMessageDialog in the dialogs' look with the caption
// "Tovik" and the system's exact text; questions carry the warning sign. Tests (and
// scripted runs) can install a responder that answers instead of showing a box, so flows
// with questions can be driven without a person.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tovik {

class CMessageBox {
public:
    enum class Kind { Message, Question };
    // Gets the kind and the text; for a question its answer is the user's (true for Yes).
    using Responder = std::function<bool(Kind, const QString& text)>;
    // The answers of a question that can also be put off.
    enum class Choice { Yes, No, Later };
    using ChoiceResponder = std::function<Choice(const QString& text)>;

    static QString Caption() { return QStringLiteral("Tovik"); }

    // A message with the OK button only.
    static void Tell(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::Warning);
    // A Yes/No question with the warning icon; true for Yes.
    static bool Ask(QWidget* parent, const QString& text);
    // A question with Yes, No and Later and the warning icon; Escape or closing the box is
    // Later, which changes nothing. `faces` gives the three buttons other art (see
    // CMessageDialog).
    static Choice AskOrLater(QWidget* parent, const QString& text, const QStringList& faces = {});

    // A message with OK and a button that acts (`actionFace`, its art; it is the default):
    // true when the action was chosen. A responder answers it as a question.
    static bool Offer(QWidget* parent, const QString& text, const QString& actionFace);

    // Replaces the boxes by `r` until it is reset with an empty responder.
    static void SetResponder(Responder r);
    // Answers the questions with Later too; without it the responder answers them as Yes/No
    // questions.
    static void SetChoiceResponder(ChoiceResponder r);

private:
    static Responder& Current();
    static ChoiceResponder& CurrentChoice();
};

} // namespace tovik
