#include "popupmenu.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMoveEvent>
#include <QPainter>
#include <QPainterPath>

#include "dialogart.h"
#include "dialoglook.h"
#include "skinbutton.h"

namespace tovik {

namespace {

const std::vector<CPopupMenu::CEntry> kFile = {
    {1010, "FILENEW", CPopupMenu::FileNew, "New", 70},
    {1011, "FILEOPEN", CPopupMenu::FileOpen, "Open", 70},
    {1012, "FILESAVE", CPopupMenu::FileSave, "Save", 70},
    {1013, "FILESAVEAS", CPopupMenu::FileSaveAs, "Save As", 70},
    {1015, "FILEEXIT", CPopupMenu::FileExit, "Exit", 70},
};
const std::vector<CPopupMenu::CEntry> kRs232 = {
    {1055, "232_SETTING", CPopupMenu::Rs232Setting, "Port Settings", 113},
    {1058, "232_OPEN", CPopupMenu::Rs232Open, "Open Port", 102},
    {1060, "232_CLOSE", CPopupMenu::Rs232Close, "Close Port", 102},
};
const std::vector<CPopupMenu::CEntry> kMode = {
    {1116, "MODE_TOVIK", CPopupMenu::ModeTovik, "Programming", 124},
    {1117, "MODE_ROBOT", CPopupMenu::ModeRobot, "Update Robot", 124},
    {1121, "MODE_PANEL", CPopupMenu::ModePanel, "Robot Panel  F2", 124},
};
const std::vector<CPopupMenu::CEntry> kHelp = {
    {1018, "HELP_HELP", CPopupMenu::HelpHelp, "Help", 70},
    {1019, "HELP_SUPPORT", CPopupMenu::HelpSupport, "Support", 100},
    {1020, "HELP_ABOUT", CPopupMenu::HelpAbout, "About Tovik", 100},
};

const QColor kCard(0xFF, 0xFF, 0xFF);
const QColor kEdge(0xC4, 0xCF, 0xDE);
const QColor kPressed(0xDC, 0xE9, 0xFD);
const QColor kAccent(0x3B, 0x82, 0xF6);

QPen IconPen(QColor colour, qreal width = 1.5)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A small line icon in a 14 x 14 box at `o`, one per menu entry.
void PaintIcon(QPainter& p, const QString& caption, QPointF o, QColor ink)
{
    p.save();
    p.translate(o);
    p.setPen(IconPen(ink));
    p.setBrush(Qt::NoBrush);
    if (caption == QLatin1String("FILENEW")) {
        QPainterPath page;
        page.moveTo(3, 1);
        page.lineTo(9, 1);
        page.lineTo(12, 4);
        page.lineTo(12, 13);
        page.lineTo(3, 13);
        page.closeSubpath();
        p.drawPath(page);
        p.drawLine(QPointF(7.5, 6), QPointF(7.5, 10.5));
        p.drawLine(QPointF(5.25, 8.25), QPointF(9.75, 8.25));
    } else if (caption == QLatin1String("FILEOPEN")) {
        QPainterPath folder;
        folder.moveTo(1, 12);
        folder.lineTo(1, 2.5);
        folder.lineTo(5, 2.5);
        folder.lineTo(6.5, 4);
        folder.lineTo(11.5, 4);
        folder.lineTo(11.5, 6);
        p.drawPath(folder);
        QPainterPath flap;
        flap.moveTo(1, 12);
        flap.lineTo(3.5, 6.5);
        flap.lineTo(13.5, 6.5);
        flap.lineTo(11, 12);
        flap.closeSubpath();
        p.drawPath(flap);
    } else if (caption == QLatin1String("FILESAVE") || caption == QLatin1String("FILESAVEAS")) {
        QPainterPath disk;
        disk.moveTo(1.5, 1.5);
        disk.lineTo(10, 1.5);
        disk.lineTo(12.5, 4);
        disk.lineTo(12.5, 12.5);
        disk.lineTo(1.5, 12.5);
        disk.closeSubpath();
        p.drawPath(disk);
        p.drawRect(QRectF(4, 1.5, 5, 3.5));
        p.drawRect(QRectF(3.5, 8, 7, 4.5));
        if (caption == QLatin1String("FILESAVEAS")) {
            // A pencil over the corner: "under a new name".
            p.setPen(IconPen(kCard, 4.0));
            p.drawLine(QPointF(8, 13), QPointF(14, 7));
            p.setPen(IconPen(kAccent, 2.0));
            p.drawLine(QPointF(8, 13), QPointF(14, 7));
        }
    } else if (caption == QLatin1String("FILEEXIT")) {
        QPainterPath door;
        door.moveTo(7, 1.5);
        door.lineTo(2, 1.5);
        door.lineTo(2, 12.5);
        door.lineTo(7, 12.5);
        p.drawPath(door);
        p.drawLine(QPointF(5, 7), QPointF(13, 7));
        p.drawLine(QPointF(10, 4), QPointF(13, 7));
        p.drawLine(QPointF(10, 10), QPointF(13, 7));
    } else if (caption == QLatin1String("232_SETTING")) {
        // A gear.
        const QPointF c(7, 7);
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotate(45 * i);
            p.drawLine(t.map(QPointF(0, -4.5)), t.map(QPointF(0, -6.2)));
        }
        p.drawEllipse(c, 4.2, 4.2);
        p.drawEllipse(c, 1.6, 1.6);
    } else if (caption == QLatin1String("232_OPEN") || caption == QLatin1String("232_CLOSE")) {
        // A plug, in its socket or pulled out.
        const bool open = caption == QLatin1String("232_OPEN");
        const qreal gap = open ? 0 : 2.5;
        p.drawRoundedRect(QRectF(1, 4, 5 - gap / 2, 6), 1.5, 1.5);
        p.drawLine(QPointF(6 - gap / 2, 5.5), QPointF(8 - gap / 2, 5.5));
        p.drawLine(QPointF(6 - gap / 2, 8.5), QPointF(8 - gap / 2, 8.5));
        p.drawRoundedRect(QRectF(8 + gap / 2, 3.5, 4, 7), 1.5, 1.5);
        p.drawLine(QPointF(12 + gap / 2, 7), QPointF(14, 7));
        if (!open) {
            p.setPen(IconPen(QColor(0xE5, 0x48, 0x4D), 1.4));
            p.drawLine(QPointF(7, 1), QPointF(7, 13));
        }
    } else if (caption == QLatin1String("MODE_TOVIK")) {
        // Three stacked chips: building programs.
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(2, 1 + i * 4.5, 10, 3.2), 1.2, 1.2);
    } else if (caption == QLatin1String("MODE_ROBOT")) {
        // A controller chip with an arrow into it: new firmware.
        p.drawRoundedRect(QRectF(3, 6, 8, 7), 1.5, 1.5);
        p.drawLine(QPointF(7, 0.5), QPointF(7, 4.5));
        p.drawLine(QPointF(5, 2.5), QPointF(7, 4.5));
        p.drawLine(QPointF(9, 2.5), QPointF(7, 4.5));
        for (qreal y : {8.0, 11.0}) {
            p.drawLine(QPointF(1, y), QPointF(3, y));
            p.drawLine(QPointF(11, y), QPointF(13, y));
        }
    } else if (caption == QLatin1String("MODE_PANEL")) {
        // A robot's head with its two eyes: the virtual robot's panel.
        p.drawRoundedRect(QRectF(2, 4, 10, 8.5), 2, 2);
        p.drawLine(QPointF(7, 1), QPointF(7, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(5, 8), 1.1, 1.1);
        p.drawEllipse(QPointF(9, 8), 1.1, 1.1);
    } else if (caption == QLatin1String("HELP_HELP")) {
        p.drawEllipse(QPointF(7, 7), 6, 6);
        QPainterPath q;
        q.moveTo(5, 5.5);
        q.cubicTo(5, 3, 9, 3, 9, 5.5);
        q.cubicTo(9, 7, 7, 7, 7, 8.6);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(7, 10.6), 0.9, 0.9);
    } else if (caption == QLatin1String("HELP_SUPPORT")) {
        // A globe: the maker's site.
        p.drawEllipse(QPointF(7, 7), 6, 6);
        p.drawEllipse(QPointF(7, 7), 2.6, 6);
        p.drawLine(QPointF(1, 7), QPointF(13, 7));
    } else if (caption == QLatin1String("HELP_ABOUT")) {
        p.drawEllipse(QPointF(7, 7), 6, 6);
        p.drawLine(QPointF(7, 6.2), QPointF(7, 10.5));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(7, 3.9), 0.9, 0.9);
    }
    p.restore();
}

// An entry's face; `ticked` adds a tick at its right end (the mode the editor is in, a
// window that is shown).
void PaintEntry(QPainter& p, const CPopupMenu::CEntry& e, bool pressed, bool ticked)
{
    const QString caption = QString::fromLatin1(e.caption);
    const QRectF r(0, 0, e.width, CPopupMenu::kEntryHeight);
    p.fillRect(r, kCard);
    if (pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(kPressed);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    }
    const QColor ink = pressed ? kAccent.darker(125) : CDialogLook::Ink();
    PaintIcon(p, caption, QPointF(4, 4.5), ink);
    const QRectF textBox = r.adjusted(21, 0, ticked ? -18 : -2, 0);
    const QString label = QString::fromLatin1(e.label);
    // The label shrinks until it fits its entry.
    QFont f = CDialogLook::Face(12);
    while (f.pixelSize() > 8 && QFontMetricsF(f).horizontalAdvance(label) > textBox.width())
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, label);
    if (ticked) {
        p.setPen(IconPen(QColor(0x22, 0xA5, 0x5B), 1.8));
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(e.width - 17, 11.5);
        tick.lineTo(e.width - 13.5, 15);
        tick.lineTo(e.width - 7, 8);
        p.drawPath(tick);
    }
}

void RegisterPictures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogArt& art = CDialogArt::Instance();
    for (auto kind :
         {CPopupMenu::Kind::File, CPopupMenu::Kind::Rs232, CPopupMenu::Kind::Mode, CPopupMenu::Kind::Help}) {
        for (const CPopupMenu::CEntry& e : CPopupMenu::Entries(kind)) {
            const QString caption = QString::fromLatin1(e.caption);
            const QSize size(e.width, CPopupMenu::kEntryHeight);
            // The editor is always in the programming mode: a tick says so.
            const bool always = caption == QLatin1String("MODE_TOVIK");
            art.Register(caption + QLatin1Char('U'), size,
                         [e, always](QPainter& p) { PaintEntry(p, e, false, always); });
            art.Register(caption + QLatin1Char('D'), size,
                         [e, always](QPainter& p) { PaintEntry(p, e, true, always); });
            const QString tickedCaption = caption + QLatin1String(CPopupMenu::kTickedSuffix);
            art.Register(tickedCaption + QLatin1Char('U'), size,
                         [e](QPainter& p) { PaintEntry(p, e, false, true); });
            art.Register(tickedCaption + QLatin1Char('D'), size,
                         [e](QPainter& p) { PaintEntry(p, e, true, true); });
        }
    }
}

} // namespace

const std::vector<CPopupMenu::CEntry>& CPopupMenu::Entries(Kind kind)
{
    switch (kind) {
    case Kind::File: return kFile;
    case Kind::Rs232: return kRs232;
    case Kind::Mode: return kMode;
    case Kind::Help: break;
    }
    return kHelp;
}

QSize CPopupMenu::FullSize(Kind kind)
{
    const auto& entries = Entries(kind);
    int width = 0;
    for (const CEntry& e : entries)
        width = std::max(width, e.width);
    const int n = static_cast<int>(entries.size());
    return {width + 2 * kMargin, n * kEntryHeight + (n - 1) * kGap + 2 * kMargin};
}

CPopupMenu::CPopupMenu(Kind kind, const QRect& wordScreenRect, const QString& systemFamily, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint),
      m_kind(kind),
      m_origin(wordScreenRect.left(), wordScreenRect.top() + kDropBelowWordTop),
      m_full(FullSize(kind)),
      m_step(GrowthStep(systemFamily))
{
    RegisterPictures();
    setObjectName(QStringLiteral("popup"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    int y = kMargin;
    for (const CEntry& e : Entries(kind)) {
        auto* button = new CSkinButton(QString::fromLatin1(e.caption), this);
        button->setProperty("controlId", e.id);
        button->setAutoDefault(false);
        button->move(kMargin, y);
        connect(button, &QPushButton::clicked, this, [this, result = e.result] { Choose(result); });
        m_buttons.push_back(button);
        y += kEntryHeight + kGap;
    }
    // Shrunk to nothing until the first tick shows it; the timer grows it.
    setGeometry(QRect(m_origin, QSize(m_full.width(), 1)));
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &CPopupMenu::Tick);
    m_result = 0;
    m_timer.start();
    if (parent != nullptr) {
        m_watchedWindow = parent->window();
        m_watchedWindow->installEventFilter(this);
    }
}

CPopupMenu::~CPopupMenu()
{
    if (m_watchedWindow != nullptr)
        m_watchedWindow->removeEventFilter(this);
}

CSkinButton* CPopupMenu::Button(int result) const
{
    const auto& entries = Entries(m_kind);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].result == result)
            return m_buttons[i];
    return nullptr;
}

void CPopupMenu::SetTicked(int result, bool ticked)
{
    CSkinButton* button = Button(result);
    if (button == nullptr)
        return;
    const auto& entries = Entries(m_kind);
    for (const CEntry& e : entries)
        if (e.result == result)
            button->SetCaption(QString::fromLatin1(e.caption) +
                               (ticked ? QLatin1String(kTickedSuffix) : QLatin1String()));
    button->setCheckable(true);
    button->setChecked(ticked);
}

int CPopupMenu::Run()
{
    exec();
    return m_result;
}

void CPopupMenu::Tick()
{
    m_counter += m_step;
    const int height = m_kind == Kind::File ? std::min(m_counter, m_full.height()) : m_full.height();
    setGeometry(QRect(m_origin, QSize(m_full.width(), std::max(1, height))));
    if (m_counter > m_full.height()) {
        m_timer.stop();
        m_grown = true;
    }
}

void CPopupMenu::Choose(int result)
{
    m_result = result;
    accept();
}

void CPopupMenu::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (m_grown && event->pos() != m_origin)
        reject();
}

bool CPopupMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The main window moved or changed its size: the word is elsewhere now.
    if (watched == m_watchedWindow && m_grown && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        reject();
    return QDialog::eventFilter(watched, event);
}

void CPopupMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, m_full.width(), m_full.height());
    p.fillRect(rect(), kCard);
    p.setPen(QPen(kEdge, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    // A thin accent line along the top ties the card to the word above it.
    p.fillRect(QRectF(1, 1, r.width() - 2, 2), kAccent);
}

} // namespace tovik
