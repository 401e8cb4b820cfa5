#pragma once
// A stand-in for the open help window: a local server on a thread of its own (the editor
// waits for the window's answer on the GUI thread) that answers "SHOW <page>" with
// "SHOWN <page>" as tovik-help does, and notes the pages asked for.

#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <future>

namespace tovik {

class CHelpWindowStandIn : public QThread {
public:
    explicit CHelpWindowStandIn(QString path) : m_path(std::move(path))
    {
        std::future<bool> listening = m_listening.get_future();
        start();
        m_ok = listening.get();
    }
    ~CHelpWindowStandIn() override
    {
        quit();
        wait();
    }
    bool Listening() const { return m_ok; }
    QStringList Asked() const
    {
        QMutexLocker lock(&m_mutex);
        return m_asked;
    }

protected:
    void run() override
    {
        QLocalServer server;
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] {
                    if (!socket->canReadLine())
                        return;
                    const QString page = QString::fromUtf8(socket->readLine()).trimmed().mid(5);
                    {
                        QMutexLocker lock(&m_mutex);
                        m_asked.append(page);
                    }
                    socket->write(QStringLiteral("SHOWN %1\n").arg(page).toUtf8());
                    socket->flush();
                });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        const bool ok = server.listen(m_path);
        m_listening.set_value(ok);
        if (ok)
            exec();
    }

private:
    QString m_path;
    std::promise<bool> m_listening;
    bool m_ok = false;
    mutable QMutex m_mutex;
    QStringList m_asked;
};

} // namespace tovik
