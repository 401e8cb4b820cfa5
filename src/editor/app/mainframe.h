#pragma once
// CMainFrame: the main window: title "Tovik3.0 - MURAVELO", never smaller than 1024 x 768,
// no menu bar, the canvas view as its only content. Moving it makes the view lay out its
// controls again (their screen places change); closing it runs the view's shutdown.

#include <QMainWindow>

namespace tovik {

class CVKEView;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tovik3.0 - MURAVELO";

    explicit CMainFrame(QWidget* parent = nullptr);

    CVKEView* View() const { return m_view; }
    // A second start handed over `path` (or only asked to be seen, when it is empty): the
    // window comes to the front, then the view opens the file.
    void OpenHanded(const QString& path);

signals:
    // The window has closed and its view shut down: the program ends.
    void closed();

protected:
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    CVKEView* m_view;
    bool m_closing = false;
};

} // namespace tovik
