/*
 * Builds the port dialog's entries and watches the folders where serial devices appear. Entry asks
 * CPortSurvey, over the stored system view, what stands behind one device, and turns the answer
 * into translated text plus the device's stable names. Entries does this for each port of a map.
 * Watch keeps the map and calls Rewatch, which adds only folders that exist and are not yet
 * watched. Every folder notice restarts the single-shot settle timer, so a burst of notices ends
 * in one Rewatch and one `changed`. That Rewatch also picks up folders such as /dev/serial that
 * exist only once an adapter is plugged in.
 */
#include "portlist.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "link/portmap.h"
#include "link/portsurvey.h"

namespace tovik {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("tovik::CPortList", text); }

QStringList Names(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list.append(QString::fromStdString(name));
    return list;
}

} // namespace

CPortList::CPortList(CSystemView system, QObject* parent) : QObject(parent), m_system(std::move(system))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    connect(&m_settle, &QTimer::timeout, this, [this] {
        Rewatch();
        emit changed();
    });
}

CPortEntry CPortList::Entry(const std::string& device) const
{
    const CPortFacts facts = CPortSurvey(m_system).Describe(device);
    CPortEntry entry;
    entry.device = QString::fromStdString(device);
    switch (facts.kind) {
    case PortKind::UsbAdapter:
        entry.behind = Tr("USB adapter %1 (%2)")
                           .arg(QString::fromStdString(facts.chip), QString::fromStdString(facts.usbId));
        break;
    case PortKind::PseudoTerminal: entry.behind = Tr("A simulated robot on a pseudo-terminal"); break;
    case PortKind::SerialPort: entry.behind = Tr("A serial port of the computer"); break;
    case PortKind::Nothing:
        // An empty device means the port names none; a named device that is absent gets its own
        // wording.
        entry.behind = device.empty() ? Tr("No device") : Tr("Nothing is plugged in there");
        break;
    }
    // The by-id names come before the by-path names; byPath keeps only the first by-path name.
    entry.stableNames = Names(facts.byId) + Names(facts.byPath);
    if (!facts.byPath.empty())
        entry.byPath = QString::fromStdString(facts.byPath.front());
    return entry;
}

QList<CPortEntry> CPortList::Entries(const CPortMap& map) const
{
    QList<CPortEntry> entries;
    for (int port = 1; port <= CComPortDlg::kPorts; ++port)
        entries.append(Entry(map.DeviceOf(port)));
    return entries;
}

void CPortList::Watch(const CPortMap& map)
{
    m_map = &map;
    Rewatch();
}

void CPortList::Rewatch()
{
    if (m_map == nullptr)
        return;
    const QString root = QString::fromStdString(m_system.root);
    QStringList folders{root + QStringLiteral("/dev"), root + QStringLiteral("/dev/serial"),
                        root + QStringLiteral("/dev/serial/by-id"),
                        root + QStringLiteral("/dev/serial/by-path")};
    // A device named in the settings (the simulator's link, a stable name) comes and goes
    // in its own folder.
    for (int port = 1; port <= CComPortDlg::kPorts; ++port) {
        const QString device = QString::fromStdString(m_map->DeviceOf(port));
        if (!device.isEmpty())
            folders.append(QFileInfo(device).absolutePath());
    }
    folders.removeDuplicates();
    // Folders that do not exist yet, or are watched already, are dropped, so addPaths gets only
    // new folders that exist.
    QStringList missing;
    for (const QString& folder : folders)
        if (!QFileInfo(folder).isDir() || m_watcher.directories().contains(folder))
            missing.append(folder);
    for (const QString& folder : missing)
        folders.removeAll(folder);
    if (!folders.isEmpty())
        m_watcher.addPaths(folders);
}

} // namespace tovik
