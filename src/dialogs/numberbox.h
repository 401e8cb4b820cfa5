#pragma once
// CNumberBox: a one-line box for a whole number, in the dialogs' look, read the way a
// dialog reads its number boxes on OK: a text that is no whole number ("", "12a", "1 2")
// is refused with "Please enter an integer.", a number outside the box's range with
// "Please enter an integer between MIN and MAX."; the message is shown, the box gets the
// focus with its text selected, and the caller keeps the dialog open. A box may take
// digits only (for counts and positions, which are never negative).

#include <QLineEdit>

#include <optional>

namespace tovik {

class CNumberBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Keys { Any, DigitsOnly };

    CNumberBox(int page, const QRect& at, Qt::Alignment align, Keys keys, QWidget* parent);

    void SetRange(int min, int max)
    {
        m_min = min;
        m_max = max;
    }
    int Min() const { return m_min; }
    int Max() const { return m_max; }

    void SetValue(int value) { setText(QString::number(value)); }
    // The value when it is a whole number inside the range; otherwise the message is shown
    // (through CMessageBox), the box is focused and nothing is returned.
    std::optional<int> Read();

    // A whole number with an optional sign and spaces around it; nothing for any other text.
    // Numbers too long for 64 bits come back as the largest (or smallest) value.
    static std::optional<long long> Parse(const QString& text);
    // The message Read() would show for this text and range; empty when it is accepted.
    static QString Check(const QString& text, int min, int max);

    // The style sheet of the boxes in the colours of a palette page.
    static QString StyleSheet(int page);

private:
    int m_min = -2147483647 - 1;
    int m_max = 2147483647;
};

} // namespace tovik
