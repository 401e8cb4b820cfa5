#pragma once
// Opening a chip's dialog as the editor does and driving it with real events: clicks on
// its buttons and pictures, keys in its boxes and lists.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

#include "core/chipfactory.h"
#include "core/variable.h"
#include "dialogs/propertydialog.h"
#include "dialogs/propertydialogs.h"
#include "dialogs/skinbutton.h"

namespace tovik {

template <typename T> std::unique_ptr<T> MakeChip(int kind)
{
    return std::unique_ptr<T>(static_cast<T*>(CChipFactory::Create(kind).release()));
}

// The chip's dialog, filled from the chip and shown; `holder` keeps it.
template <typename D>
D* OpenDialog(std::unique_ptr<CPropertyDialog>& holder, const CChip& chip,
              const std::vector<CVariable>& variables = {})
{
    holder = CPropertyDialogs::Open(chip, variables, nullptr);
    auto* d = dynamic_cast<D*>(holder.get());
    EXPECT_NE(d, nullptr);
    if (d != nullptr) {
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
    }
    return d;
}

inline void ClickOk(CPropertyDialog* d) { QTest::mouseClick(d->OkButton(), Qt::LeftButton); }
inline void ClickCancel(CPropertyDialog* d) { QTest::mouseClick(d->CancelButton(), Qt::LeftButton); }

// Replaces a box's text by typing.
inline void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Chooses a list entry with the keyboard: Home, then Down.
inline void Choose(QComboBox* list, int index)
{
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

inline std::vector<CVariable> Variables(std::initializer_list<const char*> names)
{
    std::vector<CVariable> v;
    for (const char* n : names)
        v.push_back({n, 0});
    return v;
}

} // namespace tovik
