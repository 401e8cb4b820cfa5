#include "mainframe.h"

#include <QCloseEvent>

#include "dialogs/propertydialogs.h"
#include "editor/canvas/vkeview.h"

namespace tovik {

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    m_view = new CVKEView(this);
    setCentralWidget(m_view);
    setMinimumSize(1024, 768);
    m_view->FilterKeysOf(this);
    connect(m_view, &CVKEView::closeRequested, this, [this] { close(); });
    // A click on a chip's property box opens the chip's dialog over this window.
    m_view->SetPropertyEditor([this](CChip& chip) { CPropertyDialogs::Edit(chip, m_view->Program(), this); });
}

void CMainFrame::OpenHanded(const QString& path)
{
    // Seen first, so the save question comes over a window the user sees.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (!path.isEmpty())
        m_view->OpenHandedFile(path);
}

void CMainFrame::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (m_view->Initialised())
        m_view->RecomputeLayout();
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    if (!m_closing) {
        m_closing = true;
        m_view->Shutdown();
    }
    e->accept();
    emit closed();
}

} // namespace tovik
