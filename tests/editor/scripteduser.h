#pragma once
// The user as a script, for controllers tested without a window: what is told is recorded,
// questions are answered from queues (an empty queue says No, or Later for a question that
// can be put off), the choosers answer what the test set.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

#include "editor/document/userdialogs.h"

namespace tovik {

class CScriptedUser : public IUserDialogs {
public:
    void Tell(const QString& text, QMessageBox::Icon) override { m_told.push_back(text); }
    bool Ask(const QString& question) override
    {
        m_asked.push_back(question);
        if (m_onAsk)
            m_onAsk();
        if (m_answers.empty())
            return false;
        const bool yes = m_answers.front();
        m_answers.pop_front();
        return yes;
    }
    CMessageBox::Choice AskOrLater(const QString& question) override
    {
        m_asked.push_back(question);
        if (m_choices.empty())
            return CMessageBox::Choice::Later;
        const CMessageBox::Choice c = m_choices.front();
        m_choices.pop_front();
        return c;
    }

    // The choosers answer what the test set (nothing: Cancel).
    QString ChooseProjectFile(const QString&) override { return m_file; }
    bool ChooseSaveLocation(const QString&, QString& folder, QString& name) override
    {
        folder = m_saveFolder;
        name = m_saveName;
        return !name.isEmpty();
    }
    bool ChoosePort(CPortChoice&, const CPortDialogHooks&) override { return false; }
    // The offer is told, and answered from the questions' queue (empty: OK, no action).
    bool TellOrAct(const QString& text, const QString& actionFace) override
    {
        m_told.push_back(text);
        m_offered.push_back(actionFace);
        if (m_answers.empty())
            return false;
        const bool act = m_answers.front();
        m_answers.pop_front();
        return act;
    }
    void ShowAbout(const QString&, const QString& robot, const QString&) override
    {
        m_about.push_back(robot);
    }

    std::vector<QString> m_told;
    std::vector<QString> m_asked;
    std::vector<QString> m_offered; // the action buttons offered with a message
    std::deque<bool> m_answers;
    std::deque<CMessageBox::Choice> m_choices;
    std::function<void()> m_onAsk; // what happens while a question is open
    QString m_file;
    QString m_saveFolder;
    QString m_saveName;
    std::vector<QString> m_about;
};

} // namespace tovik
