#pragma once
// CShutdownRequest: the desktop asking the editor to end: SIGTERM (a session that ends, a
// machine that shuts down), SIGHUP (its terminal gone) and SIGINT (Ctrl+C in a terminal)
// and the session manager's request to commit data. The signal handlers only write a byte
// to a pipe; the request reaches the window's thread as the `requested` signal, where the
// unsaved work can be put safely into its recovery copy. One object per run.

#include <QObject>

class QSocketNotifier;

namespace tovik {

class CShutdownRequest : public QObject {
    Q_OBJECT
public:
    explicit CShutdownRequest(QObject* parent = nullptr);
    ~CShutdownRequest() override;

signals:
    // `quit`: the process is to end (a signal); otherwise only the data is asked for.
    void requested(bool quit);

private:
    static void OnSignal(int signal);
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace tovik
