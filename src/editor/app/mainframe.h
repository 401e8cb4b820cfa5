#pragma once
// CMainFrame: the main window: its title names the project and marks unsaved work
// ("MYBOT – Tovik"), no menu bar, the canvas view as its only content (it owns the view as
// its child). It is small enough for an 800 x 600 screen (the view scales its design down
// to fit). It says when it moves (the view's controls change their screen places) and
// when it closes; the editor (CEditor) does the rest.

#include <QMainWindow>

namespace tovik {

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Room for the window and its frame on an 800 x 600 screen with a desktop panel.
    static constexpr int kMinWidth = 640, kMinHeight = 480;

    explicit CMainFrame(QWidget* view, QWidget* parent = nullptr);

    // The title for the project `name` (empty: a program never saved); the desktop shows
    // the mark of unsaved work where "[*]" stands.
    static QString Title(const QString& name);
    void ShowProject(const QString& name, bool modified);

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
