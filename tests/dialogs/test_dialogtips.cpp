// What the dialogs' controls without words say when the pointer rests on them: every
// clickable picture, check box without a label and picture button has a tooltip, and the
// places a dialog paints and tests itself answer a real tooltip event with theirs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <functional>

#include "core/chipfactory.h"
#include "core/chipkinds.h"
#include "dialogdriver.h"
#include "dialogs/delaydialog.h"
#include "dialogs/dotmatrixdialog.h"
#include "dialogs/loopdialog.h"
#include "dialogs/numberbox.h"
#include "dialogs/servodialog.h"
#include "dialogs/skinbutton.h"
#include "dialogs/skincontrols.h"
#include "dialogs/stepbuttons.h"

namespace tovik {
namespace {

class DialogTips : public testing::TestWithParam<CKindRow> {};

TEST_P(DialogTips, EveryControlWithoutWordsHasATip)
{
    std::unique_ptr<CChip> chip = CChipFactory::Create(ToInt(GetParam().kind));
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CPropertyDialog>(holder, *chip, Variables({"A", "B"}));
    ASSERT_NE(d, nullptr);
    for (CPictureControl* picture : d->findChildren<CPictureControl*>()) {
        const bool clickable = picture->cursor().shape() == Qt::PointingHandCursor;
        EXPECT_TRUE(!clickable || !picture->toolTip().isEmpty()) << picture->Picture();
    }
    for (CSkinCheck* check : d->findChildren<CSkinCheck*>())
        EXPECT_TRUE(!check->text().isEmpty() || !check->toolTip().isEmpty())
            << check->accessibleName().toStdString();
    for (CSkinButton* button : d->findChildren<CSkinButton*>()) {
        const bool worded = button == d->OkButton() || button == d->CancelButton();
        EXPECT_TRUE(worded || !button->toolTip().isEmpty()) << button->text().toStdString();
    }
}

std::vector<CKindRow> KindsWithDialogs()
{
    std::vector<CKindRow> rows;
    for (const CKindRow& row : kKindTable)
        if (row.propertyBox)
            rows.push_back(row);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DialogTips, testing::ValuesIn(KindsWithDialogs()),
                         [](const testing::TestParamInfo<CKindRow>& i) {
                             std::string name(i.param.keyword);
                             std::erase(name, '_');
                             return name;
                         });

struct TipCase {
    const char* name;
    int kind;
    std::function<QPoint(CPropertyDialog&)> at;
    QString tip; // empty: none
};

class DialogTipAt : public testing::TestWithParam<TipCase> {};

TEST_P(DialogTipAt, ARestingPointerGetsThePlacesTip)
{
    const TipCase& c = GetParam();
    std::unique_ptr<CChip> chip = CChipFactory::Create(c.kind);
    std::unique_ptr<CPropertyDialog> holder;
    auto* d = OpenDialog<CPropertyDialog>(holder, *chip);
    ASSERT_NE(d, nullptr);
    QToolTip::hideText();
    const QPoint at = c.at(*d);
    QHelpEvent help(QEvent::ToolTip, at, d->mapToGlobal(at));
    QApplication::sendEvent(d, &help);
    EXPECT_EQ(QToolTip::text(), c.tip);
    QToolTip::hideText();
}

template <typename D> std::function<QPoint(CPropertyDialog&)> At(std::function<QPoint(D&)> f)
{
    return [f](CPropertyDialog& d) { return f(dynamic_cast<D&>(d)); };
}

INSTANTIATE_TEST_SUITE_P(
    Places, DialogTipAt,
    testing::Values(
        TipCase{"DelayMinus", Kind::Delay,
                At<CDelayDialog>([](CDelayDialog& d) { return d.MinusPicture()->geometry().center(); }),
                "A tenth of a second less (hold for more)"},
        TipCase{"RandPlus", Kind::Rand,
                At<CDelayDialog>([](CDelayDialog& d) { return d.PlusPicture()->geometry().center(); }),
                "A tenth of a second more (hold for more)"},
        TipCase{"LoopPlus", Kind::Loop,
                At<CLoopDialog>([](CLoopDialog& d) { return d.StepButtons()->Plus()->geometry().center(); }),
                "One time more (hold for more)"},
        TipCase{"LoopMinus", Kind::Loop,
                At<CLoopDialog>([](CLoopDialog& d) { return d.StepButtons()->Minus()->geometry().center(); }),
                "One time fewer (hold for more)"},
        TipCase{"GreenSwatch", Kind::LedMatrix, At<CDotMatrixDialog>([](CDotMatrixDialog&) {
                    return CDotMatrixDialog::SwatchRect(CDotMatrixDialog::Green).center();
                }),
                "Green"},
        TipCase{"WhiteSwatch", Kind::LedMatrix, At<CDotMatrixDialog>([](CDotMatrixDialog&) {
                    return CDotMatrixDialog::SwatchRect(CDotMatrixDialog::White).center();
                }),
                "White: the pen clears dots"},
        TipCase{"PenColour", Kind::LedMatrix, At<CDotMatrixDialog>([](CDotMatrixDialog& d) {
                    return d.SelectedSwatch()->geometry().center();
                }),
                "The colour the pen paints and characters show in"},
        TipCase{"ServoDial", Kind::Servo,
                At<CServoDialog>([](CServoDialog& d) { return d.HitRect(2).center(); }),
                "Servo 3: drag the needle to turn it"},
        TipCase{"BareBackground", Kind::Delay, [](CPropertyDialog&) { return QPoint(4, 150); }, {}}),
    [](const testing::TestParamInfo<TipCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace tovik
