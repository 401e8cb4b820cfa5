#pragma once
// CProgressDlg: the small window that shows a download or a port search going on: two
// status lines over its picture, the percentage progress bar and Cancel. The editor
// makes one at start-up, hidden, and shows and hides it as the link reports.
//
// While shown, a 10 ms timer on the GUI thread copies the link's progress counter into the
// bar; the workers never touch the window. Cancel tells the owner which operation to end
// (mode 0: the download, 1: the port search; any other mode: nothing). The window stays on
// top, cannot be closed by Escape, Enter or the window manager: only Cancel or its owner
// ends it.

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;

namespace tovik {

class CPercentProgressCtrl;
class CSkinButton;

namespace DialogBmp {
constexpr int Progress = 192; // 280 x 180: a download
constexpr int ProgressSearch = 19201; // 280 x 180: a port search
} // namespace DialogBmp

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    enum Mode { ModeDownload = 0, ModeSearch = 1 };
    static constexpr int kPollMs = 10;

    explicit CProgressDlg(QWidget* parent = nullptr);

    // Shows it centred on the screen's work area and on top, or hides it and puts the bar
    // back to 0.
    void ShowProgress(bool visible);
    // Status line 1 or 2; other line numbers are ignored.
    void SetLine(int line, const QString& text);
    QString Line(int line) const;
    void SetMode(int mode)
    {
        m_mode = mode;
        update();
    }
    int GetMode() const { return m_mode; }
    // The bar's range is 0..maximum.
    void SetRange(int maximum);
    // Where the bar's position comes from while the window is shown.
    void SetCounter(std::function<int()> counter) { m_counter = std::move(counter); }

    CPercentProgressCtrl* Bar() const { return m_bar; }
    CSkinButton* CancelButton() const { return m_cancel; }
    bool Polling() const { return m_poll.isActive(); }

signals:
    // Cancel was pressed: mode 0 asks to end the download, mode 1 the port search.
    void cancelled(int mode);

public slots:
    void reject() override {} // Escape does not close it

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Poll();
    void OnCancel();

    int m_mode = ModeDownload;
    QLabel* m_lines[2] = {};
    CPercentProgressCtrl* m_bar = nullptr;
    CSkinButton* m_cancel = nullptr;
    QTimer m_poll;
    std::function<int()> m_counter;
};

} // namespace tovik
