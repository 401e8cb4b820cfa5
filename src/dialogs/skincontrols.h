#pragma once
// The controls the property dialogs place over their pictures, drawn in the dialogs' look:
// CSkinCombo, a drop-down list (a rounded white box with a chevron in the family colour);
// CSkinCheck, a check box with a rounded box that fills with the family colour and a white
// tick; CPictureControl, a picture from the dialog art that can stand for a switch or a
// cycling selector and report a press. Each takes the palette page whose colours it wears.

#include <QCheckBox>
#include <QComboBox>
#include <QStringList>
#include <QValidator>
#include <QWidget>

#include "dialoglook.h"

namespace tovik {

class CSkinCombo : public QComboBox {
    Q_OBJECT
public:
    CSkinCombo(int page, QWidget* parent);
    // A list of fixed entries at a place.
    CSkinCombo(int page, const QStringList& entries, const QRect& at, QWidget* parent);

    // "Port 1" to "Port n".
    static QStringList PortEntries(int count);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CDialogLook::Colours m_colours;
};

class CSkinCheck : public QCheckBox {
    Q_OBJECT
public:
    CSkinCheck(int page, const QString& text, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;

private:
    CDialogLook::Colours m_colours;
};

// Letters arrive in upper case, whether typed or pasted (for the name boxes).
class CUpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class CPictureControl : public QWidget {
    Q_OBJECT
public:
    // `notify`: a press reports `pressed` and the pointer shows a hand over it.
    CPictureControl(int picture, QPoint at, bool notify, QWidget* parent);

    // The picture shown (its number in the dialog art); the control takes its size.
    void SetPicture(int picture);
    int Picture() const { return m_picture; }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int m_picture;
    bool m_notify;
};

} // namespace tovik
