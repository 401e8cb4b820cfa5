/*
 * Paints chains of chips at zoom z (1 or 2), with every design offset divided by z. DrawChainAt
 * walks one chain through m_next up to m_stopAt and calls DrawOne for each chip. DrawOne draws the
 * nesting band, the picture, the caption and the warning mark, then recurses into the bodies of
 * containers and IFs one depth deeper; its return value says whether a connector follows the chip.
 * Every picture goes through Picture, which hands it to the optional m_recorder and then skips it
 * when a non-empty m_cull misses it. Fitted shrinks caption text to fit and caches it as prepared
 * QStaticText.
 */
#include "chiprenderer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>

#include "core/callchip.h"
#include "core/chain.h"
#include "core/chipcaption.h"
#include "core/chipkind.h"
#include "core/containerchip.h"
#include "core/idlerule.h"
#include "core/ifchip.h"
#include "editor/art/artstyle.h"
#include "editor/art/artwork.h"

namespace tovik {

namespace {

// CRect keeps right and bottom edges; QRect is built from width and height.
QRect ToQ(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Captions are short and repeat a lot (" - - - -", "0.5"); their fitted size and laid-out
// text are kept so a repaint only blits glyphs.
struct CFittedCaption {
    // Prepared once with the chosen font, so drawing needs no new layout.
    QStaticText text;
    QFont font;
    // The advance at the chosen size, which may still be wider than the fit width.
    qreal width = 0;
};

// Start size for captions; they shrink 1 px at a time from here.
constexpr qreal kCaptionPx = 12;
// Captions stay legible: below this a text is cut at the chip's edge rather than shrunk.
constexpr qreal kCaptionMinPx = 9;
// A caption in two lines: their size and distance.
constexpr qreal kTwoLinePx = 10;
// The second of two lines sits this far below the first.
constexpr int kTwoLinePitch = 10;
// At 50 % a value is written only when it fits at this size or more.
constexpr qreal kOverviewPx = 9, kOverviewMinPx = 7;

const CFittedCaption& Fitted(const QString& text, int fitWidth, qreal startPx = kCaptionPx,
                             qreal minPx = kCaptionMinPx)
{
    // Entries are keyed by text, fit width and start size; minPx is not in the key, and each start
    // size used in this file comes with one minimum.
    static QHash<QString, CFittedCaption> cache;
    QString key = text + QChar(0x1F) + QString::number(fitWidth) + QChar(0x1F) + QString::number(startPx);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    // Past 4000 entries the whole cache is emptied rather than trimmed.
    if (cache.size() > 4000)
        cache.clear();
    qreal px = startPx;
    QFont font = CArtStyle::Font(px);
    qreal width = QFontMetricsF(font).horizontalAdvance(text);
    // Shrinks 1 px at a time while the text is too wide: a text 75 px wide at 12 px with a fit of
    // 60 goes to 11 and 10 and stops at 9, where it may still exceed 60; callers compare width
    // with the fit.
    while (width > fitWidth && px > minPx) {
        px -= 1;
        font = CArtStyle::Font(px);
        width = QFontMetricsF(font).horizontalAdvance(text);
    }
    CFittedCaption f;
    f.font = font;
    f.width = width;
    f.text = QStaticText(text);
    f.text.setTextFormat(Qt::PlainText);
    // Laid out once with an identity transform and the chosen font.
    f.text.prepare(QTransform(), font);
    return *cache.insert(key, f);
}

} // namespace

CChipRenderer::CChipRenderer(CArtwork& art) : m_art(art) {}

void CChipRenderer::Picture(QPainter& p, int id, const QRect& r)
{
    // An id of 0 draws nothing and is not recorded.
    if (id == 0)
        return;
    // The recorder sees every picture, culled or not.
    if (m_recorder)
        m_recorder(id, r);
    // An empty cull rectangle means everything is drawn.
    if (!m_cull.isEmpty() && !m_cull.intersects(r))
        return;
    m_art.Draw(p, id, r);
}

void CChipRenderer::Connector(QPainter& p, const CChip& chip, int x, int y, int z)
{
    // At z 2 the connector picture is drawn at half its size.
    Picture(p, chip.m_connector, QRect(x, y, chip.m_connectorWidth / z, chip.m_connectorHeight / z));
}

void CChipRenderer::ExpandIcon(QPainter& p, const CChip& chip, int x, int y, int z)
{
    // The chip must be a container: DrawOne calls this for blocks and CALLs, and DrawIf calls it
    // for IFs.
    const auto& c = static_cast<const CContainerChip&>(chip);
    int id = c.m_expanded ? c.m_expandedIcon : c.m_collapsedIcon;
    Picture(p, id, QRect(x, y, c.m_iconWidth / z, c.m_iconHeight / z));
}

void CChipRenderer::DrawCaption(QPainter& p, const CChip& chip)
{
    // The whole caption is skipped when the chip lies outside a non-empty cull.
    if (!m_cull.isEmpty() && !m_cull.intersects(ToQ(chip.m_rect)))
        return;
    const auto lines = CChipCaption::Lines(chip);
    if (lines.empty()) {
        // A chip without lines gets a short text only at z 2.
        if (chip.m_zoom == 2)
            DrawOverviewCaption(p, chip);
        return;
    }
    // White text may leave the chip through the wide rectangles but would vanish on the
    // light canvas there, so it is fitted to the picture's own width.
    const int chipWidth = chip.m_rect.Width();
    p.setPen(Qt::white);
    for (const CCaptionLine& line : lines) {
        QRect r = ToQ(line.rect);
        // 4 px narrower than the narrower of the line's rectangle and the chip.
        int fit = std::min(r.width(), chipWidth) - 4;
        if (chip.m_kind == Kind::If)
            fit = 84; // the IF's display, centred on its caption rectangle
        const QString text = QString::fromStdString(line.text);
        const CFittedCaption* f = &Fitted(text, fit);
        // Too long for one line at a size a child can read: two lines, broken after the
        // "=" of a sum or in the middle, in the band's height.
        const QString trimmed = text.trimmed();
        // Two lines are used only for non-IF captions still too wide after shrinking, with a band
        // at least 20 px high and more than one character.
        if (f->width > fit && chip.m_kind != Kind::If && r.height() >= 2 * kTwoLinePitch &&
            trimmed.size() > 1) {
            // Breaks after the first "=": "x=12+30" gives "x=" and "12+30"; with no "=" (cut 0) or
            // with "=" as the last character it breaks in the middle.
            int cut = trimmed.indexOf(QLatin1Char('=')) + 1;
            if (cut <= 0 || cut >= trimmed.size())
                cut = trimmed.size() / 2;
            const CFittedCaption& a = Fitted(trimmed.left(cut), fit, kTwoLinePx);
            const CFittedCaption& b = Fitted(trimmed.mid(cut), fit, kTwoLinePx);
            p.save();
            // Both lines are clipped to the overlap of the line's rectangle and the chip.
            p.setClipRect(r.intersected(ToQ(chip.m_rect)), Qt::IntersectClip);
            p.setFont(a.font);
            p.drawStaticText(QPointF(r.left() + (r.width() - a.width) / 2, r.top() - 1), a.text);
            p.setFont(b.font);
            // The first line sits at top - 1 and the second at top + 7, 8 px lower.
            p.drawStaticText(QPointF(r.left() + (r.width() - b.width) / 2, r.top() - 3 + kTwoLinePitch),
                             b.text);
            p.restore();
            continue;
        }
        p.setFont(f->font);
        qreal x = r.left() + (r.width() - f->width) / 2;
        // Clips only when the minimum size still left the text too wide; the text is centred on
        // the line's rectangle either way.
        bool clip = f->width > fit;
        if (clip) {
            p.save();
            p.setClipRect(r.intersected(ToQ(chip.m_rect)), Qt::IntersectClip);
        }
        p.drawStaticText(QPointF(x, r.top()), f->text);
        if (clip)
            p.restore();
    }
}

QRect CChipRenderer::OverviewCaptionRect(const CChip& chip)
{
    const CRect& r = chip.m_rect;
    if (chip.m_kind == Kind::If)
        return QRect(r.left + 35, r.top + 2, 43, 9); // the condition's display
    return QRect(r.left + 1, r.top + 15, r.Width() - 2, r.Height() - 16); // the lower band
}

void CChipRenderer::DrawOverviewCaption(QPainter& p, const CChip& chip)
{
    const auto texts = CChipCaption::Texts(chip);
    if (texts.empty())
        return;
    // Only the last caption text is shown, trimmed.
    const QString text = QString::fromStdString(texts.back()).trimmed();
    const QRect r = OverviewCaptionRect(chip);
    if (text.isEmpty() || r.isEmpty())
        return;
    const CFittedCaption& f = Fitted(text, r.width(), kOverviewPx, kOverviewMinPx);
    // Fitted from 9 px down to 7 px; if it is still wider, nothing is written.
    if (f.width > r.width())
        return; // too long to read at this size: the chip says it at 100 %
    p.setPen(Qt::white);
    p.setFont(f.font);
    // Centred vertically by the font's full line height.
    const qreal top = r.top() + (r.height() - QFontMetricsF(f.font).height()) / 2;
    p.drawStaticText(QPointF(r.left() + (r.width() - f.width) / 2, top), f.text);
}

QRect CChipRenderer::BandRect(const CChip& container, int depth, int z)
{
    // No band unless an expanded container has its marker in m_next.
    if (!Kind::IsContainer(container.m_kind) || !container.IsExpanded() || container.m_next == nullptr)
        return {};
    const CRect& r = container.m_rect;
    const CRect& marker = container.m_next->m_rect;
    // Each nesting level sits 4 px further left: depth 0 at 5 px and depth 1 at 9 px at z 1, and
    // depth 1 at (5 + 4) / 2 = 4 px at z 2.
    const int x = r.left - (5 + 4 * depth) / z;
    const int top = r.top + 8 / z;
    // 3 px wide at z 1 and 2 px at z 2 (3 / 2 is 1, raised to 2); it runs from 8/z below the
    // container's top to 6/z above the marker's bottom.
    return QRect(x, top, std::max(2, 3 / z), marker.bottom - 6 / z - top);
}

QRect CChipRenderer::StrayBreakMark(const CChip& chip, int z)
{
    const CRect& r = chip.m_rect;
    const int size = 14 / z;
    // A square of 14/z px, inset 3/z from the top right corner.
    return QRect(r.right - size - 3 / z, r.top + 3 / z, size, size);
}

void CChipRenderer::DrawBand(QPainter& p, const CChip& chip, int z, int depth)
{
    const QRect band = BandRect(chip, depth, z);
    if (band.isEmpty() || (!m_cull.isEmpty() && !m_cull.intersects(band)))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor colour = CArtStyle::Of(CArtStyle::FamilyOf(chip.m_kind)).base;
    // The family's base colour at alpha 200.
    colour.setAlpha(200);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(band), 1.5, 1.5);
    p.restore();
}

QRect CChipRenderer::IdleMark(const CChip& chip, int z)
{
    const CRect& r = chip.m_rect;
    const int size = 14 / z;
    // Centred on the right edge, so half of it lies outside the chip, 17/z below the top.
    return QRect(r.right - size / 2, r.top + 17 / z, size, size);
}

void CChipRenderer::DrawStrayMark(QPainter& p, const CChip& chip, int z)
{
    // m_strayMarks switches both kinds of mark on and off.
    if (m_strayMarks && CChain::IsStrayBreak(&chip))
        DrawMark(p, StrayBreakMark(chip, z), kStrayColour, z);
}

void CChipRenderer::DrawIdleMark(QPainter& p, const CChip& chip, int z)
{
    if (m_strayMarks && CIdleRule::Why(chip) != nullptr)
        DrawMark(p, IdleMark(chip, z), kIdleColour, z);
}

void CChipRenderer::DrawMark(QPainter& p, const QRectF& mark, QColor colour, int z)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    p.drawEllipse(mark);
    p.setPen(Qt::white);
    p.setFont(CArtStyle::Font(11.0 / z));
    p.drawText(mark, Qt::AlignCenter, QStringLiteral("!"));
    p.restore();
}

void CChipRenderer::DrawChainAt(QPainter& p, const CChip* first, int z, int depth)
{
    // Reaching m_stopAt ends the walk as a null does, so a chain can be drawn up to a given chip
    // only.
    for (const CChip* c = first; c != nullptr && c != m_stopAt; c = c->m_next) {
        bool connect = DrawOne(p, *c, z, depth);
        // No connector goes under the last chip drawn, nor where DrawOne returned false.
        if (connect && c->m_next != nullptr && c->m_next != m_stopAt)
            Connector(p, *c, c->m_rect.left + 20 / z, c->m_rect.bottom + 2, z);
    }
}

bool CChipRenderer::DrawOne(QPainter& p, const CChip& chip, int z, int depth)
{
    const int kind = chip.m_kind;
    // Branch heads draw nothing themselves; their chain is drawn by the container, and
    // the container draws the connector to the first body chip.
    if (Kind::IsBranchHead(kind))
        return false;
    const CRect& r = chip.m_rect;
    // The band, picture and caption come first, then the mark, so the text and the mark lie over
    // the picture.
    DrawBand(p, chip, z, depth);
    Picture(p, chip.m_picture, ToQ(r));
    DrawCaption(p, chip);
    // A BREAK chip may get the stray mark; every other kind may get the idle mark.
    if (kind == Kind::Break)
        DrawStrayMark(p, chip, z);
    else
        DrawIdleMark(p, chip, z);
    if (kind == Kind::If) {
        DrawIf(p, static_cast<const CIfChip&>(chip), z, depth);
        // An IF draws its own connectors in DrawIf and none to its marker.
        return false;
    }
    if (Kind::IsBlock(kind) || kind == Kind::Call) {
        const auto& c = static_cast<const CContainerChip&>(chip);
        ExpandIcon(p, chip, r.left + 4 / z, r.top + 3, z);
        // m_body is a branch head whose m_next is the first body chip; a body that starts at
        // m_stopAt counts as empty.
        bool hasBody = c.m_body && c.m_body->m_next != nullptr && c.m_body->m_next != m_stopAt;
        bool showBody = c.m_expanded && hasBody;
        // A CALL shows its body only when it refers to a function.
        if (kind == Kind::Call)
            showBody = showBody && static_cast<const CCallChip&>(chip).m_function != nullptr;
        if (showBody) {
            Connector(p, chip, r.left + 20 / z, r.bottom + 2, z);
            DrawChainAt(p, c.m_body->m_next, z, depth + 1);
        }
        // A CALL joins its marker with a connector; the other containers touch it.
        return kind == Kind::Call;
    }
    // Plain chips are joined to the next chip with a connector.
    return true;
}

void CChipRenderer::DrawIf(QPainter& p, const CIfChip& chip, int z, int depth)
{
    const CRect& r = chip.m_rect;
    ExpandIcon(p, chip, r.left + 4 / z, r.top + 3 / z, z);
    if (!chip.m_expanded)
        return;
    // Each column starts after its branch head; a column starting at m_stopAt is not drawn.
    const CChip* yes = chip.m_body ? chip.m_body->m_next : nullptr;
    const CChip* no = chip.m_elseBody ? chip.m_elseBody->m_next : nullptr;
    if (yes == m_stopAt)
        yes = nullptr;
    if (no == m_stopAt)
        no = nullptr;
    if (yes != nullptr) {
        Connector(p, chip, r.left + 20 / z, r.bottom + 2, z);
        DrawChainAt(p, yes, z, depth + 1);
    }
    // No connector is drawn under the IF for the no column; the bridge below leads to it.
    if (no != nullptr)
        DrawChainAt(p, no, z, depth + 1);
    // Fill the shorter column with pieces down to the closing marker, whose top is T.
    const CChip* marker = chip.m_next;
    const int n = chip.m_nestedIfCount;
    if (marker != nullptr) {
        const int top = marker->m_rect.top;
        const int d = chip.m_heightDiff;
        // A positive d fills the column under the IF, and a negative d fills the else column. At z
        // 1, d = 30 gives k = 10, 20, 30 and pieces at top-8, top-18 and top-28; d = -30 gives k =
        // 20 and 30, two pieces; at z 2, d = 30 gives six pieces 5 px apart.
        if (d > 0) {
            for (int k = 10; k < z * d + 10; k += 10)
                Connector(p, chip, r.left + 20 / z, top - k / z + 2, z);
        } else if (d < 0) {
            const int elseLeft = chip.m_elseBody ? chip.m_elseBody->m_rect.left : r.left;
            for (int k = 20; k < z * -d + 10; k += 10)
                Connector(p, chip, elseLeft + 20 / z, top - k / z + 2, z);
        }
    }
    // The bridge over to the else column, longer for every IF nested in the yes branch.
    if (n > 0) {
        // 2n pieces 45/z apart, starting 157/z in: n = 1 at z 1 puts them at left+157 and
        // left+202, each under the IF and 10 px above the marker.
        for (int j = 0; j < 2 * n; ++j) {
            int x = r.left + 157 / z + 45 * j / z;
            Connector(p, chip, x, r.bottom + 2, z);
            if (marker != nullptr)
                Connector(p, chip, x, marker->m_rect.top - 10 / z, z);
        }
    } else if (no != nullptr) {
        // Without nested IFs, one piece 112/z in joins the no column.
        Connector(p, chip, r.left + 112 / z, r.bottom + 2, z);
    }
}

} // namespace tovik
