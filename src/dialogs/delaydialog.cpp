#include "delaydialog.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "core/chipkind.h"
#include "core/delaychip.h"
#include "core/randchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "numberbox.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 3;
constexpr QSize kSize(240, 191);
constexpr double kMaxSeconds = 25.0;

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("Delay Setting"), Kind::Delay);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    CDialogLook::PaintGroup(p, QRectF(14, 50, 212, 82), c);
    CDialogLook::PaintLabel(p, QRectF(14, 53, 212, 18), QStringLiteral("Second"), 12, c.deep,
                            Qt::AlignCenter);
    CDialogLook::PaintLabel(p, QRectF(14, 108, 212, 18), QStringLiteral("(0.1 Sec ~ 25 Sec)"), 11,
                            CDialogLook::Muted(), Qt::AlignCenter, false);
}

} // namespace

void CDelayDialog::RegisterPictures()
{
    CDialogArt::Instance().Register(DialogBmp::Delay, kSize, PaintBackground);
}

CDelayDialog::CDelayDialog(QWidget* parent) : CPropertyDialog(DialogBmp::Delay, kPage, parent)
{
    m_minus = new CPictureControl(DialogBmp::Tinted(DialogBmp::Minus, kPage), QPoint(32, 77), false, this);
    m_plus = new CPictureControl(DialogBmp::Tinted(DialogBmp::Plus, kPage), QPoint(184, 77), false, this);
    // The dialog tests presses on these pictures itself.
    for (CPictureControl* c : {m_minus, m_plus})
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box = new QLineEdit(this);
    m_box->setGeometry(64, 74, 112, 30);
    m_box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_box->setFont(CDialogLook::Face(14));
    m_box->setStyleSheet(CNumberBox::StyleSheet(kPage));
    connect(m_box, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_seconds = LeadingNumber(text); });
    m_box->setFocus();

    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(kStepDelay);
    m_repeatTimer.setInterval(kStepDelay);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] { m_repeatTimer.start(); });
    connect(&m_repeatTimer, &QTimer::timeout, this, [this] { Step(m_repeatStep); });
    setMouseTracking(true);
}

double CDelayDialog::LeadingNumber(const QString& text)
{
    // Sign, digits, one decimal point, digits; what follows is ignored.
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    const int start = i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double value = t.mid(start, i - start).toDouble(&ok);
    if (!ok)
        return 0;
    return negative ? -value : value;
}

void CDelayDialog::SetTenths(int tenths)
{
    m_tenths = tenths;
    m_seconds = tenths * 0.1;
    Show();
    m_box->selectAll();
}

void CDelayDialog::Load(const CChip& chip)
{
    SetTenths(chip.m_kind == Kind::Rand ? static_cast<const CRandChip&>(chip).m_time
                                        : static_cast<const CDelayChip&>(chip).m_tenths);
}

void CDelayDialog::Store(CChip& chip) const
{
    const auto tenths = static_cast<uint8_t>(m_tenths);
    if (chip.m_kind == Kind::Rand)
        static_cast<CRandChip&>(chip).m_time = tenths;
    else
        static_cast<CDelayChip&>(chip).m_tenths = tenths;
}

void CDelayDialog::Show() { m_box->setText(QString::asprintf("%.1f", m_seconds)); }

void CDelayDialog::Step(double by)
{
    if ((by > 0 && m_seconds >= kMaxSeconds) || (by < 0 && m_seconds <= 0))
        return;
    m_seconds = qBound(0.0, m_seconds + by, kMaxSeconds);
    Show();
}

void CDelayDialog::StopRepeat()
{
    m_holdTimer.stop();
    m_repeatTimer.stop();
}

void CDelayDialog::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = e->position().toPoint();
    for (const auto& [picture, sign] : {std::pair{m_plus, 1.0}, std::pair{m_minus, -1.0}}) {
        if (!picture->geometry().contains(at))
            continue;
        Step(0.1 * sign);
        m_repeatStep = 0.5 * sign;
        m_repeatTimer.stop();
        m_holdTimer.start();
    }
}

void CDelayDialog::mouseReleaseEvent(QMouseEvent*) { StopRepeat(); }

void CDelayDialog::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    const bool over = m_plus->geometry().contains(at) || m_minus->geometry().contains(at);
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!over)
        StopRepeat();
}

void CDelayDialog::accept()
{
    m_seconds = LeadingNumber(m_box->text());
    if (!(m_seconds >= 0 && m_seconds <= kMaxSeconds))
        return; // stays open, without a message
    // Rounded to the nearest tenth (halves to even, as the text of the value would be).
    m_tenths = static_cast<int>(std::nearbyint(m_seconds * 10));
    CPropertyDialog::accept();
}

} // namespace tovik
