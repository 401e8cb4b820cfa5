#pragma once
// CHelpChannel: how one help viewer serves every request for help. The viewer started with
// `--channel PATH` listens on a local socket at PATH; whoever wants help (the editor's F1, a
// second viewer started meanwhile) connects, sends "SHOW <page>\n" and gets
// "SHOWN <page>\n" once the window is in front with that page. A socket file left by a
// viewer that ended without tidying up is taken over. The channel belongs to the viewer's
// window; the server is the channel's.
//
// The editor speaks the same two lines (CLauncher); the two programs share no code.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace tovik {

class CHelpChannel : public QObject {
    Q_OBJECT
public:
    // How long a request waits for the viewer's answer: a viewer that is there answers at
    // once, so this only bounds a viewer that hangs.
    static constexpr int kAnswerMs = 5000;

    // `show` shows a page (a file name of the help folder) and brings the window forward;
    // it returns the page shown then.
    explicit CHelpChannel(std::function<QString(const QString& page)> show, QObject* parent = nullptr);
    ~CHelpChannel() override;

    // Listens at `path`; false when another viewer listens there already (or the path is
    // unusable).
    bool Listen(const QString& path);
    // Asks the viewer listening at `path` to show `page`: the page it shows then, empty when
    // no viewer took the request.
    static QString HandOver(const QString& path, const QString& page);

private:
    void Answer(QLocalSocket* socket);

    std::function<QString(const QString&)> m_show;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace tovik
