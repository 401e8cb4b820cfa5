#pragma once
// IUserDialogs: how the editor's controllers talk with the user while a command runs:
// messages with an OK button and Yes/No questions. The file, folder and port choosers join
// these as the commands that need them arrive, one method each. The view answers with the
// dialogs' message boxes and dialogs; a test answers by script, so every command runs
// without a window.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tovik {

class IUserDialogs {
public:
    virtual ~IUserDialogs() = default;
    // A message with the OK button only.
    virtual void Tell(const QString& text, QMessageBox::Icon icon = QMessageBox::Information) = 0;
    // A Yes/No question with the warning icon; true for Yes.
    virtual bool Ask(const QString& question) = 0;
};

// The window's answer: the dialogs' message boxes over `parent` (a scripted responder of
// CMessageBox answers them in tests and scripted runs).
class CWindowDialogs final : public IUserDialogs {
public:
    explicit CWindowDialogs(QWidget* parent) : m_parent(parent) {}
    void Tell(const QString& text, QMessageBox::Icon icon = QMessageBox::Information) override;
    bool Ask(const QString& question) override;

private:
    QWidget* m_parent;
};

} // namespace tovik
