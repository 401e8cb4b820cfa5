#pragma once
// CMainFrame: the main window: title "Tovik3.0 - MURAVELO", never smaller than 1024 x 768,
// no menu bar, the canvas view as its only content (it owns the view as its child). It
// says when it moves (the view's controls change their screen places) and when it closes;
// the editor (CEditor) does the rest.

#include <QMainWindow>

namespace tovik {

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Tovik3.0 - MURAVELO";

    explicit CMainFrame(QWidget* view, QWidget* parent = nullptr);

    // The window to the front, unminimised (a second start asked to see it).
    void Raise();

signals:
    void moved();
    // The window is closing: the editor's shutdown runs now, once.
    void closing();
    // The window has closed and its view shut down: the program ends.
    void closed();

protected:
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_closing = false;
};

} // namespace tovik
