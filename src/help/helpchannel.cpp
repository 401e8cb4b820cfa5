#include "helpchannel.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace tovik {

namespace {

constexpr int kLongestLine = 512;

} // namespace

CHelpChannel::CHelpChannel(std::function<QString(const QString&)> show, QObject* parent)
    : QObject(parent), m_show(std::move(show))
{}

CHelpChannel::~CHelpChannel() = default;

bool CHelpChannel::Listen(const QString& path)
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            Answer(socket);
        }
    });
    if (m_server->listen(path))
        return true;
    // Nobody answering there: a viewer ended without removing its socket file.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kAnswerMs)) {
        probe.abort();
        m_server.reset();
        return false;
    }
    QLocalServer::removeServer(path);
    if (m_server->listen(path))
        return true;
    m_server.reset();
    return false;
}

void CHelpChannel::Answer(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestLine)
            socket->abort();
        return;
    }
    const QString line = QString::fromUtf8(socket->readLine(kLongestLine)).trimmed();
    const QString verb = QStringLiteral("SHOW");
    if (line != verb && !line.startsWith(verb + QLatin1Char(' '))) {
        socket->abort();
        return;
    }
    const QString shown = m_show(line.mid(verb.size()).trimmed());
    socket->write(QStringLiteral("SHOWN %1\n").arg(shown).toUtf8());
    socket->flush();
    socket->disconnectFromServer();
}

QString CHelpChannel::HandOver(const QString& path, const QString& page)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kAnswerMs))
        return {};
    socket.write(QStringLiteral("SHOW %1\n").arg(page).toUtf8());
    if (!socket.waitForBytesWritten(kAnswerMs))
        return {};
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kAnswerMs))
            return {};
    const QString line = QString::fromUtf8(socket.readLine(kLongestLine)).trimmed();
    const QString verb = QStringLiteral("SHOWN ");
    return line.startsWith(verb) ? line.mid(verb.size()) : QString();
}

} // namespace tovik
