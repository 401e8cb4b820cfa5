#pragma once
// CSingleInstance: one editor per user. A lock file in the user's runtime folder is held
// for the whole run; a lock left behind by a crashed editor is recognised (its process is
// gone) and taken over. Beside the lock the running editor listens on a local socket: a
// second start (`tovik FILE.rpj`, or `tovik` alone) hands its file over, the running
// editor says `handed` (an empty path when there is no file) and answers, and the second
// start leaves without a window. The socket is this object's; the lock too.
//
// The line on the socket: "OPEN <absolute path>\n" or "RAISE\n"; the answer "OK\n".

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace tovik {

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a second start waits for the running editor to take its file.
    static constexpr int kHandOverMs = 5000;

    CSingleInstance();
    ~CSingleInstance() override;

    // True when this process now holds the lock; it then listens on the socket too.
    bool TryAcquire();
    // The second start's side: hands `file` (a path as given, or empty) to the running
    // editor and waits for its answer. True when the editor took it.
    static bool HandOver(const QString& file);

    static QString LockPath();
    static QString SocketPath();

signals:
    // A second start handed over `path` (absolute), or only asked to be seen (empty).
    void handed(const QString& path);

private:
    void OnConnection();

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace tovik
