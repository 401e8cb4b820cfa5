#pragma once
// Acting on a modal dialog from a test: the action runs once the dialog of the wanted type
// is the active modal widget, from the dialog's own event loop. A dialog that never comes
// is a failure, not a hang.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tovik {

template <typename Dialog> void WhenModal(std::function<void(Dialog&)> act, int limitMs = 10000)
{
    QTimer::singleShot(0, [act = std::move(act), limitMs] {
        Dialog* dialog = nullptr;
        const bool came = QTest::qWaitFor(
            [&] {
                dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                return dialog != nullptr && dialog->isVisible();
            },
            limitMs);
        if (!came) {
            ADD_FAILURE() << "the dialog " << Dialog::staticMetaObject.className() << " did not open";
            return;
        }
        QPointer<Dialog> watched(dialog);
        act(*dialog);
        // A dialog the action left open fails the test instead of hanging it.
        if (!QTest::qWaitFor([&] { return watched.isNull() || !watched->isVisible(); }, limitMs)) {
            ADD_FAILURE() << "the dialog " << Dialog::staticMetaObject.className() << " stayed open";
            watched->reject();
        }
    });
}

} // namespace tovik
