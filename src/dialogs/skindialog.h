#pragma once
// CSkinDialog: the base of the picture-drawn dialogs: a borderless modal dialog exactly as
// large as its background picture, shown centred over its parent, with skinned buttons
// placed at pixel positions over the picture. Escape or Cancel closes it; there is no
// caption bar.

#include <QDialog>
#include <QPoint>

namespace tovik {

class CSkinButton;

class CSkinDialog : public QDialog {
    Q_OBJECT
public:
    CSkinDialog(int background, QWidget* parent);

    int Background() const { return m_background; }

protected:
    // A skinned button at `at`; OK (`accept`) or Cancel (`reject`) when asked to.
    CSkinButton* AddButton(const QString& caption, QPoint at);
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_background;
};

} // namespace tovik
