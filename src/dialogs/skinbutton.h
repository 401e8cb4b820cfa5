#pragma once
// CSkinButton: a push button whose faces are pictures named after its caption: caption +
// "U" when up, caption + "D" while pressed (matched without regard to case). It takes the
// size of its up picture. A focused or disabled button shows its up face; a missing picture
// leaves an empty button. It stays a QPushButton, so OK can be the dialog's default button.

#include <QPushButton>
#include <QString>

namespace tovik {

class CSkinButton : public QPushButton {
    Q_OBJECT
public:
    CSkinButton(const QString& caption, QWidget* parent);

    QString Caption() const { return m_caption; }
    // Other faces of the same size (a ticked menu entry).
    void SetCaption(const QString& caption);
    // The picture the button shows now.
    QString FaceName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

} // namespace tovik
