#include "messagedialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>

#include "dialoglook.h"
#include "messagebox.h"
#include "skinbutton.h"

namespace tovik {

namespace {

constexpr int kMargin = 18; // panel edge to text and buttons
constexpr int kSign = 34; // the round sign left of the text
constexpr int kTextLeft = 5 + kMargin + kSign + 14;
constexpr int kButtonGap = 10;
// No picture: the card is painted at the size the text needs.
constexpr int kNoBackground = 0;

// The sign's colour and mark for each kind of message.
QColor SignColour(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information: return QColor(0x3B, 0x82, 0xF6);
    case QMessageBox::Critical: return QColor(0xE5, 0x48, 0x4D);
    case QMessageBox::Question: return QColor(0x22, 0xA5, 0x5B);
    default: return QColor(0xF5, 0x9E, 0x0B);
    }
}

QString SignMark(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information: return QStringLiteral("i");
    case QMessageBox::Question: return QStringLiteral("?");
    default: return QStringLiteral("!");
    }
}

} // namespace

CMessageDialog::CMessageDialog(QWidget* parent, const QString& text, bool question, QMessageBox::Icon icon,
                               bool later, const QStringList& faces)
    : CSkinDialog(kNoBackground, parent), m_icon(icon)
{
    setWindowTitle(CMessageBox::Caption());

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(CDialogLook::Face(15));
    // Lines end in CR LF in some texts; a long path may break after any of its slashes.
    m_plain = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setText(QString(m_plain).replace(QLatin1Char('/'), QStringLiteral("/\u200B")));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, CDialogLook::Ink());
    m_text->setPalette(pal);

    m_yes = AddButton(faces.value(0, question ? QStringLiteral("YES") : QStringLiteral("OK")), {});
    if (question)
        m_no = AddButton(faces.value(1, QStringLiteral("NO")), {});
    if (question && later)
        m_later = AddButton(faces.value(2, QStringLiteral("LATER")), {});
    // Enter says Yes (or OK); Escape says No.
    m_yes->setDefault(true);
    m_yes->setFocus();
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    // With Later offered, No is an answer of its own and Escape (reject) is Later.
    if (m_later) {
        connect(m_no, &QPushButton::clicked, this, [this] { done(kNo); });
        connect(m_later, &QPushButton::clicked, this, &QDialog::reject);
    } else if (m_no) {
        connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    }

    // As wide as the longest line wants, within bounds; as high as the wrapped text needs.
    int buttons = m_yes->width();
    for (CSkinButton* b : {m_no, m_later})
        if (b)
            buttons += kButtonGap + b->width();
    const QFontMetrics fm(m_text->font());
    int widest = 0;
    for (const QString& line : m_plain.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line.trimmed()));
    const int width = std::clamp(kTextLeft + widest + kMargin + 5 + 2,
                                 std::max(kMinWidth, buttons + 2 * kMargin + 10), kMaxWidth);
    const int textWidth = width - kTextLeft - kMargin - 5;
    const int textHeight = std::max(kSign, m_text->heightForWidth(textWidth));
    const int textTop = CDialogLook::kHeader + kMargin;
    m_text->setGeometry(kTextLeft, textTop, textWidth, textHeight);
    const int buttonTop = textTop + textHeight + kMargin;
    const int height = buttonTop + m_yes->height() + kMargin - 4;
    int x = (width - buttons) / 2;
    for (CSkinButton* b : {m_yes, m_no, m_later})
        if (b) {
            b->move(x, buttonTop);
            x += b->width() + kButtonGap;
        }
    setFixedSize(width, height);
}

QString CMessageDialog::Text() const { return m_plain; }

void CMessageDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CDialogLook::PaintCard(p, size(), 0, CMessageBox::Caption());
    // The round sign beside the first line of the text.
    const QRectF sign(5 + kMargin, CDialogLook::kHeader + kMargin, kSign, kSign);
    const QColor colour = SignColour(m_icon);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(125));
    p.drawEllipse(sign.translated(0, 1.5));
    p.setBrush(colour);
    p.drawEllipse(sign);
    p.setPen(Qt::white);
    p.setFont(CDialogLook::Face(22));
    p.drawText(sign, Qt::AlignCenter, SignMark(m_icon));
}

} // namespace tovik
