#include "mainframe.h"

#include <QCloseEvent>

namespace tovik {

CMainFrame::CMainFrame(QWidget* view, QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setCentralWidget(view);
    setMinimumSize(1024, 768);
}

void CMainFrame::Raise()
{
    // Seen first, so the save question comes over a window the user sees.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void CMainFrame::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    emit moved();
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    if (!m_closing) {
        m_closing = true;
        emit closing();
    }
    e->accept();
    emit closed();
}

} // namespace tovik
