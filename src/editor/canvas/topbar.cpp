/*
 * Builds the top bar's controls on the view: six image buttons from kButtons, undo and redo, the
 * four menu-word pictures from kWords and the two link-status pictures. A lambda turns each click
 * into the single command signal with its CViewCommand, so the caller connects only that signal.
 * The controls start at their design rectangles. Place moves them to the window layout, and Paint
 * draws the current bitmaps at the design places. The remaining methods change only enabled state,
 * tooltips and which link picture is shown.
 */
#include "topbar.h"

#include <QPainter>
#include <QWidget>

#include "editor/art/artstyle.h"
#include "editor/art/artwork.h"
#include "editor/art/viewart.h"
#include "imagebutton.h"
#include "picturewidget.h"
#include "viewtips.h"

namespace tovik {

namespace {

// One table row: the button's slot in m_buttons and in the layout, its control id, its up and down
// bitmaps, its caption (also its object name) and the command its click sends.
struct CTopButton {
    CViewLayout::Button button;
    int id;
    int up;
    int down;
    const char* caption;
    CViewCommand command;
};

// Rows follow CViewLayout::Button's order, BLANK to EXIT, and each row names its own slot, so the
// constructor stores by entry.button.
const CTopButton kButtons[] = {
    {CViewLayout::Blank, CTopBar::IdBlank, ViewBmp::BlankUp, ViewBmp::BlankDown, "BLANK",
     CViewCommand::Blank},
    {CViewLayout::Down, CTopBar::IdDown, ViewBmp::DownUp, ViewBmp::DownDown, "DOWN", CViewCommand::Down},
    {CViewLayout::Run, CTopBar::IdRun, ViewBmp::RunUp, ViewBmp::RunDown, "RUN", CViewCommand::Run},
    {CViewLayout::Stop, CTopBar::IdStop, ViewBmp::StopUp, ViewBmp::StopDown, "STOP", CViewCommand::Stop},
    {CViewLayout::Www, CTopBar::IdWww, ViewBmp::WwwUp, ViewBmp::WwwDown, "WWW", CViewCommand::Www},
    {CViewLayout::Exit, CTopBar::IdExit, ViewBmp::ExitUp, ViewBmp::ExitDown, "EXIT", CViewCommand::Exit},
};

struct CTopWord {
    const char* name;
    CViewCommand command;
};

// Indexed by word number w, so the order must match CViewLayout::Word; the control id is IdFile +
// w, which relies on the ids 1004 to 1007 running in that same order.
const CTopWord kWords[] = {
    {"File", CViewCommand::FileMenu},
    {"RS232", CViewCommand::Rs232Menu},
    {"Mode", CViewCommand::ModeMenu},
    {"Help", CViewCommand::HelpMenu},
};

} // namespace

CTopBar::CTopBar(QWidget* view, QObject* keyFilter) : QObject(view), m_view(view)
{
    for (const CTopButton& entry : kButtons) {
        auto* b = new CImageButton(view);
        b->setObjectName(QString::fromLatin1(entry.caption));
        b->setText(QString::fromLatin1(entry.caption));
        b->m_stretch = 1;
        b->m_upBitmap = entry.up;
        b->m_downBitmap = entry.down;
        // A disabled button has no picture of its own and keeps the up bitmap.
        b->m_disabledBitmap = entry.up;
        b->m_dimColour = CArtStyle::TopBar();
        b->setToolTip(CViewTips::ForControl(entry.id));
        // The round faces look best without a focus frame; Tab still reaches them.
        b->setFocusPolicy(Qt::TabFocus);
        b->setGeometry(CViewLayout::ButtonRect(entry.button));
        // ShowLinkStatus reads this id back to pick the tooltip for a dimmed or working button.
        b->setProperty("controlId", entry.id);
        b->installEventFilter(keyFilter);
        m_buttons[entry.button] = b;
        // Copied out so the lambda captures the command by value.
        const CViewCommand command = entry.command;
        connect(b, &QAbstractButton::clicked, this, [this, command] { emit this->command(command); });
    }

    for (bool redo : {false, true}) {
        auto* b = new CImageButton(view);
        b->setObjectName(redo ? QStringLiteral("REDO") : QStringLiteral("UNDO"));
        b->setToolTip(redo ? QStringLiteral("Redo (Ctrl+Y)") : QStringLiteral("Undo (Ctrl+Z)"));
        b->m_stretch = 1;
        b->m_upBitmap = redo ? ViewBmp::RedoUp : ViewBmp::UndoUp;
        b->m_downBitmap = redo ? ViewBmp::RedoDown : ViewBmp::UndoDown;
        b->m_disabledBitmap = redo ? ViewBmp::RedoOff : ViewBmp::UndoOff;
        b->setFocusPolicy(Qt::TabFocus);
        b->setGeometry(redo ? CViewLayout::kRedoButton : CViewLayout::kUndoButton);
        // Stays disabled until ShowUndoState says there is something to undo or redo.
        b->setEnabled(false);
        b->installEventFilter(keyFilter);
        (redo ? m_redoButton : m_undoButton) = b;
        connect(b, &QAbstractButton::clicked, this,
                [this, redo] { emit command(redo ? CViewCommand::Redo : CViewCommand::Undo); });
    }

    for (int w = 0; w < CViewLayout::WordCount; ++w) {
        // Picture 0, because the word is already drawn by the background; this control only
        // catches the click.
        auto* word = new CPictureWidget(0, view);
        word->setObjectName(QString::fromLatin1(kWords[w].name));
        word->setProperty("controlId", IdFile + w);
        word->setCursor(Qt::PointingHandCursor);
        word->setToolTip(CViewTips::ForControl(IdFile + w));
        word->setGeometry(CViewLayout::WordRect(CViewLayout::Word(w)));
        word->installEventFilter(keyFilter);
        m_words[w] = word;
        const CViewCommand command = kWords[w].command;
        connect(word, &CPictureWidget::clicked, this, [this, command] { emit this->command(command); });
    }

    m_linkUp = new CPictureWidget(ViewBmp::LinkUp, view);
    m_linkUp->setObjectName(QStringLiteral("LinkUp"));
    m_linkUp->setProperty("controlId", IdLinkUp);
    m_linkDown = new CPictureWidget(ViewBmp::LinkDown, view);
    m_linkDown->setObjectName(QStringLiteral("LinkDown"));
    m_linkDown->setProperty("controlId", IdLinkDown);
    // Both start hidden with an empty geometry, until ShowLinkStatus shows and places one of them.
    // Either one sends the same command.
    for (CPictureWidget* pic : {m_linkUp, m_linkDown}) {
        pic->setToolTip(CViewTips::ForControl(pic->property("controlId").toInt()));
        pic->hide();
        pic->setGeometry(QRect());
        connect(pic, &CPictureWidget::clicked, this, [this] { emit command(CViewCommand::LinkPicture); });
    }
}

void CTopBar::Place(const CViewLayout& layout)
{
    // Placed from the fixed design rectangles rather than the current geometry, so repeated calls
    // never compound the scaling.
    for (const CTopButton& entry : kButtons)
        m_buttons[entry.button]->setGeometry(layout.ControlRect(CViewLayout::ButtonRect(entry.button)));
    for (int w = 0; w < CViewLayout::WordCount; ++w)
        m_words[w]->setGeometry(layout.ControlRect(CViewLayout::WordRect(CViewLayout::Word(w))));
    m_undoButton->setGeometry(layout.ControlRect(CViewLayout::kUndoButton));
    m_redoButton->setGeometry(layout.ControlRect(CViewLayout::kRedoButton));
}

void CTopBar::Paint(QPainter& p) const
{
    CArtwork& art = CArtwork::Instance();
    for (const CTopButton& entry : kButtons) {
        // Design rectangles here, not Place's window ones, because this frame is drawn on the
        // design surface.
        int id = m_buttons[entry.button]->CurrentBitmap();
        art.Draw(p, id, CViewLayout::ButtonRect(entry.button));
        if (const QColor dim = m_buttons[entry.button]->DimOverlay(); dim.isValid())
            p.fillRect(CViewLayout::ButtonRect(entry.button), dim);
    }
    art.Draw(p, m_undoButton->CurrentBitmap(), CViewLayout::kUndoButton);
    art.Draw(p, m_redoButton->CurrentBitmap(), CViewLayout::kRedoButton);
    for (CPictureWidget* pic : {m_linkUp, m_linkDown})
        if (!pic->isHidden())
            art.Draw(p, pic->Picture(), CViewLayout::kLinkStatus);
}

void CTopBar::ShowLinkStatus(bool up, bool virtualRobot, const CViewLayout& layout)
{
    // Only DOWN, RUN and STOP follow the link; BLANK, WWW and EXIT are left as they are.
    for (auto b : {CViewLayout::Down, CViewLayout::Run, CViewLayout::Stop}) {
        m_buttons[b]->setEnabled(up);
        // A dimmed button says why.
        const int id = m_buttons[b]->property("controlId").toInt();
        m_buttons[b]->setToolTip(up ? CViewTips::ForControl(id) : CViewTips::ForControlWithoutRobot(id));
    }
    // Up on the virtual robot shows its own picture, so the pupil knows no robot is used.
    m_linkUp->SetPicture(virtualRobot ? ViewBmp::LinkVirtual : ViewBmp::LinkUp);
    m_linkUp->setToolTip(virtualRobot ? QStringLiteral("Virtual robot (F2 shows its panel)")
                                      : QStringLiteral("Robot connected"));
    CPictureWidget* shown = up ? m_linkUp : m_linkDown;
    CPictureWidget* hidden = up ? m_linkDown : m_linkUp;
    // The other picture is hidden with an empty geometry, as in the constructor; only the shown
    // one is placed by the current layout.
    hidden->hide();
    hidden->setGeometry(QRect());
    shown->setGeometry(layout.ControlRect(CViewLayout::kLinkStatus));
    shown->show();
}

void CTopBar::EnableForZoom(bool full)
{
    // All six buttons follow the zoom, but only three of the words do, so Help stays clickable at
    // 50 %; undo and redo are set by ShowUndoState.
    for (CImageButton* b : m_buttons)
        b->setEnabled(full);
    for (auto w : {CViewLayout::File, CViewLayout::Rs232, CViewLayout::Mode})
        m_words[w]->setEnabled(full);
}

void CTopBar::ShowUndoState(bool canUndo, bool canRedo, bool full)
{
    // Both also need full zoom: at 50 % with canUndo true, undo is still disabled.
    m_undoButton->setEnabled(full && canUndo);
    m_redoButton->setEnabled(full && canRedo);
}

QRect CTopBar::WordScreenRect(CViewLayout::Word w) const
{
    // Taken when asked, so a frame moved by the window manager is always accounted for.
    const QRect r = m_words[w]->geometry();
    return QRect(m_view->mapToGlobal(r.topLeft()), r.size());
}

} // namespace tovik
