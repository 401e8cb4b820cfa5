#include "chiprenderer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>

#include "artstyle.h"
#include "artwork.h"
#include "core/callchip.h"
#include "core/chipcaption.h"
#include "core/chipkind.h"
#include "core/containerchip.h"
#include "core/ifchip.h"

namespace tovik {

namespace {

QRect ToQ(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Captions are short and repeat a lot (" - - - -", "0.5"); their fitted size and laid-out
// text are kept so a repaint only blits glyphs.
struct CFittedCaption {
    QStaticText text;
    QFont font;
    qreal width = 0;
};

constexpr qreal kCaptionPx = 12;
constexpr qreal kCaptionMinPx = 7;

const CFittedCaption& Fitted(const QString& text, int fitWidth)
{
    static QHash<QString, CFittedCaption> cache;
    QString key = text + QChar(0x1F) + QString::number(fitWidth);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    if (cache.size() > 4000)
        cache.clear();
    qreal px = kCaptionPx;
    QFont font = CArtStyle::Font(px);
    qreal width = QFontMetricsF(font).horizontalAdvance(text);
    while (width > fitWidth && px > kCaptionMinPx) {
        px -= 1;
        font = CArtStyle::Font(px);
        width = QFontMetricsF(font).horizontalAdvance(text);
    }
    CFittedCaption f;
    f.font = font;
    f.width = width;
    f.text = QStaticText(text);
    f.text.setTextFormat(Qt::PlainText);
    f.text.prepare(QTransform(), font);
    return *cache.insert(key, f);
}

} // namespace

CChipRenderer::CChipRenderer(CArtwork& art) : m_art(art) {}

void CChipRenderer::Picture(QPainter& p, int id, const QRect& r)
{
    if (id == 0)
        return;
    if (m_recorder)
        m_recorder(id, r);
    if (!m_cull.isEmpty() && !m_cull.intersects(r))
        return;
    m_art.Draw(p, id, r);
}

void CChipRenderer::Connector(QPainter& p, const CChip& chip, int x, int y, int z)
{
    Picture(p, chip.m_connector, QRect(x, y, chip.m_connectorWidth / z, chip.m_connectorHeight / z));
}

void CChipRenderer::ExpandIcon(QPainter& p, const CChip& chip, int x, int y, int z)
{
    const auto& c = static_cast<const CContainerChip&>(chip);
    int id = c.m_expanded ? c.m_expandedIcon : c.m_collapsedIcon;
    Picture(p, id, QRect(x, y, c.m_iconWidth / z, c.m_iconHeight / z));
}

void CChipRenderer::DrawCaption(QPainter& p, const CChip& chip)
{
    if (!m_cull.isEmpty() && !m_cull.intersects(ToQ(chip.m_rect)))
        return;
    const auto lines = CChipCaption::Lines(chip);
    if (lines.empty())
        return;
    // White text may leave the chip through the wide rectangles but would vanish on the
    // light canvas there, so it is fitted to the picture's own width.
    const int chipWidth = chip.m_rect.Width();
    p.setPen(Qt::white);
    for (const CCaptionLine& line : lines) {
        QRect r = ToQ(line.rect);
        int fit = std::min(r.width(), chipWidth) - 4;
        if (chip.m_kind == Kind::If)
            fit = 84; // the IF's display, centred on its caption rectangle
        const CFittedCaption& f = Fitted(QString::fromStdString(line.text), fit);
        p.setFont(f.font);
        qreal x = r.left() + (r.width() - f.width) / 2;
        bool clip = f.width > r.width();
        if (clip) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
        }
        p.drawStaticText(QPointF(x, r.top()), f.text);
        if (clip)
            p.restore();
    }
}

void CChipRenderer::DrawChain(QPainter& p, const CChip* first, int z)
{
    for (const CChip* c = first; c != nullptr && c != m_stopAt; c = c->m_next) {
        bool connect = DrawOne(p, *c, z);
        if (connect && c->m_next != nullptr && c->m_next != m_stopAt)
            Connector(p, *c, c->m_rect.left + 20 / z, c->m_rect.bottom + 2, z);
    }
}

bool CChipRenderer::DrawOne(QPainter& p, const CChip& chip, int z)
{
    const int kind = chip.m_kind;
    // Branch heads draw nothing themselves; their chain is drawn by the container, and
    // the container draws the connector to the first body chip.
    if (Kind::IsBranchHead(kind))
        return false;
    const CRect& r = chip.m_rect;
    Picture(p, chip.m_picture, ToQ(r));
    DrawCaption(p, chip);
    if (kind == Kind::If) {
        DrawIf(p, static_cast<const CIfChip&>(chip), z);
        return false;
    }
    if (Kind::IsBlock(kind) || kind == Kind::Call) {
        const auto& c = static_cast<const CContainerChip&>(chip);
        ExpandIcon(p, chip, r.left + 4 / z, r.top + 3, z);
        bool hasBody = c.m_body && c.m_body->m_next != nullptr && c.m_body->m_next != m_stopAt;
        bool showBody = c.m_expanded && hasBody;
        if (kind == Kind::Call)
            showBody = showBody && static_cast<const CCallChip&>(chip).m_function != nullptr;
        if (showBody) {
            Connector(p, chip, r.left + 20 / z, r.bottom + 2, z);
            DrawChain(p, c.m_body->m_next, z);
        }
        // A CALL joins its marker with a connector; the other containers touch it.
        return kind == Kind::Call;
    }
    return true;
}

void CChipRenderer::DrawIf(QPainter& p, const CIfChip& chip, int z)
{
    const CRect& r = chip.m_rect;
    ExpandIcon(p, chip, r.left + 4 / z, r.top + 3 / z, z);
    if (!chip.m_expanded)
        return;
    const CChip* yes = chip.m_body ? chip.m_body->m_next : nullptr;
    const CChip* no = chip.m_elseBody ? chip.m_elseBody->m_next : nullptr;
    if (yes == m_stopAt)
        yes = nullptr;
    if (no == m_stopAt)
        no = nullptr;
    if (yes != nullptr) {
        Connector(p, chip, r.left + 20 / z, r.bottom + 2, z);
        DrawChain(p, yes, z);
    }
    if (no != nullptr)
        DrawChain(p, no, z);
    // Fill the shorter column with pieces down to the closing marker, whose top is T.
    const CChip* marker = chip.m_next;
    const int n = chip.m_nestedIfCount;
    if (marker != nullptr) {
        const int top = marker->m_rect.top;
        const int d = chip.m_heightDiff;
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
        for (int j = 0; j < 2 * n; ++j) {
            int x = r.left + 157 / z + 45 * j / z;
            Connector(p, chip, x, r.bottom + 2, z);
            if (marker != nullptr)
                Connector(p, chip, x, marker->m_rect.top - 10 / z, z);
        }
    } else if (no != nullptr) {
        Connector(p, chip, r.left + 112 / z, r.bottom + 2, z);
    }
}

} // namespace tovik
