#pragma once
// ICanvasHost: what the canvas's editing helpers (CMouseEditing, CCanvasScroller) need of
// the window they work in, and no more: the palette and the scroll bars drawn on it, where
// the pointer is, repaints, the cursor, the parent of the questions they ask, whether a
// download runs, and the property dialogs. The view implements it; the program and its
// rules are the document's.

#include <QPoint>

class QCursor;
class QWidget;

namespace tovik {

class CChip;
class Panbar;
class Trayview;

class ICanvasHost {
public:
    virtual ~ICanvasHost() = default;

    virtual Trayview& CanvasPalette() = 0;
    virtual Panbar& CanvasBars() = 0;
    // The window questions and dialogs stand over.
    virtual QWidget* DialogParent() = 0;

    // Where the pointer is: on the design surface, and on the scaled surface (what the
    // palette and the scroll bars take). PutPointer moves it to a design point.
    virtual QPoint PointerDesign() const = 0;
    virtual QPoint PointerOnSurface() const = 0;
    virtual void PutPointer(QPoint design) = 0;
    virtual void ShowCursor(const QCursor& cursor) = 0;
    virtual void ShowNormalCursor() = 0;

    // The canvas (the scroll range following the program first), the scroll bars, or
    // everything.
    virtual void RepaintCanvas() = 0;
    virtual void RepaintScrollBars() = 0;
    virtual void RepaintAll() = 0;

    // A download runs: the program is not edited meanwhile.
    virtual bool Downloading() const = 0;
    // The property dialog of a chip, its edit committed through the document.
    virtual void EditChipProperties(CChip* chip) = 0;
};

} // namespace tovik
