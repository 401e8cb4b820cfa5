#include "numberbox.h"

#include <QRegularExpressionValidator>

#include <climits>

#include "core/messages.h"
#include "dialoglook.h"
#include "messagebox.h"

namespace tovik {

CNumberBox::CNumberBox(int page, const QRect& at, Qt::Alignment align, Keys keys, QWidget* parent)
    : QLineEdit(parent)
{
    setGeometry(at);
    setAlignment(align | Qt::AlignVCenter);
    setFont(CDialogLook::Face(13));
    setStyleSheet(StyleSheet(page));
    if (keys == Keys::DigitsOnly)
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

std::optional<long long> CNumberBox::Parse(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    if (i == t.size())
        return std::nullopt;
    for (int j = i; j < t.size(); ++j)
        if (t[j] < QLatin1Char('0') || t[j] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const long long value = t.toLongLong(&ok);
    if (!ok) // more digits than any number a box takes: far outside every range
        return t[0] == QLatin1Char('-') ? LLONG_MIN : LLONG_MAX;
    return value;
}

QString CNumberBox::Check(const QString& text, int min, int max)
{
    std::optional<long long> value = Parse(text);
    if (!value)
        return QString::fromLatin1(Msg::EnterInteger);
    if (*value < min || *value > max)
        return QString::asprintf(Msg::EnterIntegerBetween, min, max);
    return {};
}

std::optional<int> CNumberBox::Read()
{
    const QString message = Check(text(), m_min, m_max);
    if (!message.isEmpty()) {
        CMessageBox::Tell(window(), message, QMessageBox::Information);
        setFocus();
        selectAll();
        return std::nullopt;
    }
    return static_cast<int>(*Parse(text()));
}

QString CNumberBox::StyleSheet(int page)
{
    const CDialogLook::Colours c = CDialogLook::Family(page);
    return QStringLiteral(
               "QLineEdit { background: white; color: %1; border: 2px solid %2; border-radius: 8px;"
               " padding: 0 6px; selection-background-color: %2; }"
               "QLineEdit:focus { border-color: %3; }"
               "QLineEdit:disabled { background: #EEF1F5; color: #9AA6B8; border-color: #C3CDDB; }")
        .arg(CDialogLook::Ink().name(), c.base.name(), c.deep.name());
}

} // namespace tovik
