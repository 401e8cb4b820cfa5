#include "dotmatrixdialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/chipkind.h"
#include "core/dotmatrixchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "skinbutton.h"
#include "skincontrols.h"

namespace tovik {

namespace {

using G = CDotMatrixGrid;
using namespace DialogBmp;

constexpr int kPage = 2;
constexpr QSize kSize(450, 400);
constexpr int kFrames[4] = {FrameRotate0, FrameRotate1, FrameRotate2, FrameRotate3};
constexpr int kDots[4] = {0, DotRed, DotGreen, DotOrange};
constexpr int kSwatches[4] = {SwatchWhite, SwatchRed, SwatchGreen, SwatchOrange};
const QColor kLed[4] = {QColor(Qt::white), QColor(0xF0, 0x3E, 0x3E), QColor(0x2E, 0xC4, 0x4F),
                        QColor(0xFF, 0x9A, 0x1F)};
const QColor kBoard(0x2B, 0x34, 0x47);

// The text a table cell shows for a character; empty for the shapes, which are drawn dot
// by dot from the font.
QString TextOf(int index)
{
    if (index >= 1 && index <= 26)
        return QString(QChar('A' + index - 1));
    if (index >= 27 && index <= 36)
        return QString(QChar('0' + index - 27));
    static const char* const symbols[] = {"~", "!", "#", "%", "^", "^^", "&",
                                          "(", ")", "+", "-", "*", "/",  "="};
    if (index >= 37 && index <= 50)
        return QString::fromLatin1(symbols[index - 37]);
    if (index == 52)
        return QStringLiteral("<");
    if (index == 53)
        return QStringLiteral(">");
    if (index == 68)
        return QStringLiteral("\\");
    return {};
}

void PaintTable(QPainter& p)
{
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    const QRectF table = CDotMatrixDialog::kTable;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 22));
    p.drawRoundedRect(table.adjusted(-5, -4, 5, 6), 10, 10);
    p.setBrush(Qt::white);
    p.setPen(QPen(c.base, 1.5));
    p.drawRoundedRect(table.adjusted(-5, -5, 5, 5), 10, 10);
    p.setPen(QPen(c.light.darker(108), 1.0));
    for (int x = 1; x < 6; ++x)
        p.drawLine(QPointF(table.left() + 20 * x, table.top()),
                   QPointF(table.left() + 20 * x, table.bottom()));
    for (int y = 1; y < 12; ++y)
        p.drawLine(QPointF(table.left(), table.top() + 20 * y), QPointF(table.right(), table.top() + 20 * y));
    const QFont font = CDialogLook::Face(12.5);
    for (int index = 1; index <= G::kCharacters; ++index) {
        const QRectF cell = CDotMatrixDialog::TableCell(index);
        const QString text = TextOf(index);
        if (!text.isEmpty()) {
            CDialogLook::PaintLabel(p, cell.adjusted(0, 1, 0, 0), text, 12.5, CDialogLook::Ink(),
                                    Qt::AlignCenter);
            continue;
        }
        // A shape: its standing glyph, dot by dot.
        const G::Glyph& g = G::FontEntry(index);
        p.setPen(Qt::NoPen);
        p.setBrush(CDialogLook::Ink());
        const qreal pitch = 2.55;
        const QPointF origin = cell.center() - QPointF(2 * pitch, 3 * pitch);
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 7; ++row)
                if (g[col] & (1 << row))
                    p.drawEllipse(origin + QPointF(col * pitch, row * pitch), 1.15, 1.15);
    }
    Q_UNUSED(font);
}

void PaintSwatch(QPainter& p, const QRectF& r, int colour, qreal radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawRoundedRect(r.translated(0, 1), radius, radius);
    p.setBrush(kLed[colour]);
    p.setPen(colour == 0 ? QPen(CDialogLook::Muted(), 1.0) : QPen(kLed[colour].darker(120), 1.0));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("Dot Matrix Setting"), Kind::LedMatrix);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    PaintTable(p);
    CDialogLook::PaintGroup(p, QRectF(180, 45, 220, 56), c);
    CDialogLook::PaintLabel(p, QRectF(188, 46, 70, 14), QStringLiteral("Colour"), 10, c.deep);
    CDialogLook::PaintLabel(p, QRectF(268, 46, 60, 14), QStringLiteral("Tool"), 10, c.deep);
    CDialogLook::PaintLabel(p, QRectF(338, 46, 60, 14), QStringLiteral("Turn"), 10, c.deep);
    for (auto colour :
         {CDotMatrixDialog::Orange, CDotMatrixDialog::Red, CDotMatrixDialog::White, CDotMatrixDialog::Green})
        PaintSwatch(p, CDotMatrixDialog::SwatchRect(colour), colour, 4);
    CDialogLook::PaintLabel(p, QRectF(14, 356, 46, 30), QStringLiteral("Port :"), 13, c.deep);
}

// The module in its frame: a dark board under the LEDs of the rotation, each LED dark, and
// an arrow in the free corner that marks the module's top left.
void PaintFrame(QPainter& p, int rotation)
{
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    CDialogLook::PaintGroup(p, QRectF(0.5, 0.5, 219, 219), c);
    const bool standing = rotation % 2 == 0;
    const QRectF board = standing ? QRectF(33, 3, 154, 214) : QRectF(3, 33, 214, 154);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(board.translated(0, 2), 12, 12);
    p.setBrush(kBoard);
    p.drawRoundedRect(board, 12, 12);
    p.setBrush(QColor(0x4A, 0x54, 0x68));
    for (int col = 0; col < G::kSide; ++col)
        for (int row = 0; row < G::kSide; ++row)
            if (G::IsActive(col, row, rotation))
                p.drawEllipse(QPointF(20 + 30 * col, 20 + 30 * row), 11, 11);
    // The corner arrow.
    const QPointF corners[4] = {QPointF(6, 6), QPointF(214, 6), QPointF(214, 214), QPointF(6, 214)};
    const QPointF tip = corners[rotation];
    const QPointF inward((tip.x() < 110 ? 1 : -1) * 20, (tip.y() < 110 ? 1 : -1) * 20);
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(inward.x(), 0));
    arrow.lineTo(tip + QPointF(0, inward.y()));
    arrow.closeSubpath();
    p.setBrush(c.base);
    p.drawPath(arrow);
    p.setPen(QPen(c.base, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tip + inward * 0.35, tip + inward * 0.9);
}

void PaintDot(QPainter& p, int colour)
{
    const QColor led = kLed[colour];
    QRadialGradient glow(QPointF(12, 11), 14);
    glow.setColorAt(0, led.lighter(150));
    glow.setColorAt(0.55, led);
    glow.setColorAt(1, led.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(14, 14), 12.5, 12.5);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QPointF(10.5, 9.5), 3.6, 2.8);
}

void PaintTool(QPainter& p, bool pen, bool selected)
{
    CDialogLook::Colours c = CDialogLook::Family(kPage);
    const QRectF r(0.5, 0.5, 23, 21);
    p.setPen(selected ? Qt::NoPen : QPen(QColor(0xC3, 0xCD, 0xDB), 1.0));
    p.setBrush(selected ? c.base : QColor(Qt::white));
    p.drawRoundedRect(r, 6, 6);
    const QColor ink = selected ? QColor(Qt::white) : CDialogLook::Muted();
    p.save();
    p.translate(12, 11);
    p.rotate(-45);
    if (pen) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(-3, -8, 6, 11), 1.2, 1.2);
        QPainterPath tip;
        tip.moveTo(-3, 4);
        tip.lineTo(3, 4);
        tip.lineTo(0, 9);
        tip.closeSubpath();
        p.drawPath(tip);
    } else {
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(-4, -8, 8, 15), 2, 2);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(-4, 1, 8, 6), 2, 2);
    }
    p.restore();
}

void PaintRotate(QPainter& p, bool right, bool pressed)
{
    CDialogLook::Colours c = CDialogLook::Family(kPage);
    const QRectF r(0.5, 0.5, 22, 21);
    p.setPen(Qt::NoPen);
    p.setBrush(c.deep);
    p.drawRoundedRect(r, 6, 6);
    p.setBrush(pressed ? c.deep : c.base);
    p.drawRoundedRect(r.adjusted(0, pressed ? 1 : 0, 0, pressed ? 0 : -1.5), 6, 6);
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(6, 5.5 + (pressed ? 0.5 : 0), 11, 11);
    // Three quarters of a circle and an arrow head at its end.
    const int start = right ? 120 : 60;
    const int span = right ? -270 : 270;
    p.drawArc(ring, start * 16, span * 16);
    const qreal endAngle = (start + span) * 3.14159265358979323846 / 180;
    const QPointF end = ring.center() + QPointF(5.5 * std::cos(endAngle), -5.5 * std::sin(endAngle));
    const qreal s = right ? 1 : -1;
    p.drawPolyline(QPolygonF{end + QPointF(-3.2 * s, -1.2), end, end + QPointF(-0.4 * s, -3.6)});
}

// A cursor picture of 32 x 32: a pencil or an eraser leaning right, its point at the bottom
// left.
void PaintCursor(QPainter& p, bool pencil)
{
    p.translate(5, 27);
    p.rotate(-45);
    QPen outline(Qt::black, 1.4);
    outline.setJoinStyle(Qt::RoundJoin);
    p.setPen(outline);
    if (pencil) {
        QPainterPath body;
        body.moveTo(0, 0);
        body.lineTo(7, -4);
        body.lineTo(29, -4);
        body.lineTo(29, 4);
        body.lineTo(7, 4);
        body.closeSubpath();
        p.setBrush(QColor(0xFF, 0xC8, 0x3D));
        p.drawPath(body);
        p.setBrush(QColor(0xF4, 0xD9, 0xB0));
        QPainterPath wood;
        wood.moveTo(0, 0);
        wood.lineTo(7, -4);
        wood.lineTo(7, 4);
        wood.closeSubpath();
        p.drawPath(wood);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(1.2, 0), 1.2, 1.2);
    } else {
        p.setBrush(QColor(0xF4, 0x8F, 0xB1));
        p.drawRoundedRect(QRectF(0, -6, 12, 12), 2, 2);
        p.setBrush(QColor(0x5B, 0x8D, 0xEF));
        p.drawRoundedRect(QRectF(12, -6, 16, 12), 2, 2);
    }
}

QCursor MakeCursor(int picture, QPoint hotSpot)
{
    QPixmap pm = CDialogArt::Instance().Pixmap(picture);
    return pm.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pm, hotSpot.x(), hotSpot.y());
}

} // namespace

QRect CDotMatrixDialog::SwatchRect(Colour colour)
{
    switch (colour) {
    case Orange: return QRect(QPoint(190, 62), QPoint(204, 76));
    case Red: return QRect(QPoint(207, 62), QPoint(221, 76));
    case White: return QRect(QPoint(190, 79), QPoint(204, 93));
    case Green: return QRect(QPoint(207, 79), QPoint(221, 93));
    }
    return {};
}

QRect CDotMatrixDialog::TableCell(int index)
{
    const int i = index - 1;
    return {kTable.left() + 20 * (i % 6), kTable.top() + 20 * (i / 6), 20, 20};
}

void CDotMatrixDialog::RegisterPictures()
{
    CDialogArt& art = CDialogArt::Instance();
    art.Register(DialogBmp::DotMatrix, kSize, PaintBackground);
    for (int rotation = 0; rotation < 4; ++rotation)
        art.Register(kFrames[rotation], QSize(220, 220),
                     [rotation](QPainter& p) { PaintFrame(p, rotation); });
    for (int colour = 1; colour < 4; ++colour)
        art.Register(kDots[colour], QSize(28, 28), [colour](QPainter& p) { PaintDot(p, colour); });
    for (int colour = 0; colour < 4; ++colour)
        art.Register(kSwatches[colour], QSize(23, 24),
                     [colour](QPainter& p) { PaintSwatch(p, QRectF(1, 1, 21, 21), colour, 6); });
    art.Register(PenSelected, QSize(24, 22), [](QPainter& p) { PaintTool(p, true, true); });
    art.Register(PenPlain, QSize(24, 22), [](QPainter& p) { PaintTool(p, true, false); });
    art.Register(EraserSelected, QSize(24, 22), [](QPainter& p) { PaintTool(p, false, true); });
    art.Register(EraserPlain, QSize(24, 22), [](QPainter& p) { PaintTool(p, false, false); });
    for (bool right : {true, false}) {
        const QString caption = right ? QStringLiteral("ROTATE_RIGHT") : QStringLiteral("ROTATE_LEFT");
        art.Register(caption + QLatin1Char('U'), QSize(23, 22),
                     [right](QPainter& p) { PaintRotate(p, right, false); });
        art.Register(caption + QLatin1Char('D'), QSize(23, 22),
                     [right](QPainter& p) { PaintRotate(p, right, true); });
    }
    art.Register(PencilCursor, QSize(32, 32), [](QPainter& p) { PaintCursor(p, true); });
    art.Register(EraserCursor, QSize(32, 32), [](QPainter& p) { PaintCursor(p, false); });
}

CDotMatrixDialog::CDotMatrixDialog(QWidget* parent) : CPropertyDialog(DialogBmp::DotMatrix, kPage, parent)
{
    PlaceButtonsAt(QPoint(229, 352), QPoint(340, 352));
    m_swatch = new CPictureControl(SwatchRed, QPoint(230, 66), false, this);
    m_swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pen = new CPictureControl(PenSelected, QPoint(270, 66), true, this);
    m_eraser = new CPictureControl(EraserPlain, QPoint(298, 66), true, this);
    m_swatch->setToolTip(tr("The colour the pen paints and characters show in"));
    m_pen->setToolTip(tr("Pen: paint dots in the chosen colour"));
    m_eraser->setToolTip(tr("Eraser: clear dots"));
    AddTip(SwatchRect(Red), tr("Red"));
    AddTip(SwatchRect(Green), tr("Green"));
    AddTip(SwatchRect(Orange), tr("Orange"));
    AddTip(SwatchRect(White), tr("White: the pen clears dots"));
    connect(m_pen, &CPictureControl::pressed, this, [this] { SetTool(Tool::Pen); });
    connect(m_eraser, &CPictureControl::pressed, this, [this] { SetTool(Tool::Eraser); });
    m_left = AddButton(QStringLiteral("ROTATE_LEFT"), QPoint(341, 66));
    m_right = AddButton(QStringLiteral("ROTATE_RIGHT"), QPoint(369, 66));
    m_left->setToolTip(tr("Turn a quarter to the left, as the module is mounted"));
    m_right->setToolTip(tr("Turn a quarter to the right, as the module is mounted"));
    m_left->setAutoDefault(false);
    m_right->setAutoDefault(false);
    connect(m_right, &QPushButton::clicked, this, [this] { Turn(true); });
    connect(m_left, &QPushButton::clicked, this, [this] { Turn(false); });
    m_port = new CSkinCombo(kPage, CSkinCombo::PortEntries(8), QRect(62, 356, 96, 30), this);
    m_pencilCursor = MakeCursor(PencilCursor, QPoint(2, 29));
    m_eraserCursor = MakeCursor(EraserCursor, QPoint(3, 28));
    setMouseTracking(true);
}

int CDotMatrixDialog::FramePicture() const { return kFrames[m_rotation]; }

void CDotMatrixDialog::Load(const CChip& chip)
{
    const auto& d = static_cast<const CDotMatrixChip&>(chip);
    m_dataType = d.m_dataType;
    m_portIndex = qBound(0, d.m_port - 1, 7);
    m_port->setCurrentIndex(m_portIndex);
    m_rotation = d.m_rotate % 4;
    m_fontRotate = d.m_fontRotate % 4;
    m_colour = d.m_fontColor;
    m_fontIndex = d.m_fontIndex;
    m_fontKind = d.m_fontKind;
    Colour pen = d.m_fontColor >= 1 && d.m_fontColor <= 3 ? Colour(d.m_fontColor) : Red;
    if (m_dataType == 1) {
        m_grid = G::CharacterShown(m_fontIndex, m_fontKind, m_colour, m_rotation, m_fontRotate);
    } else {
        m_pattern = d.m_fontData;
        m_grid = G::Decode(m_pattern, m_rotation);
        // Painted dots keep no colour of their own in the chip: the pen takes up the colour
        // most of them were painted in (the first of red, green, orange on a tie).
        std::array<int, 4> used{};
        for (uint8_t cell : m_grid)
            ++used[cell & 3];
        int most = 0;
        for (Colour colour : {Red, Green, Orange})
            if (used[colour] > most) {
                most = used[colour];
                pen = colour;
            }
    }
    SetDrawingColour(pen);
    update();
}

void CDotMatrixDialog::Store(CChip& chip) const
{
    auto& d = static_cast<CDotMatrixChip&>(chip);
    d.m_dataType = static_cast<uint8_t>(m_dataType);
    d.m_port = static_cast<uint8_t>(m_portIndex + 1);
    d.m_fontColor = m_colour;
    d.m_fontRotate = static_cast<uint8_t>(m_fontRotate);
    d.m_rotate = static_cast<uint8_t>(m_rotation);
    d.m_fontIndex = static_cast<uint8_t>(m_fontIndex);
    d.m_fontKind = static_cast<uint8_t>(m_fontKind);
    d.m_fontData = m_pattern;
}

void CDotMatrixDialog::accept()
{
    m_portIndex = m_port->currentIndex();
    m_pattern = G::Encode(m_grid, m_rotation);
    CPropertyDialog::accept();
}

void CDotMatrixDialog::SetTool(Tool tool)
{
    m_tool = tool;
    m_pen->SetPicture(tool == Tool::Pen ? PenSelected : PenPlain);
    m_eraser->SetPicture(tool == Tool::Eraser ? EraserSelected : EraserPlain);
}

void CDotMatrixDialog::SetDrawingColour(Colour colour)
{
    m_drawColour = colour;
    m_swatch->SetPicture(kSwatches[colour]);
}

void CDotMatrixDialog::Turn(bool right)
{
    m_grid = right ? G::TurnRight(m_grid) : G::TurnLeft(m_grid);
    m_rotation = (m_rotation + (right ? 1 : 3)) % 4;
    update();
}

bool CDotMatrixDialog::ActiveCellAt(QPoint at, int& c, int& r) const
{
    if (!kMatrix.contains(at) || at.x() < 186 || at.y() < 116)
        return false;
    c = (at.x() - 186) / 30;
    r = (at.y() - 116) / 30;
    return G::IsActive(c, r, m_rotation);
}

void CDotMatrixDialog::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = e->position().toPoint();
    for (Colour colour : {Orange, Red, White, Green})
        if (SwatchRect(colour).contains(at)) {
            SetDrawingColour(colour);
            return;
        }
    if (kMatrix.contains(at)) {
        int c = 0, r = 0;
        if (!ActiveCellAt(at, c, r))
            return;
        m_dataType = 0;
        m_grid[G::Index(c, r)] = m_tool == Tool::Pen ? uint8_t(m_drawColour) : uint8_t(0);
        m_eraseDrag = m_tool == Tool::Eraser;
        update();
        return;
    }
    if (kTable.contains(at)) {
        if (m_drawColour == White)
            return;
        const int index = (at.x() - kTable.left()) / 20 + 6 * ((at.y() - kTable.top()) / 20) + 1;
        if (index > G::kCharacters)
            return;
        m_fontIndex = index;
        m_fontRotate = m_rotation;
        m_colour = m_drawColour;
        m_dataType = 1;
        // Lying modules take the lying glyph, turned upright.
        const bool lying = m_rotation % 2 == 1;
        m_fontKind = lying ? 1 : 0;
        m_grid = G::Character(index, m_fontKind, m_colour);
        if (lying)
            m_grid = G::TurnRight(m_grid);
        update();
    }
}

void CDotMatrixDialog::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    UpdateCursor(at);
    int c = 0, r = 0;
    if (m_eraseDrag && ActiveCellAt(at, c, r) && m_grid[G::Index(c, r)] != 0) {
        m_grid[G::Index(c, r)] = 0;
        update();
    }
}

void CDotMatrixDialog::mouseReleaseEvent(QMouseEvent*) { m_eraseDrag = false; }

void CDotMatrixDialog::UpdateCursor(QPoint at)
{
    if (kMatrix.contains(at))
        setCursor(m_tool == Tool::Pen ? m_pencilCursor : m_eraserCursor);
    else if (kTable.contains(at))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CDotMatrixDialog::paintEvent(QPaintEvent* e)
{
    CPropertyDialog::paintEvent(e);
    QPainter p(this);
    CDialogArt& art = CDialogArt::Instance();
    const qreal dpr = devicePixelRatioF();
    p.drawPixmap(kMatrix.topLeft(), art.Pixmap(FramePicture(), dpr));
    for (int c = 0; c < G::kSide; ++c)
        for (int r = 0; r < G::kSide; ++r) {
            const uint8_t cell = m_grid[G::Index(c, r)];
            if (cell != 0 && G::IsActive(c, r, m_rotation))
                p.drawPixmap(186 + 30 * c, 116 + 30 * r, art.Pixmap(kDots[cell & 3], dpr));
        }
    // The character the chip shows, marked in the table.
    if (m_dataType == 1 && m_fontIndex >= 1 && m_fontIndex <= G::kCharacters) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(CDialogLook::Family(kPage).base, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(TableCell(m_fontIndex)).adjusted(1, 1, -1, -1), 4, 4);
    }
}

} // namespace tovik
