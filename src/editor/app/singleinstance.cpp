#include "singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>

namespace tovik {

namespace {

constexpr char kOpen[] = "OPEN ";
constexpr char kRaise[] = "RAISE";
constexpr char kAnswer[] = "OK\n";
// A path of a file a pupil opens is far shorter; a longer line is no hand-over.
constexpr qint64 kLongestLine = 8192;
// The pause between a second start's tries to connect.
constexpr unsigned long kRetryMs = 100;

QString RuntimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

} // namespace

CSingleInstance::CSingleInstance() = default;
CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::LockPath() { return RuntimeFolder() + QStringLiteral("/tovik-vke.lock"); }

QString CSingleInstance::SocketPath() { return RuntimeFolder() + QStringLiteral("/tovik-vke.socket"); }

bool CSingleInstance::TryAcquire()
{
    m_lock = std::make_unique<QLockFile>(LockPath());
    // A held lock is never stale by age: the editor may run for days.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_socketPath = SocketPath();
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] { OnConnection(); });
    // The editor runs all the same when it cannot listen; the watch tries again.
    Listen();
    m_watch = new QTimer(this);
    connect(m_watch, &QTimer::timeout, this, [this] { Watch(); });
    m_watch->start(kWatchMs);
    return true;
}

bool CSingleInstance::Listen()
{
    m_server->close();
    m_socketDevice = m_socketInode = 0;
    // Whoever holds the lock owns the socket path: what lies there (one left by a crashed
    // editor, or anything else) goes.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        return false;
    struct stat st {};
    if (::lstat(QFile::encodeName(m_socketPath).constData(), &st) == 0) {
        m_socketDevice = st.st_dev;
        m_socketInode = st.st_ino;
    }
    return true;
}

void CSingleInstance::Watch()
{
    // The server stops for good when accepting fails (it then removes its file too), and a
    // cleaner of the runtime folder may take the file away: second starts would find nobody.
    struct stat st {};
    const bool ours = m_server->isListening() &&
        ::lstat(QFile::encodeName(m_socketPath).constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_dev == m_socketDevice && st.st_ino == m_socketInode;
    if (!ours)
        Listen();
}

void CSingleInstance::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The oldest goes: a second start that has just come gets its answer.
        while (m_clients.size() >= size_t(kMaxClients))
            Drop(m_clients.front());
        m_clients.push_back(socket);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, this, [this, socket] { Drop(socket); });
        idle->start(kIdleMs);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
    }
}

void CSingleInstance::Drop(QLocalSocket* socket)
{
    const auto it = std::find(m_clients.begin(), m_clients.end(), socket);
    if (it == m_clients.end())
        return; // dropped already
    m_clients.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void CSingleInstance::Answer(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestLine)
            Drop(socket);
        return;
    }
    const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
    socket->write(kAnswer);
    socket->flush();
    // The answer is on its way; the connection no longer counts against the others.
    const auto it = std::find(m_clients.begin(), m_clients.end(), socket);
    if (it != m_clients.end())
        m_clients.erase(it);
    socket->disconnect(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
    // What it asks may take long (the save question waits for the user): the second start
    // has its answer before.
    if (line.startsWith(QLatin1String(kOpen)))
        emit handed(line.mid(int(sizeof kOpen) - 1));
    else if (line == QLatin1String(kRaise))
        emit handed(QString());
}

bool CSingleInstance::HandOver(const QString& file)
{
    QLocalSocket socket;
    // The running editor puts a socket that went back within kWatchMs: until then, and while
    // it is busy accepting others, it is tried again.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(int(std::max<qint64>(1, kHandOverMs - waited.elapsed()))))
            break;
        socket.abort();
        if (waited.elapsed() >= kHandOverMs)
            return false;
        QThread::msleep(kRetryMs);
    }
    // The running editor has another working folder: the path goes whole.
    const QByteArray line = file.isEmpty()
        ? QByteArray(kRaise) + '\n'
        : QByteArray(kOpen) + QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    socket.write(line);
    if (!socket.waitForBytesWritten(kHandOverMs))
        return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && socket.waitForReadyRead(kHandOverMs))
        answer += socket.readAll();
    return answer == kAnswer;
}

} // namespace tovik
