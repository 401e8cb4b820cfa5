#pragma once
// CMouseEditing: the pick-and-place editing of the canvas with the left button. One click
// picks a chip (a new one from the palette, or one off the canvas) and the chip follows
// the pointer; the next click drops it into the flow under it, leaves it floating, or, on
// the palette's trash, deletes it after asking. Pressing, dragging and releasing does the
// same in one go (released over the palette, the chip is let go). Escape or the right
// button lets go of a carried chip: a moved chain goes back where it was, a new chip into
// nothing. While a chip is carried the canvas shows where it would land and the trash
// lights up under the pointer. Clicks on a property box (or a double click on the chip)
// open the chip's properties, clicks on an expand icon fold or unfold a container. Also
// copy and paste of single chips, and keeping the palette's function buttons in step
// with the program.
//
// The rules themselves are the flow editor's, and every change goes through the document
// (CVKEDoc); this class turns mouse work into its calls, shows the texts they return and
// keeps the editing state it shares with the view (the carry state: a new chip carried, a
// chip moved off the canvas, the palette's thumb dragged; the palette code; the copy point;
// the carried chip). It sees the window only through ICanvasHost and owns its two cursors,
// nothing else.

#include <QCursor>
#include <QElapsedTimer>
#include <QPoint>

#include <string>

#include "editstate.h"

namespace tovik {

class CCanvasScroller;
class CChip;
class CVKEDoc;
class ICanvasHost;

class CMouseEditing {
public:
    // `scroller` tells how far the canvas is scrolled (a carried chain goes back by it).
    CMouseEditing(CVKEDoc& doc, ICanvasHost& host, CEditState& state, const CCanvasScroller& scroller)
        : m_doc(doc), m_host(host), m_state(state), m_scroller(scroller)
    {}

    // Makes the drag cursor and the property-box cursor from their pictures (once the
    // application runs).
    void MakeCursors();
    const QCursor& DragCursor() const { return m_dragCursor; }
    const QCursor& BoxCursor() const { return m_boxCursor; }

    // How far the pointer must move with the button held before a release drops the chip.
    static constexpr int kDragDistance = 6;

    // A left button press that the scroll bars did not take.
    void LeftDown(QPoint window, QPoint design);
    // The left button went up: after a drag that picked a chip, the chip is dropped there
    // (on the trash: deleted after asking; over the palette: let go).
    void LeftUp(QPoint window, QPoint design);
    // The second press of a double click. On the chip the first press picked, the chip goes
    // back and its properties open; true when it was that (otherwise it is a press).
    bool DoubleClick(QPoint design);
    // Escape or the right button: the carried chip is let go; true when one was carried.
    bool LetGo();
    // While a chip is carried, outside the edge bands: the chip follows the pointer, and
    // where it would land and whether the trash is under the pointer are worked out.
    void MoveCarried(QPoint window, QPoint design);
    // Nothing carried: the box cursor over the property box of a chip that is no CALL.
    void Hover(QPoint design);
    // Showing where a carried chip would land is the normal way; off is for measuring what
    // it costs.
    void SetPreview(bool on) { m_previewOn = on; }

    // Ctrl+C remembers where the pointer is on the canvas (scrolling does not move that
    // place); Ctrl+V copies the chip found there and drops the copy at the pointer.
    void Copy();
    void Paste();
    // The palette's function buttons again those of the program, in its order.
    void SyncPaletteFunctions();
    // Whatever is carried is let go without changing the program (a new chip is dropped).
    void CancelCarry();

private:
    bool CreateNewChip(int code, QPoint design);
    // The canvas click with nothing carried (also run by paste at the copy point); returns
    // the chip picked, if any.
    CChip* CanvasClick(QPoint design);
    void Drop(QPoint design);
    void TrashCarried();
    void StartCarry();
    void EndCarry();
    void UpdatePreview(QPoint window, QPoint design);
    // A press that makes a double click with the one that picked the carried chip.
    bool SecondPressOnPicked(QPoint design) const;
    void OpenPickedProperties(QPoint design);
    void Show(const std::string& message);

    CVKEDoc& m_doc;
    ICanvasHost& m_host;
    CEditState& m_state;
    const CCanvasScroller& m_scroller;
    QCursor m_dragCursor;
    QCursor m_boxCursor;
    bool m_overBox = false; // the box cursor is shown
    // The press that picked the carried chip: where, whether the pointer has left it
    // since, and how far the canvas was scrolled then.
    struct CPress {
        bool picked = false;
        bool dragged = false;
        QPoint at;
        QElapsedTimer clock;
    } m_press;
    // The second press of a double click on a picked chip opened its properties; the
    // double-click event that follows it has nothing left to do.
    bool m_doubleDone = false;
    QPoint m_offsetAtPick;
    bool m_previewOn = true;
};

} // namespace tovik
