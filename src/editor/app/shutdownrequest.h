#pragma once
// CShutdownRequest: the desktop asking the editor to end: SIGTERM (a session that ends, a
// machine that shuts down), SIGHUP (its terminal gone) and SIGINT (Ctrl+C in a terminal)
// and the session manager's request to commit data. The signal handlers only write a byte
// to a pipe; the request reaches the window's thread, where the editor puts the unsaved
// work into its recovery copy; a signal then ends the run without questions nobody would
// answer. One object per run.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace tovik {

class CShutdownRequest : public QObject {
    Q_OBJECT
public:
    // `saveWork` puts the unsaved work into its recovery copy, on the disk when it returns.
    explicit CShutdownRequest(std::function<void()> saveWork);
    ~CShutdownRequest() override;

signals:
    // `quit`: the process is to end (a signal); otherwise only the data is asked for.
    void requested(bool quit);

private:
    static void OnSignal(int signal);
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace tovik
