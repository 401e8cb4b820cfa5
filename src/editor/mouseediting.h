#pragma once
// CMouseEditing: the pick-and-place editing of the canvas with the left button. One click
// picks a chip (a new one from the palette, or one off the canvas) and the chip follows
// the pointer; the next click drops it into the flow under it, leaves it floating, or, on
// the palette's trash, deletes it after asking. Clicks on a property box open the chip's
// properties, clicks on an expand icon fold or unfold a container. Also copy and paste of
// single chips, and keeping the palette's function buttons in step with the program.
//
// The rules themselves are the flow editor's (CFlowEditor); this class turns mouse work
// into its calls, shows the texts it returns and keeps the view's carry state (0 idle,
// 2 a new chip carried, 3 a chip moved off the canvas, 7 the palette's thumb dragged).
// It owns nothing: the program, palette and flow editor belong to the view.

#include <QPoint>

#include <string>

namespace tovik {

class CChip;
class CVKEView;

class CMouseEditing {
public:
    explicit CMouseEditing(CVKEView& view) : m_view(view) {}

    // A left button press that the scroll bars did not take.
    void LeftDown(QPoint window, QPoint design);
    // Carry states 2 and 3, outside the edge bands: the carried chip follows the pointer.
    void MoveCarried(QPoint design);
    // Carry state 0: the box cursor over the property box of a chip that is no CALL.
    void Hover(QPoint design);
    // Ctrl+C remembers where the pointer is; Ctrl+V copies the chip found there and drops
    // the copy at the pointer.
    void Copy();
    void Paste();
    // The palette's function buttons again those of the program, in its order.
    void SyncPaletteFunctions();
    // Whatever is carried is let go without changing the program (a new chip is dropped).
    void CancelCarry();

private:
    bool CreateNewChip(int code, QPoint design);
    // The canvas click of carry state 0 (also run by paste at the copy point); returns the
    // chip picked, if any.
    CChip* CanvasClick(QPoint design);
    void Drop(QPoint design);
    void TrashCarried();
    void StartCarry();
    void EndCarry();
    void Show(const std::string& message);

    CVKEView& m_view;
    bool m_boxCursor = false;
};

} // namespace tovik
