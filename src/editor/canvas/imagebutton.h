#pragma once
// CImageButton: a push button whose face is a picture of the registry: the up picture, the
// pressed picture (0: the up one) and the disabled picture (0: the up one in a 50 %
// checkerboard with the button face colour). With m_stretch the picture covers the whole
// button; otherwise it sits unscaled inside a small frame, one pixel further right and
// down while pressed. The top bar of the canvas view is made of these.

#include <QAbstractButton>
#include <QColor>

namespace tovik {

class CImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CImageButton(QWidget* parent = nullptr);

    int m_stretch = 0;
    int m_upBitmap = 0;
    int m_downBitmap = 0;
    int m_disabledBitmap = 0;
    // When valid, a disabled button is dimmed toward this colour (the ground it stands on),
    // so it plainly cannot be pressed.
    QColor m_dimColour;
    // What the dimming lays over the picture of a disabled button (none when enabled).
    QColor DimOverlay() const;

    // The picture the button shows in its present state, and whether it is hatched.
    int CurrentBitmap(bool* hatched = nullptr) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace tovik
