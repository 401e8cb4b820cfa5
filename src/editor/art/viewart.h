#pragma once
// CViewArt: paints the pictures of the window itself: the background 130 with the canvas
// panel and the menu words, the top-bar button faces, the link-status pictures, the undo
// and redo faces, the zoom switch faces and the two cursors. Numbers and sizes are in ViewBmp.

class QPainter;
class QRect;

namespace tovik {

namespace ViewBmp {
constexpr int Background = 130; // 1024 x 768
constexpr int BackgroundWidth = 1024, BackgroundHeight = 768;
// Top-bar buttons, 60 x 60: up (odd) and pressed (even) faces.
constexpr int BlankUp = 367, BlankDown = 366;
constexpr int DownUp = 369, DownDown = 368;
constexpr int RunUp = 373, RunDown = 372;
constexpr int StopUp = 377, StopDown = 376;
constexpr int WwwUp = 375, WwwDown = 374;
constexpr int ExitUp = 371, ExitDown = 370;
constexpr int ButtonSize = 60;
// Link status, 37 x 16; the link is up to the virtual robot.
constexpr int LinkUp = 188, LinkDown = 187, LinkVirtual = 1880;
constexpr int StatusWidth = 37, StatusHeight = 16;
// Zoom switch, 31 x 31.
constexpr int Zoom100On = 379, Zoom100Off = 380, Zoom50On = 381, Zoom50Off = 382;
constexpr int ZoomSize = 31;
// Undo and redo, 28 x 28: up, pressed and nothing-to-do faces.
constexpr int UndoUp = 391, UndoDown = 390, UndoOff = 392;
constexpr int RedoUp = 394, RedoDown = 393, RedoOff = 395;
constexpr int UndoSize = 28;
// Cursors, 32 x 32: carrying a chip, and over a property box.
constexpr int DragCursor = 175, BoxCursor = 176;
constexpr int CursorSize = 32;
} // namespace ViewBmp

class CViewArt {
public:
    static void RegisterAll();

    static void PaintBackground(QPainter& p);
    // The background around the design surface in a window of another shape than 4:3:
    // `surface` is where the surface lies in the window `client`, scaled by `factor`. The
    // top bar runs on across the whole width and the page colour fills the rest, so the
    // window looks as if its background simply were that much larger.
    static void PaintMargins(QPainter& p, const QRect& client, const QRect& surface, double factor);
    // The face of a top-bar button: `role` is the up id; pressed draws the darker face.
    static void PaintButton(QPainter& p, int role, bool pressed);
    static void PaintLinkStatus(QPainter& p, bool up);
    // Up, to the virtual robot: a robot's head in place of the dot.
    static void PaintLinkVirtual(QPainter& p);
    static void PaintZoom(QPainter& p, bool fifty, bool selected);
    // A curved arrow back (undo) or forward (redo); `state` 0 up, 1 pressed, 2 nothing to do.
    static void PaintUndo(QPainter& p, bool redo, int state);
    static void PaintDragCursor(QPainter& p);
    static void PaintBoxCursor(QPainter& p);
};

} // namespace tovik
