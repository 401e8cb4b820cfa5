#pragma once
// CDotMatrixDialog: the dot-matrix chip (LED_MATRIX). The pupil picks one of 68 characters
// from the table in the chosen colour, or paints dots with the pen and clears them with
// the eraser, and turns the picture in quarter turns to match how the module is mounted.
// The dialog shows the picture upright; OK turns what it shows into the ten bytes of the
// module's own view. A picked character also keeps its index, colour and the rotation it
// was picked at, which the robot uses while the chip shows a character (data type 1).

#include <QCursor>
#include <QRect>

#include <array>
#include <cstdint>

#include "core/dotmatrixgrid.h"
#include "propertydialog.h"

namespace tovik {

class CPictureControl;
class CSkinButton;
class CSkinCombo;

class CDotMatrixDialog : public CPropertyDialog {
    Q_OBJECT
public:
    enum Colour : uint8_t { White = 0, Red = 1, Green = 2, Orange = 3 };
    enum class Tool { Pen, Eraser };

    // Places on the dialog, in pixels.
    static constexpr QRect kTable{15, 70, 120, 240}; // 6 x 12 cells of 20 x 20
    static constexpr QRect kMatrix{180, 110, 220, 220};
    static QRect SwatchRect(Colour colour);
    // The 30 x 30 square of grid cell (c, r).
    static QRect CellSquare(int c, int r) { return {186 + 30 * c, 116 + 30 * r, 30, 30}; }
    // The table cell of character `index` (1..68).
    static QRect TableCell(int index);

    explicit CDotMatrixDialog(QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    const CDotMatrixGrid::Cells& Grid() const { return m_grid; }
    int Rotation() const { return m_rotation; }
    int DataType() const { return m_dataType; }
    int CharacterIndex() const { return m_fontIndex; }
    int FontKind() const { return m_fontKind; }
    int CharacterRotation() const { return m_fontRotate; }
    uint8_t CharacterColour() const { return m_colour; }
    Colour DrawingColour() const { return m_drawColour; }
    Tool CurrentTool() const { return m_tool; }
    const CDotMatrixGrid::Pattern& PatternBytes() const { return m_pattern; }
    // The picture of the module's frame for the rotation shown.
    int FramePicture() const;

    CPictureControl* SelectedSwatch() const { return m_swatch; }
    CPictureControl* PenPicture() const { return m_pen; }
    CPictureControl* EraserPicture() const { return m_eraser; }
    CSkinButton* RotateRight() const { return m_right; }
    CSkinButton* RotateLeft() const { return m_left; }
    CSkinCombo* PortList() const { return m_port; }

    static void RegisterPictures();

public slots:
    void accept() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void SetTool(Tool tool);
    void SetDrawingColour(Colour colour);
    void Turn(bool right);
    // The grid cell under a point, when it is one the module has at this rotation.
    bool ActiveCellAt(QPoint at, int& c, int& r) const;
    void UpdateCursor(QPoint at);

    CDotMatrixGrid::Cells m_grid{};
    CDotMatrixGrid::Pattern m_pattern{};
    int m_dataType = 1;
    int m_rotation = 0;
    int m_fontRotate = 0;
    int m_fontIndex = 0;
    int m_fontKind = 0;
    uint8_t m_colour = 0;
    int m_portIndex = 0;
    Colour m_drawColour = Red;
    Tool m_tool = Tool::Pen;
    bool m_eraseDrag = false;
    CPictureControl* m_swatch = nullptr; // control 1080
    CPictureControl* m_pen = nullptr; // 1077
    CPictureControl* m_eraser = nullptr; // 1078
    CSkinButton* m_right = nullptr; // 1070
    CSkinButton* m_left = nullptr; // 1072
    CSkinCombo* m_port = nullptr; // 1063
    QCursor m_pencilCursor;
    QCursor m_eraserCursor;
};

} // namespace tovik
