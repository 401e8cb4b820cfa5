#pragma once
// CTopBar: the controls of the view's top bar: the six buttons (BLANK, DOWN, RUN, STOP,
// WWW, EXIT), undo and redo, the four menu words (they are part of the background; their
// controls only catch the clicks) and the two link-status pictures. It places them by the
// window layout, draws them into a frame of the design surface, shows the link status and
// what undo and redo can do, and says which command a click gave. The controls are
// children of the view; this class owns nothing else.

#include <QObject>
#include <QRect>

#include <array>

#include "viewcommand.h"
#include "viewlayout.h"

class QPainter;
class QWidget;

namespace tovik {

class CImageButton;
class CPictureWidget;

class CTopBar : public QObject {
    Q_OBJECT
public:
    // Control ids of the buttons, words and pictures.
    enum Id {
        IdDown = 1001,
        IdWww = 1002,
        IdExit = 1003,
        IdFile = 1004,
        IdRs232 = 1005,
        IdMode = 1006,
        IdHelp = 1007,
        IdLinkUp = 1008,
        IdLinkDown = 1009,
        IdRun = 1118,
        IdStop = 1119,
        IdBlank = 1120,
    };

    // The controls are made on `view`; every one of them gets `keyFilter`.
    CTopBar(QWidget* view, QObject* keyFilter);

    // Every control where the layout puts it.
    void Place(const CViewLayout& layout);
    // The buttons and the shown link picture at their design places (for a frame drawn
    // without the window).
    void Paint(QPainter& p) const;

    // DOWN, RUN and STOP work while the link is up; the picture says up (the virtual
    // robot's own when that is the robot) or down.
    void ShowLinkStatus(bool up, bool virtualRobot, const CViewLayout& layout);
    // At 50 % nothing that edits or uses the program can be clicked (Help stays).
    void EnableForZoom(bool full);
    // Undo and redo can be clicked exactly when they would do something (and at 100 %).
    void ShowUndoState(bool canUndo, bool canRedo, bool full);

    CImageButton* Button(CViewLayout::Button b) const { return m_buttons[b]; }
    CPictureWidget* Word(CViewLayout::Word w) const { return m_words[w]; }
    CPictureWidget* LinkPicture(bool up) const { return up ? m_linkUp : m_linkDown; }
    CImageButton* UndoButton(bool redo) const { return redo ? m_redoButton : m_undoButton; }
    // Where a word's control lies on the screen: the popups open there.
    QRect WordScreenRect(CViewLayout::Word w) const;

signals:
    void command(CViewCommand command);

private:
    QWidget* m_view;
    std::array<CImageButton*, CViewLayout::ButtonCount> m_buttons{};
    std::array<CPictureWidget*, CViewLayout::WordCount> m_words{};
    CImageButton* m_undoButton = nullptr;
    CImageButton* m_redoButton = nullptr;
    CPictureWidget* m_linkUp = nullptr;
    CPictureWidget* m_linkDown = nullptr;
};

} // namespace tovik
