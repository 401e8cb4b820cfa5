#pragma once
// CPercentProgressCtrl: a progress bar that paints itself: the filled part in the bar
// colour, the rest in the background colour, and the percentage written across the middle
// in both colours (background colour over the filled part, bar colour over the empty part),
// so the text reads over either. The download progress dialog shows one; the firmware
// updater may show another.
//
// The position is set from the GUI thread (the progress dialog polls the link's counter).
// A new position repaints only when the filled width changes.

#include <QColor>
#include <QString>
#include <QWidget>

namespace tovik {

class CPercentProgressCtrl : public QWidget {
    Q_OBJECT
public:
    // The colour that means "the platform's own colour": highlight for the bar, button face
    // for the background.
    static constexpr QRgb kDefaultColour = 0xFF000000u;

    explicit CPercentProgressCtrl(QWidget* parent = nullptr);

    // The range's lower and upper end; returns the upper end. The packed form takes the
    // lower end in its low 16 bits and the upper end in its high 16 bits.
    int SetRange(int lower, int upper);
    int SetRangePacked(quint32 packed) { return SetRange(int(packed & 0xFFFF), int(packed >> 16)); }
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    // Stores the position; when the filled width changes, repaints at once. Returns the
    // previous position.
    int SetPos(int position);
    int GetPos() const { return m_position; }
    int BarWidth() const { return m_barWidth; }
    // The text shown now ("25%", or empty while the bar is at most one pixel wide).
    QString Text() const { return PercentText(m_barWidth, width()); }

    void SetBarColour(QRgb colour)
    {
        m_barColour = colour;
        update();
    }
    void SetBackgroundColour(QRgb colour)
    {
        m_backgroundColour = colour;
        update();
    }
    QColor BarColour() const;
    QColor BackgroundColour() const;
    // How many times the bar has painted itself (tests count repaints).
    int PaintCount() const { return m_paintCount; }

    // The pixel rules, callable without a widget.
    static int BarWidthFor(int lower, int upper, int position, int clientWidth);
    static QString PercentText(int barWidth, int clientWidth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_upper = 100;
    int m_lower = 0;
    int m_position = 0;
    int m_barWidth = -1;
    QRgb m_barColour = kDefaultColour;
    QRgb m_backgroundColour = kDefaultColour;
    int m_paintCount = 0;
};

} // namespace tovik
