#pragma once
// IUserDialogs: how the editor's controllers talk with the user while a command runs:
// messages with an OK button, Yes/No questions, questions that can be put off (Later),
// and the choosers a command needs (the project file to open, where a new project goes,
// the serial port) and the About box. The view answers with the dialogs' message boxes
// and dialogs; a test answers by script, so every command runs without a window.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

#include "dialogs/comportdlg.h"
#include "dialogs/messagebox.h"

class QWidget;

namespace tovik {

// What the port dialog asks its caller while it is open.
struct CPortDialogHooks {
    // The ports 1..10 as they stand now, with what is behind them.
    std::function<QList<CPortEntry>()> ports;
    // The Why? button for a port (no button without it).
    std::function<void(int port)> why;
    // Calls `refresh` whenever the ports change, until the connection it gives is ended.
    std::function<QMetaObject::Connection(std::function<void()> refresh)> watch;
};

// The port dialog's answer on OK.
struct CPortChoice {
    int port = 1;
    bool autoSearch = false;
    SocketChoice socket = SocketChoice::Leave;
    QString socketName; // the by-path name, for Keep
};

class IUserDialogs {
public:
    virtual ~IUserDialogs() = default;
    // A message with the OK button only.
    virtual void Tell(const QString& text, QMessageBox::Icon icon = QMessageBox::Information) = 0;
    // A Yes/No question with the warning icon; true for Yes.
    virtual bool Ask(const QString& question) = 0;
    // The Open dialog ("Open Workspace...", project files) starting in `folder`: the chosen
    // file, or nothing on Cancel.
    virtual QString ChooseProjectFile(const QString& folder) = 0;
    // The Save Project dialog starting in `startFolder`: on OK the folder for the project's
    // own folder and the new name, already checked; false on Cancel.
    virtual bool ChooseSaveLocation(const QString& startFolder, QString& folder, QString& name) = 0;
    // The port settings dialog opened on `choice.port`, with the ports `hooks` gives: on OK
    // the chosen port, whether to search all ports and what becomes of the port's socket
    // name; false on Cancel.
    virtual bool ChoosePort(CPortChoice& choice, const CPortDialogHooks& hooks) = 0;
    // A message with a button that acts beside OK (`actionFace` names the button's art, see
    // CMessageDialog): true when the action was chosen.
    virtual bool TellOrAct(const QString& text, const QString& actionFace)
    {
        Q_UNUSED(actionFace);
        Tell(text, QMessageBox::Warning);
        return false;
    }
    // The About box with the program's and the robot's versions and the maker's address.
    virtual void ShowAbout(const QString& program, const QString& robot, const QString& webAddress) = 0;
    // A question with Yes, No and Later (nothing changes now: it is asked again later).
    virtual CMessageBox::Choice AskOrLater(const QString& question)
    {
        return Ask(question) ? CMessageBox::Choice::Yes : CMessageBox::Choice::No;
    }
    // AskOrLater with the three answers' own buttons (`faces`, see CMessageDialog).
    virtual CMessageBox::Choice Choose(const QString& question, const QStringList& faces)
    {
        Q_UNUSED(faces);
        return AskOrLater(question);
    }
};

// The window's answer: the dialogs' message boxes and dialogs over `parent` (a scripted
// responder of CMessageBox answers the message boxes in tests and scripted runs).
class CWindowDialogs final : public IUserDialogs {
public:
    explicit CWindowDialogs(QWidget* parent) : m_parent(parent) {}
    void Tell(const QString& text, QMessageBox::Icon icon = QMessageBox::Information) override;
    bool Ask(const QString& question) override;
    QString ChooseProjectFile(const QString& folder) override;
    bool ChooseSaveLocation(const QString& startFolder, QString& folder, QString& name) override;
    bool ChoosePort(CPortChoice& choice, const CPortDialogHooks& hooks) override;
    bool TellOrAct(const QString& text, const QString& actionFace) override;
    void ShowAbout(const QString& program, const QString& robot, const QString& webAddress) override;
    CMessageBox::Choice AskOrLater(const QString& question) override;
    CMessageBox::Choice Choose(const QString& question, const QStringList& faces) override;

private:
    QWidget* m_parent;
};

} // namespace tovik
