#include "mainframe.h"

#include <QCloseEvent>

namespace tovik {

CMainFrame::CMainFrame(QWidget* view, QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(Title({}));
    setCentralWidget(view);
    setMinimumSize(kMinWidth, kMinHeight);
}

QString CMainFrame::Title(const QString& name)
{
    const QString project = name.isEmpty() ? tr("New program") : name;
    return tr("%1[*] – Tovik").arg(project);
}

void CMainFrame::ShowProject(const QString& name, bool modified)
{
    setWindowTitle(Title(name));
    setWindowModified(modified);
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
