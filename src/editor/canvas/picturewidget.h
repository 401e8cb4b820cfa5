#pragma once
// CPictureWidget: a child control that shows one picture of the registry stretched over
// itself (0: nothing, fully transparent) and reports a left click, like a static picture
// with the notify style. The link-status pictures and the popup words are made of these.

#include <QWidget>

namespace tovik {

class CPictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit CPictureWidget(int picture, QWidget* parent = nullptr);

    int Picture() const { return m_picture; }
    void SetPicture(int id);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_picture;
    bool m_pressed = false;
};

} // namespace tovik
