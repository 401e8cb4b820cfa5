#pragma once
// A shown editor window driven the way a pupil drives it: pointer moves, clicks on the
// palette, the canvas, the trash, the scroll bars and the zoom switch, wheel turns and
// keys, all as real events on the view. Message boxes are answered by script (see
// ViewFixture) and property dialogs by the edits queued with EditWith.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/chipkind.h"
#include "core/program.h"
#include "dialogs/messagebox.h"
#include "dialogs/newfunctiondialog.h"
#include "dialogs/skinbutton.h"
#include "trayview/traygeometry.h"
#include "viewfixture.h"

namespace tovik {

// Notes where the view saw the pointer move.
class CMoveWatch : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove)
            m_seen.push_back(static_cast<QMouseEvent*>(e)->position().toPoint());
        return false;
    }
    bool Seen(QPoint w) const { return std::find(m_seen.begin(), m_seen.end(), w) != m_seen.end(); }
    QPoint Last() const { return m_seen.empty() ? QPoint(-1, -1) : m_seen.back(); }

    std::vector<QPoint> m_seen;
};

class EditingFixture : public ViewFixture {
protected:
    using G = CTrayGeometry;

    // The window at this size; 1024 x 768 makes window and design pixels the same.
    virtual QSize WindowSize() const { return {1024, 768}; }
    // Whether a click on a property box opens the chip's real dialog; otherwise the edits
    // queued with EditWith stand in for it.
    virtual bool RealDialogs() const { return false; }

    // Runs before the editor starts: the settings file it starts with. By default no
    // robot, not even the virtual one: a port was chosen and has no device.
    virtual void BeforeStart()
    {
        WriteIni("[COMM]\r\nPORT=1\r\nDEVICE1=" + HomePath("no-such-tty").toUtf8() + "\r\n");
    }

    void SetUp() override
    {
        ViewFixture::SetUp();
        BeforeStart();
        m_moves = std::make_unique<CMoveWatch>();
        Restart();
    }
    // The editor started (again: a new window, as when the program is started anew) and
    // shown at its size, active when the display allows.
    void Restart()
    {
        StartEditor(WindowSize());
        // Keys need the window active; a display without a window manager may not do that.
        m_frame->activateWindow();
        m_active = QTest::qWaitForWindowActive(m_frame.get(), 1000);
        ASSERT_EQ(m_view->size(), WindowSize());
        m_moves->m_seen.clear();
        m_view->installEventFilter(m_moves.get());
        if (!RealDialogs())
            m_view->SetPropertyEditor([this](CChip& chip) {
                ASSERT_FALSE(m_edits.empty()) << "no property edit expected for kind " << chip.m_kind;
                m_edits.front()(chip);
                m_edits.pop_front();
            });
    }

    void TearDown() override
    {
        ViewFixture::TearDown();
        m_moves.reset();
    }

    CProgram& Program() { return m_editor->Document().Program(); }
    Trayview& Palette() { return m_view->Palette(); }
    Panbar& Bars() { return m_view->Bars(); }
    CChip* Start() { return Program().m_startChip; }

    // --- the pointer and the button ---
    QPoint W(QPoint design) const { return m_view->Layout().ToWindow(design); }
    // Moves the real pointer there and waits until the view has seen the move (on an X
    // display the move comes back through the server).
    void MoveTo(QPoint design)
    {
        if (m_moves->Last() == W(design) && m_view->PointerInWindow() == W(design))
            return;
        m_moves->m_seen.clear();
        QTest::mouseMove(m_view, W(design));
        WaitForMove(design);
    }
    // Whether the view saw a move to the point since the last MoveTo.
    bool WaitForMove(QPoint design)
    {
        return QTest::qWaitFor([&] { return m_moves->Seen(W(design)); }, 2000);
    }
    void Click(QPoint design)
    {
        MoveTo(design);
        QTest::mouseClick(m_view, Qt::LeftButton, {}, W(design));
    }
    void Press(QPoint design)
    {
        MoveTo(design);
        QTest::mousePress(m_view, Qt::LeftButton, {}, W(design));
    }
    void DragTo(QPoint design) { QTest::mouseMove(m_view, W(design)); }
    void Release(QPoint design) { QTest::mouseRelease(m_view, Qt::LeftButton, {}, W(design)); }
    void Wheel(QPoint design, int delta, Qt::KeyboardModifiers mods = {})
    {
        const QPoint w = W(design);
        QWheelEvent e(w, m_view->mapToGlobal(w), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view, &e);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QTest::keyClick(m_view, key, mods);
    }
    QPoint PointerDesign() const { return m_view->ToDesign(m_view->PointerInWindow()); }

    // --- the palette ---
    void OpenPage(int page)
    {
        if (Palette().OpenPage() != page)
            Click({60, G::TabTop(page, Palette().OpenPage()) + 20});
    }
    QPoint Slot(int page, int slot) const { return {60, G::SlotHitRect(page, slot).top + 20}; }
    // Opens the item's page, scrolls it into sight with the arrows and clicks it (or only
    // presses the button on it, to drag it away).
    void Pick(int code, bool hold = false)
    {
        const int page = code / 1000;
        const int index = code % 1000 - 1;
        OpenPage(page);
        while (index >= Palette().FirstItem() + G::kSlots)
            Click({128, G::DownArrowRect(page).top + 7});
        while (index < Palette().FirstItem())
            Click({128, G::UpArrowRect(page).top + 7});
        const QPoint slot = Slot(page, index - Palette().FirstItem() + 1);
        if (hold)
            Press(slot);
        else
            Click(slot);
    }
    static QPoint Trash() { return {80, 670}; }
    // The next modal dialog of type T is handed to `drive` as soon as it shows; `drive`
    // works it with events and closes it.
    template <typename T> void WhenShown(std::function<void(T&)> drive)
    {
        auto* poll = new QTimer(m_view);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, drive] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            drive(*dialog);
        });
        poll->start(5);
    }
    // The New button's dialog, answered with a name typed into it (or cancelled) as soon
    // as it shows.
    void AnswerNewFunction(const QString& name, bool ok = true)
    {
        WhenShown<CNewFunctionDialog>([name, ok](CNewFunctionDialog& dialog) {
            EXPECT_EQ(dialog.NameBox()->text(), QStringLiteral("NEW1"));
            dialog.NameBox()->selectAll();
            QTest::keyClicks(dialog.NameBox(), name);
            QTest::mouseClick(ok ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
        });
    }

    // --- chips ---
    static QPoint Centre(const CChip* c)
    {
        return {(c->m_rect.left + c->m_rect.right) / 2, (c->m_rect.top + c->m_rect.bottom) / 2};
    }
    // Off the property box and the expand icon: the lower part of the chip.
    static QPoint Body(const CChip* c)
    {
        return {(c->m_rect.left + c->m_rect.right) / 2, c->m_rect.bottom - 8};
    }
    static QPoint BoxOf(const CChip* c) { return {c->m_propertyBox.left + 6, c->m_propertyBox.top + 6}; }
    // A drop point that makes `target` the drop target: the carried chip then overlaps the
    // target's drop band and nothing that comes before it in the flow. `x` picks the IF half.
    QPoint DropOn(const CChip* target, int x = -1) const
    {
        const CChip* carried = m_view->Carried();
        const int h = carried != nullptr ? carried->m_rect.Height() : 56;
        return {x < 0 ? Centre(target).x() : x, target->m_rect.bottom + h / 2 - 2};
    }
    // The next click on a property box edits the chip this way (as its dialog would).
    void EditWith(QPoint box, std::function<void(CChip&)> edit)
    {
        m_edits.push_back(std::move(edit));
        Click(box);
        EXPECT_TRUE(m_edits.empty()) << "the property box did not open the chip's properties";
        m_edits.clear();
    }

    std::unique_ptr<CMoveWatch> m_moves;
    bool m_active = false;
    std::deque<std::function<void(CChip&)>> m_edits;
};

} // namespace tovik
