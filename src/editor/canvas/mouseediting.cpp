/*
 * Turns mouse and clipboard keys on the canvas into edits of the document. A press either ends a
 * carry (drop or trash), starts a palette thumb drag, picks a chip off the canvas or takes a new
 * one from the palette, and the carry state in CEditState records which. StartCarry begins a
 * carry, MoveCarried keeps the chip on the pointer and refreshes the drop preview, and a
 * successful drop, a trash or a cancel ends it through EndCarry, which clears the shared state and
 * repaints. m_press keeps the point and time of the last press so a click, a drag and a double
 * click can be told apart.
 */
#include "mouseediting.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

#include <cstdio>

#include "canvashost.h"
#include "canvasscroller.h"
#include "core/chipkind.h"
#include "core/floweditor.h"
#include "core/messages.h"
#include "dialogs/messagebox.h"
#include "dialogs/newfunctiondialog.h"
#include "editor/art/artwork.h"
#include "editor/art/viewart.h"
#include "editor/document/vkedoc.h"
#include "trayview/trayview.h"
#include "viewlayout.h"

namespace tovik {

namespace {

CPoint ToCore(QPoint p) { return {p.x(), p.y()}; }

} // namespace

void CMouseEditing::MakeCursors()
{
    auto make = [](int id, QPoint hotSpot) {
        QPixmap pm = CArtwork::Instance().pixmap(id);
        // A picture missing from the registry gives the default cursor instead of an empty one.
        return pm.isNull() ? QCursor() : QCursor(pm, hotSpot.x(), hotSpot.y());
    };
    m_dragCursor = make(ViewBmp::DragCursor, QPoint(16, 16));
    m_boxCursor = make(ViewBmp::BoxCursor, QPoint(2, 30));
}

void CMouseEditing::LeftDown(QPoint window, QPoint design)
{
    m_doubleDone = false;
    // The second press is recognised here, before m_press is reset, because the reset would lose
    // the first press's time and point.
    if (SecondPressOnPicked(design)) {
        // Some platforms send the second press of a double click as a press of its own.
        OpenPickedProperties(design);
        m_doubleDone = true;
        return;
    }
    m_press = {};
    m_press.at = design;
    m_press.clock.start();
    CCarry& state = m_state.m_carryState;
    // With a chip already carried, this press is the one that ends a click-carry. It trashes the
    // chip over the trash, drops it on the canvas at 100 %, and otherwise leaves it carried.
    if (IsCarryingChip(state)) {
        if (m_host.CanvasPalette().TrashHitTest(window))
            TrashCarried();
        else if (design.x() > CViewLayout::kPaletteRight && m_state.m_zoom == 1)
            Drop(design);
        return; // on the palette, off the trash, the chip stays carried
    }
    // Palette and canvas clicks count only when nothing else is going on and the view is at 100 %.
    if (state != CCarry::Idle || m_state.m_zoom != 1)
        return;

    Trayview& palette = m_host.CanvasPalette();
    const int code = palette.Click(window);
    m_state.m_paletteCode = code;
    if (code == Trayview::Thumb) {
        state = CCarry::PaletteThumb;
        return;
    }
    if (code == Trayview::Nothing) {
        CanvasClick(design);
        return;
    }
    if (Trayview::IsPageCode(code))
        return; // a tab opened its page
    // Slots answer whether or not they show an item.
    if (code > palette.PageCode() / 1000 * 1000 + palette.m_itemCount)
        return;
    if (CreateNewChip(code, design))
        state = CCarry::NewChip;
    // picked is set only when a new chip really went onto the pointer.
    m_press.picked = IsCarryingChip(state);
}

void CMouseEditing::LeftUp(QPoint window, QPoint design)
{
    // A release ends the carry only when this press picked the chip and it moved at least
    // kDragDistance. Otherwise it was a click, and the chip waits for the next press.
    if (!IsCarryingChip(m_state.m_carryState) || !m_press.picked || !m_press.dragged)
        return; // a click: the chip stays on the pointer until the next one
    m_press = {};
    if (m_host.CanvasPalette().TrashHitTest(window))
        TrashCarried();
    else if (design.x() > CViewLayout::kPaletteRight)
        Drop(design);
    else
        CancelCarry(); // dragged back to the palette
}

bool CMouseEditing::SecondPressOnPicked(QPoint design) const
{
    // A second press counts when the first picked a chip off the canvas without dragging it, came
    // within the system double-click interval, and the two points are less than kDragDistance
    // apart by Manhattan length.
    return m_state.m_carryState == CCarry::MovedChip && m_press.picked && !m_press.dragged &&
        m_press.clock.isValid() && m_press.clock.elapsed() <= QApplication::doubleClickInterval() &&
        (design - m_press.at).manhattanLength() < kDragDistance;
}

void CMouseEditing::OpenPickedProperties(QPoint design)
{
    // The chip is taken before CancelCarry puts it back. Its box then opens only if, once put
    // back, it is the chip under the pointer and it has a property box.
    CChip* chip = m_doc.FlowEditor().Carried();
    CancelCarry();
    m_press = {};
    if (chip != nullptr && chip->HasPropertyBox() && m_doc.Program().HitTestAll(ToCore(design)) == chip)
        m_host.EditChipProperties(chip);
}

bool CMouseEditing::DoubleClick(QPoint design)
{
    // When LeftDown already treated the second press as a double click, the double-click event
    // that follows is swallowed once.
    if (m_doubleDone) {
        m_doubleDone = false;
        return true;
    }
    if (m_state.m_carryState != CCarry::MovedChip || !m_press.picked || m_press.dragged)
        return false;
    OpenPickedProperties(design);
    return true;
}

bool CMouseEditing::LetGo()
{
    if (!IsCarryingChip(m_state.m_carryState))
        return false;
    CancelCarry();
    m_host.RepaintCanvas();
    return true;
}

bool CMouseEditing::CreateNewChip(int code, QPoint design)
{
    CProgram& program = m_doc.Program();
    std::string name;
    if (code == Kind::Call) {
        // The count is checked before the name is asked for.
        if (program.ChipCount() >= CProgram::kMaxChips) {
            char text[96];
            std::snprintf(text, sizeof text, Msg::TooManyChips, program.ChipCount());
            Show(text);
            return false;
        }
        CNewFunctionDialog dialog(CNewFunctionDialog::NamesOf(program.m_functions), m_host.DialogParent());
        if (dialog.exec() != QDialog::Accepted) {
            // Cancelling the dialog clears the palette code, as if the palette had not been hit.
            m_state.m_paletteCode = Trayview::Nothing;
            return false;
        }
        name = dialog.Name().toStdString();
    }
    CEditResult r = m_doc.CreateFromPalette(code, ToCore(design), name);
    if (r.outcome != CEditResult::Done) {
        Show(r.message);
        return false;
    }
    StartCarry();
    return true;
}

CChip* CMouseEditing::CanvasClick(QPoint design)
{
    // Chips scrolled under the frame are not shown, so they cannot be hit either.
    if (!CViewLayout::kCanvas.contains(design))
        return nullptr;
    CCanvasHit hit = m_doc.ClickCanvas(ToCore(design));
    switch (hit.what) {
    case CCanvasHit::PropertyBox: m_host.EditChipProperties(hit.chip); return nullptr;
    // The expand icon's work is done in ClickCanvas; only the palette code is cleared here.
    case CCanvasHit::ExpandIcon: m_state.m_paletteCode = Trayview::Nothing; return nullptr;
    case CCanvasHit::Picked:
        m_state.m_carryState = CCarry::MovedChip;
        m_press.picked = true;
        StartCarry();
        return hit.chip;
    case CCanvasHit::None: break;
    }
    return nullptr;
}

void CMouseEditing::MoveCarried(QPoint window, QPoint design)
{
    // Once set, dragged stays set until the next press resets m_press.
    if ((design - m_press.at).manhattanLength() >= kDragDistance)
        m_press.dragged = true;
    m_doc.FlowEditor().MoveCarried(ToCore(design));
    UpdatePreview(window, design);
    m_host.ShowCursor(m_dragCursor);
    // The carried chip may reach over the frame, not only the canvas.
    m_host.RepaintAll();
}

void CMouseEditing::UpdatePreview(QPoint window, QPoint design)
{
    CCarryPreview& preview = m_state.m_preview;
    preview = {};
    preview.overTrash = m_host.CanvasPalette().TrashHitTest(window);
    m_host.CanvasPalette().SetTrashLit(preview.overTrash);
    // Over the palette a click does not drop, so nothing would land.
    if (!m_previewOn || preview.overTrash || design.x() <= CViewLayout::kPaletteRight)
        return;
    const CDropPlace place = m_doc.FlowEditor().FindDrop(ToCore(design));
    preview.above = place.Above();
    preview.refused = place.refused;
}

void CMouseEditing::Hover(QPoint design)
{
    bool box = false;
    if (m_state.m_zoom == 1 && CViewLayout::kCanvas.contains(design)) {
        const CPoint p = ToCore(design);
        const CChip* chip = m_doc.Program().HitTestAll(p);
        // CALL chips never show the box cursor, even over their property area.
        box = chip != nullptr && chip->m_kind != Kind::Call && chip->PropertyHitArea().Contains(p);
    }
    // The cursor is changed only when the pointer crosses into or out of a box.
    if (box == m_overBox)
        return;
    m_overBox = box;
    if (box)
        m_host.ShowCursor(m_boxCursor);
    else
        m_host.ShowNormalCursor();
}

void CMouseEditing::Drop(QPoint design)
{
    CEditResult r = m_doc.Drop(ToCore(design));
    // Only a successful drop ends the carry; a refused one keeps the chip on the pointer.
    if (r.outcome == CEditResult::Done) {
        m_state.m_carryState = CCarry::Idle;
        EndCarry();
        return;
    }
    // Refused: the chip stays on the pointer to be dropped elsewhere or trashed.
    Show(r.message);
    m_host.RepaintAll();
}

void CMouseEditing::TrashCarried()
{
    // If the pupil declines, nothing changes and the chip stays carried.
    if (!CMessageBox::Ask(m_host.DialogParent(), QString::fromLatin1(Msg::DeleteChips)))
        return;
    // The chips and, when the pupil says so, their function go in one step.
    m_doc.Trash([this](const CEditResult& r) {
        m_state.m_carryState = CCarry::Idle;
        EndCarry();
        // The callback's answer decides whether the function goes too: only when the result asks
        // and the pupil agrees.
        return r.askDeleteFunction &&
            CMessageBox::Ask(m_host.DialogParent(), QString::fromLatin1(Msg::DeleteFunction));
    });
}

void CMouseEditing::Copy()
{
    // The overview cannot be edited; what it shows stands elsewhere at 100 %.
    if (m_state.m_zoom != 1)
        return;
    // The point is stored as design position plus scroll offset, and Paste subtracts the offset of
    // its own time. Copying at (300, 200) with offset (0, 100) stores (300, 300). After scrolling
    // to offset (0, 250), the source is looked up at (300, 50).
    const QPoint canvas = m_host.PointerDesign() + m_scroller.Offset();
    m_state.m_copyPoint = ToCore(canvas);
}

void CMouseEditing::Paste()
{
    if (m_state.m_carryState != CCarry::Idle || m_state.m_zoom != 1 || m_host.Downloading())
        return;
    const QPoint to = m_host.PointerDesign();
    const QPoint from = QPoint(m_state.m_copyPoint.x, m_state.m_copyPoint.y) - m_scroller.Offset();
    // The source is found by clicking it, which starts a carry; that carry is cancelled just
    // below.
    CChip* source = CanvasClick(from);
    if (source == nullptr)
        return; // nothing there, or a property box or expand icon did its own work
    // The source stays where it is.
    m_doc.FlowEditor().CancelCarry();
    m_state.m_carryState = CCarry::Idle;
    EndCarry();
    CEditResult r = m_doc.PasteCopy(source, ToCore(to));
    Show(r.message);
    m_host.RepaintAll();
}

void CMouseEditing::SyncPaletteFunctions()
{
    Trayview& palette = m_host.CanvasPalette();
    // Functions are removed from the last number down to 1, then added again in the program's
    // order.
    for (auto n = palette.FunctionNames().size(); n >= 1; --n)
        palette.DeleteFunction(static_cast<int>(n));
    for (const auto& f : m_doc.Program().m_functions)
        palette.AddNewFunction(QString::fromStdString(f->m_name));
}

void CMouseEditing::CancelCarry()
{
    // The flow editor gets the scroll change since the pick. For example, picked at offset (0,
    // 100) and now at (0, 160), it receives (0, -60).
    const QPoint scrolled = m_offsetAtPick - m_scroller.Offset();
    m_doc.FlowEditor().CancelCarry(ToCore(scrolled));
    // Thumb-drag states are left alone; only a chip carry returns to Idle.
    if (IsCarryingChip(m_state.m_carryState))
        m_state.m_carryState = CCarry::Idle;
    EndCarry();
}

void CMouseEditing::StartCarry()
{
    m_state.m_carried = m_doc.FlowEditor().Carried();
    m_state.m_preview = {};
    m_offsetAtPick = m_scroller.Offset();
    m_overBox = false;
    m_host.ShowCursor(m_dragCursor);
    m_host.RepaintAll();
}

void CMouseEditing::EndCarry()
{
    m_state.m_carried = nullptr;
    m_state.m_preview = {};
    m_host.CanvasPalette().SetTrashLit(false);
    m_overBox = false;
    m_host.ShowNormalCursor();
    m_host.RepaintAll();
}

void CMouseEditing::Show(const std::string& message)
{
    // An empty message shows nothing, so callers can pass every result's message without checking
    // it.
    if (!message.empty())
        CMessageBox::Tell(m_host.DialogParent(), QString::fromStdString(message));
}

} // namespace tovik
