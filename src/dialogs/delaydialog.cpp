#include "delaydialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

#include "core/chipkind.h"
#include "core/delaychip.h"
#include "core/randchip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "numberbox.h"
#include "skincontrols.h"
#include "stepbuttons.h"

namespace tovik {

namespace {

constexpr int kPage = 3;
constexpr QSize kSize(240, 191);
constexpr double kMinSeconds = LimitsOf(ChipKind::Delay).min / 10.0;
constexpr double kMaxSeconds = LimitsOf(ChipKind::Delay).max / 10.0;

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
    m_steps = new CStepButtons(this, kPage, QPoint(32, 77), QPoint(184, 77));
    m_steps->Minus()->setToolTip(tr("A tenth of a second less (hold for more)"));
    m_steps->Plus()->setToolTip(tr("A tenth of a second more (hold for more)"));
    connect(m_steps, &CStepButtons::Stepped, this, [this](int units) { Step(units * 0.1); });
    m_box = new QLineEdit(this);
    m_box->setGeometry(64, 74, 112, 30);
    m_box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_box->setFont(CDialogLook::Face(14));
    m_box->setStyleSheet(CNumberBox::StyleSheet(kPage));
    m_box->setFocus();
    // Over the muted hint line, which says the same more quietly.
    m_range = new QLabel(tr("From %1 to %2 seconds").arg(kMinSeconds).arg(kMaxSeconds), this);
    m_range->setGeometry(34, 106, 172, 22);
    m_range->setAlignment(Qt::AlignCenter);
    m_range->setFont(CDialogLook::Face(12));
    m_range->setStyleSheet(QStringLiteral("QLabel { background: white; color: #C62828;"
                                          " border: 1px solid #C62828; border-radius: 7px; }"));
    m_range->hide();
    connect(m_box, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_seconds = LeadingNumber(text);
        m_range->setVisible(m_refused && !InRange(m_seconds));
    });
}

CPictureControl* CDelayDialog::PlusPicture() const { return m_steps->Plus(); }
CPictureControl* CDelayDialog::MinusPicture() const { return m_steps->Minus(); }

bool CDelayDialog::InRange(double seconds) { return seconds >= kMinSeconds && seconds <= kMaxSeconds; }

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
    if ((by > 0 && m_seconds >= kMaxSeconds) || (by < 0 && m_seconds <= kMinSeconds))
        return;
    m_seconds = qBound(kMinSeconds, m_seconds + by, kMaxSeconds);
    Show();
}

void CDelayDialog::accept()
{
    m_seconds = LeadingNumber(m_box->text());
    if (!InRange(m_seconds)) {
        // Stays open without a message box; the range shows under the box.
        m_refused = true;
        m_range->show();
        m_box->setFocus();
        m_box->selectAll();
        return;
    }
    // Rounded to the nearest tenth (halves to even, as the text of the value would be).
    m_tenths = static_cast<int>(std::nearbyint(m_seconds * 10));
    CPropertyDialog::accept();
}

} // namespace tovik
