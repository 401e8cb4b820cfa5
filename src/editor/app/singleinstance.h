#pragma once
// CSingleInstance: one editor per user. A lock file in the user's runtime folder is held
// for the whole run; a lock left behind by a crashed editor is recognised (its process is
// gone) and taken over. Beside the lock the running editor listens on a local socket: a
// second start (`tovik FILE.rpj`, or `tovik` alone) hands its file over, the running
// editor says `handed` (an empty path when there is no file) and answers, and the second
// start leaves without a window. The socket is this object's; the lock too.
//
// Whatever connects, the editor keeps at most kMaxClients connections (a new one pushes
// out the oldest, so the latest second start is answered) and closes one that has not sent
// its line within kIdleMs. While the editor runs the socket stays where second starts look
// for it: one that stopped listening, or whose file went or was replaced, is set up again.
//
// The line on the socket: "OPEN <absolute path>\n" or "RAISE\n"; the answer "OK\n".

#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QTimer;

namespace tovik {

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a second start waits for the running editor to take its file.
    static constexpr int kHandOverMs = 5000;
    // Connections kept at once, how long one may stay silent, how often the socket's file
    // is looked at.
    static constexpr int kMaxClients = 8;
    static constexpr int kIdleMs = 5000;
    static constexpr int kWatchMs = 2000;

    CSingleInstance();
    ~CSingleInstance() override;

    // True when this process now holds the lock; it then listens on the socket too.
    bool TryAcquire();
    // The second start's side: hands `file` (a path as given, or empty) to the running
    // editor and waits for its answer, trying to connect for up to kHandOverMs. True when
    // the editor took it.
    static bool HandOver(const QString& file);

    static QString LockPath();
    static QString SocketPath();

signals:
    // A second start handed over `path` (absolute), or only asked to be seen (empty).
    void handed(const QString& path);

private:
    void OnConnection();
    void Answer(QLocalSocket* socket);
    void Drop(QLocalSocket* socket);
    // Listens afresh on the socket path (whatever lies there goes); false when it cannot.
    bool Listen();
    // Listens afresh when the server stopped or its file is not the one it made.
    void Watch();

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    QString m_socketPath;
    std::deque<QLocalSocket*> m_clients; // oldest first; the server's children
    QTimer* m_watch = nullptr;
    // The file the server made, by device and inode.
    quint64 m_socketDevice = 0, m_socketInode = 0;
};

} // namespace tovik
