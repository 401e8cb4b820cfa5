#pragma once
// CPortList: the serial ports as the port dialog shows them, and word when they change.
// For ports 1..10 it gives the device the link's port map names, what stands behind it in
// the user's words (a USB adapter with its chip and USB id, a simulated robot, nothing;
// from CPortSurvey) and its stable names under /dev/serial, with the by-path name that
// keeps a port on its USB socket. It watches the folders where serial devices come and go
// (/dev, /dev/serial/by-id, /dev/serial/by-path and the folders of the devices the ports
// name) through the kernel's notices, nothing polled, and says `changed` once a burst of
// changes has settled. It owns its watcher and its view of the system (the real one, or a
// test's tree).

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QTimer>

#include "dialogs/comportdlg.h"
#include "link/connectiondoctor.h"

namespace tovik {

class CPortMap;

class CPortList : public QObject {
    Q_OBJECT
public:
    // A plugged adapter makes its node and its stable names within a few milliseconds;
    // they are told as one change after this quiet time.
    static constexpr int kSettleMs = 100;

    explicit CPortList(CSystemView system = CSystemView::Rooted(""), QObject* parent = nullptr);

    // Ports 1..10 (index n - 1) of `map`.
    QList<CPortEntry> Entries(const CPortMap& map) const;
    // One device (empty: the port stands for none).
    CPortEntry Entry(const std::string& device) const;

    // Watches the folders where the ports of `map` come and go (again after the settings
    // named other devices); `map` must outlive the watching.
    void Watch(const CPortMap& map);
    QStringList Watched() const { return m_watcher.directories(); }

signals:
    void changed();

private:
    // The folders to watch now: the serial folders appear with the first adapter.
    void Rewatch();

    CSystemView m_system;
    const CPortMap* m_map = nullptr;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

} // namespace tovik
