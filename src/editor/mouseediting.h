#pragma once
// CMouseEditing: the pick-and-place editing of the canvas with the left button. One click
// picks a chip (a new one from the palette, or one off the canvas) and the chip follows
// the pointer; the next click drops it into the flow under it, leaves it floating, or, on
// the palette's trash, deletes it after asking. Clicks on a property box open the chip's
// properties, clicks on an expand icon fold or unfold a container. Also copy and paste of
// single chips, and keeping the palette's function buttons in step with the program.
//
// The rules themselves are the flow editor's (CFlowEditor); this class turns mouse work
// into its calls, shows the texts it returns and keeps the editing state it shares with the
// view (the carry state: a new chip carried, a chip moved off the canvas, the palette's
// thumb dragged; the palette code; the copy point; the carried chip). It owns its two
// cursors, nothing else: the program, palette and flow editor belong to the view.

#include <QCursor>
#include <QPoint>

#include <string>

#include "editstate.h"

namespace tovik {

class CChip;
class CVKEView;

class CMouseEditing {
public:
    CMouseEditing(CVKEView& view, CEditState& state) : m_view(view), m_state(state) {}

    // Makes the drag cursor and the property-box cursor from their pictures (once the
    // application runs).
    void MakeCursors();
    const QCursor& DragCursor() const { return m_dragCursor; }
    const QCursor& BoxCursor() const { return m_boxCursor; }

    // A left button press that the scroll bars did not take.
    void LeftDown(QPoint window, QPoint design);
    // While a chip is carried, outside the edge bands: the chip follows the pointer.
    void MoveCarried(QPoint design);
    // Nothing carried: the box cursor over the property box of a chip that is no CALL.
    void Hover(QPoint design);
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
    void Show(const std::string& message);

    CVKEView& m_view;
    CEditState& m_state;
    QCursor m_dragCursor;
    QCursor m_boxCursor;
    bool m_overBox = false; // the box cursor is shown
};

} // namespace tovik
