#pragma once
// CMessageBox: the editor's message boxes with their fixed texts: an OK box and a Yes/No
// question with the warning icon, both captioned "Tovik". Tests (and scripted runs) can
// answer them instead of a person through SetResponder.

#include <QString>

#include <functional>

class QWidget;

namespace tovik {

class CMessageBox {
public:
    static void Info(QWidget* parent, const QString& text);
    // True for Yes.
    static bool Ask(QWidget* parent, const QString& text);

    // Answers every box without showing it: gets the text and whether it is a question,
    // returns true for Yes. An empty function shows the boxes again.
    using Responder = std::function<bool(const QString& text, bool question)>;
    static void SetResponder(Responder r);
};

} // namespace tovik
