/*
 * Paints the robot panel from one CPanelView in design coordinates, using the caller's painter
 * transform for scale and offset. Paint first draws a cached image of everything that never
 * changes (cards, titles, servo scales, fixed buttons, the floor grid), rebuilt only when the
 * device size of that image changes. It then draws the changing parts each frame on top, dimmed
 * when no virtual robot is in use. The robot's trail is kept in a second cached image that only
 * gains the newly added points each frame. StatusText and MatrixCells are static and use only
 * their arguments, so they can be called on their own.
 */
#include "panelpainter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "editor/art/artstyle.h"
#include "panellayout.h"

namespace tovik {

namespace {

constexpr double kPi = 3.14159265358979323846;

using L = CPanelLayout;
using State = CVirtualRobot::RunState;

const QColor kCard(0xFF, 0xFF, 0xFF);
const QColor kEdge(0xD3, 0xDC, 0xE8);
const QColor kMuted(0x8A, 0x96, 0xA8);
const QColor kOff(0xE3, 0xE8, 0xEF);
const QColor kLamp(0xFF, 0xC8, 0x2E);
const QColor kRed(0xEF, 0x44, 0x44);
const QColor kGreen(0x22, 0xC5, 0x5E);
const QColor kOrange(0xF5, 0x9E, 0x0B);
const QColor kTrail(0x3B, 0x82, 0xF6);

// Looked up in CArtStyle on every call, so the colour follows whatever the Chips family holds at
// that moment.
QColor Accent() { return CArtStyle::Of(CArtStyle::Family::Chips).base; }

// Text fitted to its box: for what is painted once (the static layer).
void Text(QPainter& p, const QRectF& r, const QString& text, qreal px, const QColor& colour,
          int flags = Qt::AlignCenter, bool bold = true)
{
    // Passes px and 0.6 × px to FittedText, e.g. 12 and 7.2 for a card title.
    CArtStyle::FittedText(p, r, text, px, px * 0.6, flags, colour, bold);
}

// Text at its size, for what changes every frame: the faces are made once.
void Quick(QPainter& p, const QRectF& r, const QString& text, int px, const QColor& colour,
           int flags = Qt::AlignCenter, bool bold = true)
{
    // Function-local statics shared by every call: one font per bold flag (0 or 1) and size, made
    // on first use and kept after that.
    static QFont faces[2][32];
    static bool made[2][32] = {};
    // Sizes outside 1..31 are clamped, e.g. 40 → 31 and 0 → 1, so slot 0 is never used.
    const int size = std::clamp(px, 1, 31);
    if (!made[bold][size]) {
        faces[bold][size] = CArtStyle::Font(size, bold);
        made[bold][size] = true;
    }
    p.setFont(faces[bold][size]);
    p.setPen(colour);
    p.drawText(r, flags, text);
}

void Card(QPainter& p, const QRect& r, const QString& title)
{
    CArtStyle::SoftShadow(p, r, 10, 4, 30);
    p.setPen(QPen(kEdge, 1));
    p.setBrush(kCard);
    // The half-pixel inset puts the centre of the 1 px pen on pixel centres, so the edge stays
    // crisp and inside r.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    Text(p, QRectF(r.left() + 12, r.top() + 4, r.width() - 24, 18), title, 12, CArtStyle::Ink(),
         Qt::AlignLeft | Qt::AlignVCenter);
}

// A rounded push button with a label; `on` fills it with the accent colour.
void Button(QPainter& p, const QRect& r, const QString& label, bool on, bool enabled = true)
{
    // On: accent fill with a darker accent edge, white label. Off: light fill when enabled, kOff
    // fill and muted label when disabled.
    p.setPen(QPen(on ? Accent().darker(115) : kEdge, 1));
    p.setBrush(on ? Accent() : (enabled ? QColor(0xF4, 0xF7, 0xFB) : kOff));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    Text(p, QRectF(r).adjusted(4, 0, -4, 0), label, 12,
         on ? Qt::white : (enabled ? CArtStyle::Ink() : kMuted));
}

// Maps the 2-bit cell values from MatrixCells: 1 red, 2 green, 3 orange, anything else off.
QColor LedColour(int value)
{
    switch (value) {
    case 1: return kRed;
    case 2: return kGreen;
    case 3: return kOrange;
    default: return kOff;
    }
}

} // namespace

// ---------------------------------------------------------------- texts and the matrix

QString CPanelPainter::StatusText(const CPanelView& v)
{
    // Without the virtual robot nothing about the run is known, so the line only says whether a
    // port is open.
    if (!v.virtualInUse)
        return v.portOpen
            ? QStringLiteral("A real robot is in use. It does not report its run: watch the robot itself.")
            : QStringLiteral("No robot is connected. Choose Virtual robot in RS232, Port Settings.");
    const CVirtualRobot::Snapshot& s = v.robot;
    // Suffix such as ": Delay" when a chip name is set, empty otherwise.
    const QString chip = v.chipName.isEmpty() ? QString() : QStringLiteral(": ") + v.chipName;
    switch (s.state) {
    case State::NoProgram:
        if (s.downloading)
            return QStringLiteral("Receiving a program... %1 of %2 bytes")
                .arg(s.downloadStored)
                .arg(s.downloadSize);
        return QStringLiteral("No program yet. Press Down to send your program.");
    case State::Ready: return QStringLiteral("The program is in the robot. Press Run.");
    case State::Running: return QStringLiteral("Running") + chip;
    case State::AtChip:
        // In Step mode the robot waits at each chip for Next; in other modes AtChip is shown as
        // slow motion.
        return s.speed == CVirtualRobot::Speed::Step
            ? QStringLiteral("Next chip%1. Press Next to run it.").arg(chip)
            : QStringLiteral("Slow motion") + chip;
    case State::Ended: return QStringLiteral("The program has ended.");
    case State::Stopped: return QStringLiteral("Stopped.");
    case State::Failed:
        // The pc is printed as four hex digits, e.g. 0x1a → "001A". toUpper applies to the whole
        // sentence, so the error name and the text both come out in capitals.
        return QStringLiteral("The program stopped: %1 at %2.")
            .arg(QString::fromLatin1(tovik_vm_error_name(s.error)))
            .arg(s.pc, 4, 16, QLatin1Char('0'))
            .toUpper();
    }
    // Reached only for a state value outside the cases above.
    return {};
}

// Each of the five module columns i uses two bytes: bit j of pattern[i] gives the colour's low bit
// and bit j of pattern[i + 5] its high bit, for row j (0..6). The result is a 7 × 7 grid indexed 7
// × column + row.
std::array<uint8_t, 49> CPanelPainter::MatrixCells(const std::array<uint8_t, 10>& pattern, int rotation)
{
    // The module's column i, row j, as the dot matrix dialog shows it: standing (rotation
    // 0 and 2) in columns 1..5, lying (1 and 3) in rows 1..5; 2 and 3 turned half round.
    std::array<uint8_t, 49> cells{};
    // Negative rotations count as 0; others keep their low two bits, e.g. 5 → 1.
    const int r = rotation < 0 ? 0 : rotation & 3;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 7; ++j) {
            // Example: bit 0 set in both pattern[0] and pattern[5] gives value 3 (orange) for row
            // 0 of column 0.
            const int value = ((pattern[static_cast<size_t>(i)] >> j) & 1) |
                (((pattern[static_cast<size_t>(i + 5)] >> j) & 1) << 1);
            // Lying: module row j becomes column 6 − j (6..0) and module column i becomes row i +
            // 1 (1..5). Standing: column i + 1, row j.
            int c = (r & 1) ? 6 - j : i + 1;
            int row = (r & 1) ? i + 1 : j;
            // A half turn mirrors both axes about 3, e.g. rotation 2, i = 0, j = 0: column 1, row
            // 0 → column 5, row 6, cell 41.
            if (r >= 2) {
                c = 6 - c;
                row = 6 - row;
            }
            cells[static_cast<size_t>(7 * c + row)] = static_cast<uint8_t>(value);
        }
    return cells;
}

// ---------------------------------------------------------------- the panel

void CPanelPainter::Paint(QPainter& p, const CPanelView& v)
{
    // The static layer at the painter's scale, so it stays sharp in a large window.
    const QTransform t = p.transform();
    // The scale comes from the diagonal of the transform; its translation is used below to place
    // the images.
    const qreal sx = t.m11(), sy = t.m22();
    // Device size of the cached layer, e.g. a scale of 1.5 gives 720 × 780 → 1080 × 1170.
    const QSize size(qRound(L::kWidth * sx), qRound(L::kHeight * sy));
    if (m_static.size() != size) {
        m_static = QImage(size, QImage::Format_ARGB32_Premultiplied);
        QPainter q(&m_static);
        q.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        q.scale(sx, sy);
        PaintStatic(q);
        // Emptying the trail image makes PaintTrail's size check fail, so the trail is redrawn at
        // the new scale.
        m_trail = QImage();
    }
    p.save();
    // With the transform reset, the image's pixels land 1:1 on device pixels at the panel's offset
    // instead of being scaled a second time.
    p.resetTransform();
    p.drawImage(QPointF(t.dx(), t.dy()), m_static);
    p.restore();
    // The header is drawn before the opacity is set, so its buttons stay at full strength for a
    // real robot too.
    Header(p, v);
    p.save();
    if (!v.virtualInUse)
        p.setOpacity(0.45); // nothing here follows a real robot
    Motors(p, v);
    MatrixAndVoice(p, v);
    Servos(p, v);
    Ports(p, v);
    Inputs(p, v);
    Keys(p, v);
    Seed(p, v);
    // The trail goes before Floor so the robot is painted over its own track.
    PaintTrail(p, v, sx, sy);
    Floor(p, v);
    p.restore();
}

void CPanelPainter::PaintStatic(QPainter& p)
{
    // Covers the whole freshly made image, whose pixels are not initialised by QImage.
    p.fillRect(QRect(0, 0, L::kWidth, L::kHeight), CArtStyle::Page());
    p.fillRect(L::kHeader, CArtStyle::TopBar());
    Text(p, QRectF(16, 6, 340, 24), QStringLiteral("Virtual robot"), 18, Qt::white,
         Qt::AlignLeft | Qt::AlignVCenter);
    Card(p, L::kMotorsCard, QStringLiteral("DC motors"));
    Card(p, L::kMatrixCard, QStringLiteral("Dot matrix and voice"));
    const QRect mr = L::MatrixRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x29, 0x37));
    p.drawRoundedRect(QRectF(mr), 6, 6);
    Card(p, L::kServosCard, QStringLiteral("Servos"));
    for (int n = 1; n <= 8; ++n) {
        // The scale of the servo dialog: ticks from 170 to 370 degrees, clockwise on screen.
        const QRect r = L::ServoRect(n);
        // The dial centre sits 46 px below the card top, the same centre Servos uses for the arm.
        const QPointF c(r.center().x(), r.top() + 46);
        // 21 ticks from 170° to 370°. With screen y pointing down, 180° points left, 270° up and
        // 360° right; these three are drawn thicker. Each tick runs from radius 24 to 30.
        for (int a = 170; a <= 370; a += 10) {
            const double rad = a * kPi / 180;
            const bool major = a == 180 || a == 270 || a == 360;
            p.setPen(QPen(major ? CArtStyle::Ink() : kMuted, major ? 2 : 1));
            p.drawLine(c + QPointF(30 * std::cos(rad), 30 * std::sin(rad)),
                       c + QPointF(24 * std::cos(rad), 24 * std::sin(rad)));
        }
        Text(p, QRectF(r.left(), r.top() + 66, r.width(), 12), QStringLiteral("Servo %1").arg(n), 9, kMuted,
             Qt::AlignCenter, false);
    }
    Card(p, L::kPortsCard, QStringLiteral("Output ports"));
    for (int n = 1; n <= 8; ++n) {
        const QRect r = L::PortRect(n);
        // The number goes under the lamp that Ports draws at top + 13 with radius 10.
        Text(p, QRectF(r.left(), r.top() + 27, r.width(), 13), QString::number(n), 10, kMuted);
    }
    Card(p, L::kInputsCard, QStringLiteral("Input ports (click)"));
    Card(p, L::kKeysCard, QStringLiteral("Remote control (hold a key)"));
    Card(p, L::kSeedCard, QStringLiteral("Random seed"));
    // Only the button faces are static; Seed draws the value box on every frame.
    Button(p, L::SeedDownRect(), QStringLiteral("-"), false);
    Button(p, L::SeedUpRect(), QStringLiteral("+"), false);
    const QRect die = L::SeedDiceRect();
    Button(p, die, QString(), false);
    // A 22 px die face centred in the dice button, with three pips on its diagonal.
    const QRectF face(die.center().x() - 11, die.center().y() - 11, 22, 22);
    p.setPen(QPen(CArtStyle::Ink(), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(face, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(CArtStyle::Ink());
    for (QPointF d : {QPointF(-5, -5), QPointF(0, 0), QPointF(5, 5)})
        p.drawEllipse(face.center() + d, 2, 2);

    Card(p, L::kFloorCard, QString()); // the title stands beside the floor
    const QRectF f(L::kFloor);
    // The at lambda turns floor millimetres into pixels and flips y, so floor y grows upward on
    // screen.
    const double scale = f.width() / CRobotBody::kFloorWidth; // px per mm
    auto at = [&](double x, double y) { return QPointF(f.left() + x * scale, f.bottom() - y * scale); };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF3, 0xF6, 0xFA));
    p.drawRect(f);
    // A grid of 20 cm squares.
    p.setPen(QPen(QColor(0xDD, 0xE4, 0xEE), 1));
    // Lines go every 200 mm strictly inside the floor; the thick frame below draws the borders.
    for (double x = 200; x < CRobotBody::kFloorWidth; x += 200)
        p.drawLine(at(x, 0), at(x, CRobotBody::kFloorHeight));
    for (double y = 200; y < CRobotBody::kFloorHeight; y += 200)
        p.drawLine(at(0, y), at(CRobotBody::kFloorWidth, y));
    p.setPen(QPen(QColor(0x94, 0xA3, 0xB8), 3));
    p.setBrush(Qt::NoBrush);
    // Pushed out by half the 3 px pen width so the frame lies outside the floor rectangle.
    p.drawRect(f.adjusted(-1.5, -1.5, 1.5, 1.5));
    // The column to the right of the floor. Floor recomputes the same rectangle to add the wheel
    // speeds below these four lines.
    const QRectF side(L::kFloor.right() + 16, L::kFloor.top(), L::kFloorCard.right() - L::kFloor.right() - 26,
                      200);
    Text(p, QRectF(side.left(), side.top(), side.width(), 20), QStringLiteral("Floor, seen from above"), 13,
         CArtStyle::Ink(), Qt::AlignLeft | Qt::AlignVCenter);
    const QString lines[] = {QStringLiteral("Motor 1: left wheel"), QStringLiteral("Motor 2: right wheel"),
                             QStringLiteral("Speed 15: 20 cm a second"), QStringLiteral("Squares: 20 cm")};
    // The two motor lines are bold, the others plain.
    for (int i = 0; i < 4; ++i)
        Text(p, QRectF(side.left(), side.top() + 30 + i * 22, side.width(), 18), lines[i], 11,
             CArtStyle::Ink(), Qt::AlignLeft | Qt::AlignVCenter, i < 2);
    Button(p, L::kResetFloor, QStringLiteral("Reset"), false);
}

void CPanelPainter::PaintTrail(QPainter& p, const CPanelView& v, qreal sx, qreal sy)
{
    const std::vector<CFloorPoint>* trail = v.trail;
    const QSize size(qRound(L::kFloor.width() * sx), qRound(L::kFloor.height() * sy));
    // Starts again when the scale changed (including after Paint emptied the image), the trail
    // generation changed, there is no trail, or the trail got shorter than what was drawn. The
    // initial generation ~0u makes the first frame start afresh for any other generation.
    const bool restart = m_trail.size() != size || v.robot.trailGeneration != m_trailGeneration ||
        trail == nullptr || trail->size() < m_trailDrawn;
    if (restart) {
        m_trail = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_trail.fill(Qt::transparent);
        m_trailGeneration = v.robot.trailGeneration;
        m_trailDrawn = 0;
    }
    // Needs at least two points beyond the drawn count (one for a fresh trail); a single new point
    // waits for a later frame.
    if (trail != nullptr && trail->size() > m_trailDrawn + 1) {
        // Only the piece added since the last frame is drawn into the kept picture.
        QPainter q(&m_trail);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(sx, sy);
        const double scale = L::kFloor.width() / CRobotBody::kFloorWidth;
        QPolygonF line;
        // The piece starts again at the last point already drawn so it joins the old line, e.g. 10
        // drawn and 14 present → points 9..13.
        const size_t from = m_trailDrawn == 0 ? 0 : m_trailDrawn - 1;
        line.reserve(static_cast<int>(trail->size() - from));
        for (size_t i = from; i < trail->size(); ++i)
            line.append(QPointF((*trail)[i].x * scale, L::kFloor.height() - (*trail)[i].y * scale));
        q.setPen(QPen(kTrail, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        q.drawPolyline(line);
        m_trailDrawn = trail->size();
    }
    const QTransform t = p.transform();
    p.save();
    p.resetTransform();
    // Placed at the mapped top-left of the floor with the transform reset, so the pixels land 1:1
    // like the static layer.
    p.drawImage(t.map(QPointF(L::kFloor.topLeft())), m_trail);
    p.restore();
}

void CPanelPainter::Header(QPainter& p, const CPanelView& v)
{
    Quick(p, QRectF(16, 31, 356, 18), StatusText(v), 11, QColor(0xD7, 0xE0, 0xEE),
          Qt::AlignLeft | Qt::AlignVCenter, false);
    static const char* const kLabels[3] = {"Real time", "Slow", "Step"};
    for (int i = 0; i < 3; ++i)
        Button(p, L::kSpeed[i], QString::fromLatin1(kLabels[i]), static_cast<int>(v.robot.speed) == i,
               v.virtualInUse);
    // Next is enabled only while a Step-mode run waits at a chip.
    const bool canStep =
        v.virtualInUse && v.robot.state == State::AtChip && v.robot.speed == CVirtualRobot::Speed::Step;
    Button(p, L::kNext, QStringLiteral("Next"), false, canStep);
    // The close button: a cross, always there.
    Button(p, L::kClose, QString(), false);
    const QRectF cross = QRectF(L::kClose).adjusted(11, 11, -11, -11);
    p.setPen(QPen(CArtStyle::Ink(), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
}

void CPanelPainter::Motors(QPainter& p, const CPanelView& v)
{
    const CBodyState& body = v.robot.body;
    for (int n = 1; n <= 4; ++n) {
        const QRect r = L::MotorRect(n);
        // The sign of the speed gives the direction and colour: forward green, backward orange,
        // stopped muted.
        const int speed = body.MotorSpeed(n);
        const QPointF c(r.center().x(), r.top() + 30);
        const QColor ink = speed > 0 ? kGreen : (speed < 0 ? kOrange : kMuted);
        // The wheel, its spokes turning with the motor.
        p.setPen(QPen(ink, 3));
        p.setBrush(speed != 0 ? ink.lighter(185) : kOff);
        p.drawEllipse(c, 24, 24);
        // The spoke angle in radians is world seconds × speed × 0.9, e.g. speed 15 at 2 s → 27
        // rad. The three spokes are 120° apart.
        const double turn = static_cast<double>(v.robot.worldUs) / 1e6 * speed * 0.9;
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 3; ++k) {
            const double a = turn + k * 2 * kPi / 3;
            p.drawLine(c, c + QPointF(18 * std::cos(a), 18 * std::sin(a)));
        }
        p.setBrush(ink);
        p.drawEllipse(c, 4, 4);
        const QString dir = speed > 0 ? QStringLiteral("forward")
                                      : (speed < 0 ? QStringLiteral("backward") : QStringLiteral("stopped"));
        Quick(p, QRectF(r.left(), r.top() + 56, r.width(), 14), dir, 10, ink);
        // Speed 0..15 as a bar.
        const QRectF bar(r.left() + 10, r.top() + 74, r.width() - 20, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(kOff);
        p.drawRoundedRect(bar, 3, 3);
        p.setBrush(ink);
        // Filled in proportion to |speed| / 15, e.g. speed −10 fills two thirds.
        p.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * std::abs(speed) / 15.0, bar.height()),
                          3, 3);
        // Motors 1 and 2 carry the wheel sides, matching the floor card's legend.
        const QString name =
            n == 1 ? QStringLiteral("1 left") : (n == 2 ? QStringLiteral("2 right") : QString::number(n));
        Quick(p, QRectF(r.left(), r.top() + 82, r.width(), 13),
              QStringLiteral("M%1  %2").arg(name).arg(std::abs(speed)), 10, CArtStyle::Ink());
    }
}

void CPanelPainter::MatrixAndVoice(QPainter& p, const CPanelView& v)
{
    const CBodyState::Matrix& m = v.robot.body.matrix;
    const QRect mr = L::MatrixRect();
    p.setPen(Qt::NoPen);
    std::array<uint8_t, 10> pattern = m.dots;
    // A character from the module's font is shown from the chip's pattern when that is known;
    // otherwise the matrix stays dark.
    if (m.font)
        pattern = v.matrixPatternKnown ? v.matrixPattern : std::array<uint8_t, 10>{};
    // −1 means "as the module holds it" and is drawn as rotation 0.
    const int rotation = v.matrixRotation >= 0 ? v.matrixRotation : 0;
    const std::array<uint8_t, 49> cells = MatrixCells(pattern, rotation);
    const bool lying = rotation & 1;
    // Standing: 5 columns by 7 rows; lying: 7 by 5. Cells of 12 px.
    const int cols = lying ? 7 : 5, rows = lying ? 5 : 7;
    // The largest cell that fits both directions within a 4 px margin; the grid is then centred in
    // the matrix rectangle.
    const double cell = std::min((mr.width() - 8.0) / cols, (mr.height() - 8.0) / rows);
    const QPointF o(mr.center().x() - cols * cell / 2, mr.center().y() - rows * cell / 2);
    for (int a = 0; a < cols; ++a)
        for (int b = 0; b < rows; ++b) {
            // Maps the drawn column and row back to MatrixCells' grid: standing uses columns 1..5
            // and rows 0..6, lying uses columns 0..6 and rows 1..5.
            const int c = lying ? a : a + 1, r = lying ? b + 1 : b;
            const int value = cells[static_cast<size_t>(7 * c + r)];
            p.setBrush(value ? LedColour(value) : QColor(0x37, 0x41, 0x51));
            p.drawEllipse(QPointF(o.x() + (a + 0.5) * cell, o.y() + (b + 0.5) * cell), cell * 0.38,
                          cell * 0.38);
        }
    if (m.port != 0)
        Quick(p, QRectF(mr.left() - 8, mr.bottom() + 3, mr.width() + 16, 12),
              QStringLiteral("port %1").arg(m.port), 9, kMuted);

    // The voice module: a speaker that sounds while its port is on.
    const QRect vr = L::VoiceRect();
    // Any voice port sounding counts.
    const bool speaking = v.speakingPorts != 0;
    const QColor ink = speaking ? Accent() : kMuted;
    const QPointF c(vr.left() + 28, vr.top() + 36);
    // A small box plus a cone facing right, closed into one filled shape.
    QPainterPath speaker;
    speaker.moveTo(c + QPointF(-14, -7));
    speaker.lineTo(c + QPointF(-6, -7));
    speaker.lineTo(c + QPointF(4, -16));
    speaker.lineTo(c + QPointF(4, 16));
    speaker.lineTo(c + QPointF(-6, 7));
    speaker.lineTo(c + QPointF(-14, 7));
    speaker.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(speaker);
    if (speaking) {
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: each arc spans −45°..+45° around the
        // rightward direction, with radius 7k + 2 growing by k.
        for (int k = 1; k <= 3; ++k)
            p.drawArc(QRectF(c.x() - 2 - 7 * k, c.y() - 7 * k - 2, 14 * k + 4, 14 * k + 4), -45 * 16,
                      90 * 16);
    }
    QString text;
    int port = 0;
    // Finds the lowest-numbered port among the sounding ports, or among the voice ports when
    // silent, e.g. voicePorts 0x20 → port 6.
    for (int n = 1; n <= 8; ++n)
        if ((speaking ? v.speakingPorts : v.voicePorts) & (1u << (n - 1))) {
            port = n;
            break;
        }
    if (speaking)
        text = QStringLiteral("Sound of port %1").arg(port);
    else if (port != 0)
        text = QStringLiteral("Voice on port %1").arg(port);
    else
        text = QStringLiteral("No voice chip");
    Quick(p, QRectF(vr.left(), vr.top() + 66, vr.width(), 16), text, 11,
          speaking ? Accent() : CArtStyle::Ink());
}

void CPanelPainter::Servos(QPainter& p, const CPanelView& v)
{
    for (int n = 1; n <= 8; ++n) {
        const QRect r = L::ServoRect(n);
        const CBodyState::Servo& s = v.robot.body.servos[static_cast<size_t>(n - 1)];
        // The arm is drawn in the accent colour only when the servo is set and output port n is
        // on.
        const bool powered = s.set && (v.robot.body.ports & (1u << (n - 1)));
        const QPointF c(r.center().x(), r.top() + 46);
        if (s.set) {
            // The arm angle is (18 − position)°, e.g. position 108 → −90°, straight up on the 270°
            // tick.
            const double rad = (18 - s.position) * kPi / 180;
            const QColor ink = powered ? Accent() : kMuted;
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c, c + QPointF(22 * std::cos(rad), 22 * std::sin(rad)));
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(c, 4, 4);
        }
        Quick(p, QRectF(r.left(), r.top() + 52, r.width(), 13),
              s.set ? QString::number(std::lround(s.position)) : QStringLiteral("-"), 10,
              s.set ? CArtStyle::Ink() : kMuted);
    }
}

void CPanelPainter::Ports(QPainter& p, const CPanelView& v)
{
    for (int n = 1; n <= 8; ++n) {
        const QRect r = L::PortRect(n);
        const bool on = v.robot.body.ports & (1u << (n - 1));
        const QPointF c(r.center().x(), r.top() + 13);
        p.setPen(Qt::NoPen);
        if (on) {
            // A translucent halo (alpha 70) around a lit lamp.
            p.setBrush(QColor(kLamp.red(), kLamp.green(), kLamp.blue(), 70));
            p.drawEllipse(c, 14, 14);
        }
        p.setPen(QPen(on ? kLamp.darker(130) : kEdge, 1.5));
        p.setBrush(on ? kLamp : kOff);
        p.drawEllipse(c, 10, 10);
    }
}

void CPanelPainter::Inputs(QPainter& p, const CPanelView& v)
{
    // Seven inputs: bit n − 1 of inputs is shown as a switch, with its knob on the right when on.
    for (int n = 1; n <= 7; ++n) {
        const QRect r = L::InputRect(n);
        const uint8_t bit = static_cast<uint8_t>(1u << (n - 1));
        const bool on = v.robot.inputs & bit;
        const QRectF pill(r.center().x() - 16, r.top() + 3, 32, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(on ? kGreen : QColor(0xCB, 0xD5, 0xE1));
        p.drawRoundedRect(pill, 9, 9);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(on ? pill.right() - 9 : pill.left() + 9, pill.center().y()), 7, 7);
        QString label = QString::number(n);
        // The sensor label uses the first match in the order IR, touch, remote.
        if (v.irPorts & bit)
            label += QStringLiteral(" IR");
        else if (v.contactPorts & bit)
            label += QStringLiteral(" touch");
        else if (v.remotePorts & bit)
            label += QStringLiteral(" remote");
        Quick(p, QRectF(r.left() - 2, r.top() + 25, r.width() + 4, 13), label, 9,
              on ? CArtStyle::Ink() : kMuted);
    }
}

void CPanelPainter::Keys(QPainter& p, const CPanelView& v)
{
    for (int n = 1; n <= 8; ++n) {
        const bool held = v.robot.keys & (1u << (n - 1));
        // A held key of the remote control is drawn as a lit button.
        Button(p, L::KeyRect(n), QString::number(n), held);
    }
}

void CPanelPainter::Seed(QPainter& p, const CPanelView& v)
{
    const QRect value = L::SeedValueRect();
    p.setPen(QPen(kEdge, 1));
    p.setBrush(Qt::white);
    // The value box is drawn every frame over the static layer, between the − and + buttons.
    p.drawRoundedRect(QRectF(value).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    Quick(p, value, QString::number(v.robot.seed), 13, CArtStyle::Ink());
}

void CPanelPainter::Floor(QPainter& p, const CPanelView& v)
{
    const QRectF f(L::kFloor);
    const double scale = f.width() / CRobotBody::kFloorWidth; // px per mm
    // The robot: a round body, the two wheels at its sides, a nose at the front.
    const CBodyState& body = v.robot.body;
    // The robot's centre in panel pixels, with y flipped as in the floor grid.
    const QPointF c(f.left() + body.pose.x * scale, f.bottom() - body.pose.y * scale);
    p.save();
    p.translate(c);
    // Heading is in radians, counter-clockwise with y up. Qt rotates clockwise in degrees on a
    // y-down screen, hence the minus sign, e.g. heading π/2 → −90°, nose pointing up.
    p.rotate(-body.pose.heading * 180 / kPi); // counter-clockwise on the floor, y up
    // Body radius and half the wheel base, both from millimetres to pixels.
    const double r = CRobotBody::kRadius * scale, half = CRobotBody::kWheelBase / 2 * scale;
    auto wheel = [&](int n, double side) {
        const int speed = body.MotorSpeed(n);
        p.setPen(Qt::NoPen);
        p.setBrush(speed > 0 ? kGreen.darker(120)
                             : (speed < 0 ? kOrange.darker(110) : QColor(0x33, 0x3D, 0x4D)));
        // Each wheel is a 5 px bar, 0.9 × r long, centred half the wheel base from the middle,
        // coloured by its motor's sign.
        p.drawRoundedRect(QRectF(-r * 0.45, side * half - 2.5, r * 0.9, 5), 2, 2);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // A soft shadow offset down and right, 1 px larger than the body.
    p.drawEllipse(QPointF(0.8, 1.6), r + 1, r + 1);
    p.setPen(QPen(Accent().darker(130), 1.5));
    p.setBrush(Accent());
    p.drawEllipse(QPointF(0, 0), r, r);
    wheel(1, -1); // left of the heading: screen y points down, so -y is the left
    wheel(2, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath nose;
    // The nose points along +x, the heading direction after the rotation.
    nose.moveTo(r * 0.85, 0);
    nose.lineTo(r * 0.25, -r * 0.38);
    nose.lineTo(r * 0.25, r * 0.38);
    nose.closeSubpath();
    p.drawPath(nose);
    p.restore();

    // The wheels' speeds, under the lines that never change.
    const QRectF side(L::kFloor.right() + 16, L::kFloor.top(), L::kFloorCard.right() - L::kFloor.right() - 26,
                      200);
    // The wheel speed is divided by 10 for the label's cm/s, shown with one decimal, in rows 4 and
    // 5 under the four static lines.
    Quick(p, QRectF(side.left(), side.top() + 30 + 4 * 22, side.width(), 18),
          QStringLiteral("Left wheel %1 cm/s").arg(body.LeftWheel() / 10, 0, 'f', 1), 11, kMuted,
          Qt::AlignLeft | Qt::AlignVCenter, false);
    Quick(p, QRectF(side.left(), side.top() + 30 + 5 * 22, side.width(), 18),
          QStringLiteral("Right wheel %1 cm/s").arg(body.RightWheel() / 10, 0, 'f', 1), 11, kMuted,
          Qt::AlignLeft | Qt::AlignVCenter, false);
}

} // namespace tovik
