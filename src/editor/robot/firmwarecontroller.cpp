#include "firmwarecontroller.h"

#include "dialogs/messagebox.h"
#include "link/linkmessages.h"
#include "link/robotlink.h"
#include "osflash/dlgtab.h"

namespace tovik {

QString CFirmwareController::RunUpdater(QWidget* parent)
{
    if (m_link.IsDownloading())
        return {};
    if (!m_link.IsPortOpen())
        return QString::fromUtf8(LinkMsg::PortUnavailable);

    Dlg_Tab dialog(parent);
    m_firmwareDialog = &dialog;
    m_firmwareMode = true;
    dialog.Set_Parent([this](unsigned char byte) { m_link.OnWriteByte(byte); });
    // The editor's message boxes, so scripted runs answer the wizard's messages too.
    dialog.SetMessageHandler([](QWidget* over, const QString& text) { CMessageBox::Tell(over, text); });
    m_link.SetFirmwareReceiver(
        [&dialog](int count, const unsigned char* bytes) { dialog.ReceiveData(count, bytes); });
    dialog.exec();
    // Waits for a chunk being handed over on the reader thread; none follows.
    m_link.SetFirmwareReceiver({});
    m_firmwareMode = false;
    m_firmwareDialog = nullptr;
    return {};
}

} // namespace tovik
