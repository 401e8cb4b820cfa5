#pragma once
// Acting on modal dialogs and popups from a test: the action runs once the dialog of the
// wanted type is the active modal widget, from the dialog's own event loop. A dialog that
// never comes, or stays open, is a failure, not a hang.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

#include "dialogs/popupmenu.h"
#include "dialogs/skinbutton.h"

namespace tovik {

template <typename Dialog> void WhenModal(std::function<void(Dialog&)> act, int limitMs = 10000)
{
    // A timer that looks every 20 ms without blocking, so other scripted steps (a popup
    // before the dialog) run meanwhile.
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act = std::move(act), limitMs] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            if (clock->elapsed() > limitMs) {
                ADD_FAILURE() << "the dialog " << Dialog::staticMetaObject.className() << " did not open";
                poll->stop();
                poll->deleteLater();
                delete clock;
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete clock;
        QPointer<Dialog> watched(dialog);
        act(*dialog);
        // A dialog the action left open fails the test instead of hanging it.
        if (!QTest::qWaitFor([&] { return watched.isNull() || !watched->isVisible(); }, limitMs)) {
            ADD_FAILURE() << "the dialog " << Dialog::staticMetaObject.className() << " stayed open";
            watched->reject();
        }
    });
    poll->start(20);
}

} // namespace tovik

namespace tovik {

// Clicks `word` (a popup word of the view) and, once its popup has grown, the entry with
// the result code `result` (0: a click outside the popup instead, on `elsewhere`). Returns
// whether a popup came within `limitMs`.
inline bool ChooseInPopup(QWidget* word, int result, QWidget* elsewhere = nullptr, int limitMs = 10000)
{
    bool came = false;
    bool done = false;
    QTimer::singleShot(0, [&] {
        CPopupMenu* popup = nullptr;
        came = QTest::qWaitFor(
            [&] {
                popup = qobject_cast<CPopupMenu*>(QApplication::activePopupWidget());
                return popup != nullptr && popup->Grown();
            },
            limitMs);
        if (came) {
            if (result != 0)
                QTest::mouseClick(popup->Button(result), Qt::LeftButton);
            else if (elsewhere != nullptr)
                QTest::mouseClick(elsewhere->window()->windowHandle(), Qt::LeftButton, {},
                                  elsewhere->mapTo(elsewhere->window(), elsewhere->rect().center()));
            if (!QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 5000)) {
                ADD_FAILURE() << "the popup stayed open";
                popup->reject();
            }
        }
        done = true;
    });
    QTest::mouseClick(word, Qt::LeftButton);
    // Without a popup the click returns at once: the look for it ends here, not later.
    if (!QTest::qWaitFor([&] { return done; }, limitMs + 10000))
        ADD_FAILURE() << "the popup's script did not end";
    return came;
}

} // namespace tovik
