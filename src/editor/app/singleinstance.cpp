#include "singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace tovik {

namespace {

constexpr char kOpen[] = "OPEN ";
constexpr char kRaise[] = "RAISE";
constexpr char kAnswer[] = "OK\n";
// A path of a file a pupil opens is far shorter; a longer line is no hand-over.
constexpr qint64 kLongestLine = 8192;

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
    // Whoever holds the lock owns the socket: one left by a crashed editor goes.
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(SocketPath());
    if (m_server->listen(SocketPath()))
        connect(m_server.get(), &QLocalServer::newConnection, this, [this] { OnConnection(); });
    else
        m_server.reset(); // the editor runs all the same; a second start then finds nobody
    return true;
}

void CSingleInstance::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLongestLine)
                    socket->abort();
                return;
            }
            const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
            socket->write(kAnswer);
            socket->flush();
            socket->disconnectFromServer();
            // What it asks may take long (the save question waits for the user): the
            // second start has its answer before.
            if (line.startsWith(QLatin1String(kOpen)))
                emit handed(line.mid(int(sizeof kOpen) - 1));
            else if (line == QLatin1String(kRaise))
                emit handed(QString());
        });
    }
}

bool CSingleInstance::HandOver(const QString& file)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(kHandOverMs))
        return false;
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
