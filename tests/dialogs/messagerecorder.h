#pragma once
// Records every message box instead of showing it; questions are answered from a queue
// (Yes when it is empty).

#include <QStringList>

#include <deque>

#include "dialogs/messagebox.h"

namespace tovik {

class MessageRecorder {
public:
    MessageRecorder()
    {
        CMessageBox::SetResponder([this](CMessageBox::Kind, const QString& text) {
            texts.append(text);
            if (answers.empty())
                return true;
            const bool yes = answers.front();
            answers.pop_front();
            return yes;
        });
    }
    ~MessageRecorder() { CMessageBox::SetResponder({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList texts;
    std::deque<bool> answers;
};

} // namespace tovik
