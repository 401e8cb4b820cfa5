// The dot-matrix dialog through real clicks: characters from the table in each colour,
// pen and eraser on the grid, quarter turns, and what a confirmed chip reopens with.

#include <gtest/gtest.h>

#include <QTest>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/chipkind.h"
#include "core/dotmatrixchip.h"
#include "dialogdriver.h"
#include "dialogs/dialogbitmaps.h"
#include "dialogs/dotmatrixdialog.h"
#include "dialogs/skinbutton.h"
#include "dialogs/skincontrols.h"

namespace tovik {
namespace {

using G = CDotMatrixGrid;
using D = CDotMatrixDialog;

class DotMatrixDialog : public testing::Test {
protected:
    D* Open() { return dialog = OpenDialog<D>(holder, *chip); }
    void Click(QPoint at) { QTest::mouseClick(dialog, Qt::LeftButton, {}, at); }
    void ClickCell(int c, int r) { Click(D::CellSquare(c, r).center()); }
    void Pick(int index, D::Colour colour)
    {
        Click(D::SwatchRect(colour).center());
        Click(D::TableCell(index).center());
    }
    void Ok()
    {
        ClickOk(dialog);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        dialog->Store(*chip);
    }

    std::unique_ptr<CDotMatrixChip> chip = MakeChip<CDotMatrixChip>(Kind::LedMatrix);
    std::unique_ptr<CPropertyDialog> holder;
    D* dialog = nullptr;
};

TEST_F(DotMatrixDialog, NewChipOpensEmptyWithRedAndThePen)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->Grid(), G::Cells{});
    EXPECT_EQ(dialog->DrawingColour(), D::Red);
    EXPECT_EQ(dialog->SelectedSwatch()->Picture(), DialogBmp::SwatchRed);
    EXPECT_EQ(dialog->CurrentTool(), D::Tool::Pen);
    EXPECT_EQ(dialog->PenPicture()->Picture(), DialogBmp::PenSelected);
    EXPECT_EQ(dialog->EraserPicture()->Picture(), DialogBmp::EraserPlain);
    EXPECT_EQ(dialog->PortList()->currentText(), QStringLiteral("Port 1"));
    EXPECT_EQ(dialog->FramePicture(), DialogBmp::FrameRotate0);
    EXPECT_EQ(dialog->size(), QSize(450, 400));
    Ok();
    EXPECT_EQ(chip->m_fontData, G::Pattern{});
    EXPECT_EQ(chip->m_port, 1);
}

TEST_F(DotMatrixDialog, LetterAInEachColour)
{
    struct Case {
        D::Colour colour;
        G::Pattern bytes;
    };
    for (const Case& c : {Case{D::Red, {0x7C, 0x12, 0x11, 0x12, 0x7C, 0, 0, 0, 0, 0}},
                          Case{D::Orange, {0x7C, 0x12, 0x11, 0x12, 0x7C, 0x7C, 0x12, 0x11, 0x12, 0x7C}},
                          Case{D::Green, {0, 0, 0, 0, 0, 0x7C, 0x12, 0x11, 0x12, 0x7C}}}) {
        chip = MakeChip<CDotMatrixChip>(Kind::LedMatrix);
        ASSERT_NE(Open(), nullptr);
        Pick(1, c.colour);
        Ok();
        EXPECT_EQ(chip->m_dataType, 1);
        EXPECT_EQ(chip->m_fontIndex, 1);
        EXPECT_EQ(chip->m_fontKind, 0);
        EXPECT_EQ(chip->m_fontColor, c.colour);
        EXPECT_EQ(chip->m_fontData, c.bytes) << int(c.colour);
        // Four right turns give the same bytes back.
        ASSERT_NE(Open(), nullptr);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(dialog->RotateRight(), Qt::LeftButton);
        Ok();
        EXPECT_EQ(chip->m_fontData, c.bytes) << int(c.colour);
        EXPECT_EQ(chip->m_rotate, 0);
    }
}

TEST_F(DotMatrixDialog, PenEraserAndWhite)
{
    ASSERT_NE(Open(), nullptr);
    Pick(1, D::Red);
    // One more dot: a pattern now, the character kept.
    ClickCell(3, 6);
    EXPECT_EQ(dialog->DataType(), 0);
    EXPECT_EQ(dialog->CharacterIndex(), 1);
    EXPECT_EQ(dialog->Grid()[G::Index(3, 6)], D::Red);
    // White: the table does nothing and the pen clears.
    Click(D::SwatchRect(D::White).center());
    Click(D::TableCell(2).center());
    EXPECT_EQ(dialog->CharacterIndex(), 1);
    ClickCell(3, 6);
    EXPECT_EQ(dialog->Grid()[G::Index(3, 6)], 0);
    // Columns 0 and 6 have no LEDs while the module stands.
    Click(D::SwatchRect(D::Green).center());
    ClickCell(0, 3);
    ClickCell(6, 3);
    EXPECT_EQ(dialog->Grid()[G::Index(0, 3)], 0);
    EXPECT_EQ(dialog->Grid()[G::Index(6, 3)], 0);
    // The eraser clears what it is dragged over, and stops at the release.
    QTest::mouseClick(dialog->EraserPicture(), Qt::LeftButton);
    EXPECT_EQ(dialog->PenPicture()->Picture(), DialogBmp::PenPlain);
    EXPECT_EQ(dialog->EraserPicture()->Picture(), DialogBmp::EraserSelected);
    ASSERT_EQ(dialog->Grid()[G::Index(1, 2)], D::Red);
    QTest::mousePress(dialog, Qt::LeftButton, {}, D::CellSquare(1, 2).center());
    QTest::mouseMove(dialog, D::CellSquare(1, 3).center());
    QTest::mouseMove(dialog, D::CellSquare(1, 4).center());
    QTest::mouseRelease(dialog, Qt::LeftButton, {}, D::CellSquare(1, 4).center());
    QTest::mouseMove(dialog, D::CellSquare(1, 5).center());
    for (int r = 2; r <= 4; ++r)
        EXPECT_EQ(dialog->Grid()[G::Index(1, r)], 0) << r;
    EXPECT_EQ(dialog->Grid()[G::Index(1, 5)], D::Red);
    Ok();
    EXPECT_EQ(chip->m_dataType, 0);
    EXPECT_EQ(chip->m_fontData[0], 0x60); // column 1 of A (7C), rows 2 to 4 erased
    // Reopened as a pattern, the grid comes back from the bytes.
    const G::Cells drawn = dialog->Grid();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->Grid(), drawn);
}

TEST_F(DotMatrixDialog, TurnsCarryTheFrameAndActiveArea)
{
    ASSERT_NE(Open(), nullptr);
    Pick(8, D::Orange);
    const G::Cells start = dialog->Grid();
    const int frames[4] = {DialogBmp::FrameRotate0, DialogBmp::FrameRotate1, DialogBmp::FrameRotate2,
                           DialogBmp::FrameRotate3};
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseClick(dialog->RotateRight(), Qt::LeftButton);
        EXPECT_EQ(dialog->Rotation(), i % 4);
        EXPECT_EQ(dialog->FramePicture(), frames[i % 4]);
    }
    EXPECT_EQ(dialog->Grid(), start);
    QTest::mouseClick(dialog->RotateRight(), Qt::LeftButton);
    // Lying: rows 0 and 6 have no LEDs.
    ClickCell(3, 0);
    ClickCell(3, 6);
    EXPECT_EQ(dialog->DataType(), 1) << "a press outside the LEDs changes nothing";
    QTest::mouseClick(dialog->RotateLeft(), Qt::LeftButton);
    EXPECT_EQ(dialog->Rotation(), 0);
    EXPECT_EQ(dialog->Grid(), start);
    QTest::mouseClick(dialog->RotateLeft(), Qt::LeftButton);
    EXPECT_EQ(dialog->Rotation(), 3);
    EXPECT_EQ(dialog->CharacterRotation(), 0) << "turning keeps the character's rotation";
}

TEST_F(DotMatrixDialog, ConfirmedCharactersReopenAsTheyWereShown)
{
    // Picked lying (rotation 1): the lying glyph, turned upright.
    ASSERT_NE(Open(), nullptr);
    QTest::mouseClick(dialog->RotateRight(), Qt::LeftButton);
    Pick(5, D::Green);
    EXPECT_EQ(dialog->FontKind(), 1);
    EXPECT_EQ(dialog->Grid(), G::TurnRight(G::Character(5, 1, D::Green)));
    G::Cells shown = dialog->Grid();
    Ok();
    EXPECT_EQ(chip->m_fontRotate, 1);
    EXPECT_EQ(chip->m_rotate, 1);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->Grid(), shown);
    EXPECT_EQ(dialog->DrawingColour(), D::Green);

    // Picked at rotation 3, then turned once right to rotation 0.
    chip = MakeChip<CDotMatrixChip>(Kind::LedMatrix);
    ASSERT_NE(Open(), nullptr);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(dialog->RotateRight(), Qt::LeftButton);
    Pick(20, D::Red);
    QTest::mouseClick(dialog->RotateRight(), Qt::LeftButton);
    shown = dialog->Grid();
    Ok();
    EXPECT_EQ(chip->m_rotate, 0);
    EXPECT_EQ(chip->m_fontRotate, 3);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->Grid(), shown);
    // Picked upside down (rotation 2): the standing glyph, upright on the screen.
    chip = MakeChip<CDotMatrixChip>(Kind::LedMatrix);
    ASSERT_NE(Open(), nullptr);
    QTest::mouseClick(dialog->RotateRight(), Qt::LeftButton);
    QTest::mouseClick(dialog->RotateRight(), Qt::LeftButton);
    Pick(1, D::Red);
    EXPECT_EQ(dialog->Grid(), G::Character(1, 0, D::Red));
    Ok();
    EXPECT_EQ(chip->m_fontData, (G::Encode(G::Character(1, 0, D::Red), 2)));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->Grid(), G::Character(1, 0, D::Red));
}

// What the pupil does before OK: a character picked in a colour (index 0: none), then
// dots painted, each in the colour chosen for it, then perhaps another swatch chosen.
struct PenCase {
    const char* name;
    int character;
    D::Colour characterColour;
    std::vector<std::pair<D::Colour, QPoint>> dots; // colour, cell
    std::optional<D::Colour> lastSwatch;
    D::Colour pen; // on reopening
};

class DotMatrixPen : public DotMatrixDialog, public testing::WithParamInterface<PenCase> {};

TEST_P(DotMatrixPen, ReopensInTheColourItWasPaintedWith)
{
    const PenCase& c = GetParam();
    ASSERT_NE(Open(), nullptr);
    if (c.character != 0)
        Pick(c.character, c.characterColour);
    for (const auto& [colour, cell] : c.dots) {
        Click(D::SwatchRect(colour).center());
        ClickCell(cell.x(), cell.y());
    }
    if (c.lastSwatch)
        Click(D::SwatchRect(*c.lastSwatch).center());
    Ok();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->DrawingColour(), c.pen);
    const std::map<D::Colour, int> swatches{{D::Red, DialogBmp::SwatchRed},
                                            {D::Green, DialogBmp::SwatchGreen},
                                            {D::Orange, DialogBmp::SwatchOrange},
                                            {D::White, DialogBmp::SwatchWhite}};
    EXPECT_EQ(dialog->SelectedSwatch()->Picture(), swatches.at(c.pen));
}

INSTANTIATE_TEST_SUITE_P(
    Pens, DotMatrixPen,
    testing::Values(
        PenCase{"PaintedGreen", 0, D::Red, {{D::Green, {2, 2}}, {D::Green, {3, 3}}}, {}, D::Green},
        PenCase{"MostDotsDecide",
                0,
                D::Red,
                {{D::Red, {1, 1}}, {D::Orange, {2, 2}}, {D::Orange, {3, 3}}},
                {},
                D::Orange},
        PenCase{"TieGoesToRed", 0, D::Red, {{D::Green, {1, 1}}, {D::Red, {2, 2}}}, {}, D::Red},
        PenCase{"ASwatchWithoutDotsIsNotKept", 0, D::Red, {{D::Green, {2, 2}}}, D::Orange, D::Green},
        PenCase{"CharacterInItsColour", 3, D::Orange, {}, {}, D::Orange},
        PenCase{"DotsOverACharacter", 1, D::Green, {{D::Orange, {2, 0}}}, {}, D::Green},
        PenCase{"NothingPaintedStartsRed", 0, D::Red, {}, D::Green, D::Red}),
    [](const testing::TestParamInfo<PenCase>& i) { return std::string(i.param.name); });

TEST_F(DotMatrixDialog, TableEndsAfterTheLastCharacterAndPortIsKept)
{
    chip->m_port = 6;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dialog->PortList()->currentText(), QStringLiteral("Port 6"));
    Click(D::TableCell(69).center());
    EXPECT_EQ(dialog->CharacterIndex(), 0);
    Pick(68, D::Red);
    EXPECT_EQ(dialog->CharacterIndex(), 68);
    Choose(dialog->PortList(), 7);
    Ok();
    EXPECT_EQ(chip->m_port, 8);
    EXPECT_EQ(chip->m_fontIndex, 68);
}

} // namespace
} // namespace tovik
