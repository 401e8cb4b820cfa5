#pragma once
// CPortList: the serial ports as the port dialog shows them. For ports 1..10 it gives the
// device the link's port map names, what stands behind it in the user's words (a USB
// adapter with its chip and USB id, a simulated robot, nothing; from CPortSurvey) and its
// stable names under /dev/serial, with the by-path name that keeps a port on its USB
// socket. It owns its view of the system (the real one, or a test's tree).

#include <QList>
#include <QObject>

#include "dialogs/comportdlg.h"
#include "link/connectiondoctor.h"

namespace tovik {

class CPortMap;

class CPortList : public QObject {
    Q_OBJECT
public:
    explicit CPortList(CSystemView system = CSystemView::Rooted(""), QObject* parent = nullptr);

    // Ports 1..10 (index n - 1) of `map`.
    QList<CPortEntry> Entries(const CPortMap& map) const;
    // One device (empty: the port stands for none).
    CPortEntry Entry(const std::string& device) const;

private:
    CSystemView m_system;
};

} // namespace tovik
