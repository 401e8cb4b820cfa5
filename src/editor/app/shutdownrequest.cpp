/*
 * Turns SIGTERM, SIGHUP and SIGINT, and the session manager's commit-data request, into the
 * `requested` signal on this object's thread, where the given save function runs. A request from a
 * signal then exits the event loop with code 0. A socket pair carries each signal as a byte: the
 * static handler writes it, and a QSocketNotifier on the other end wakes the event loop. The
 * handler reaches the socket pair through file-scope descriptors, not through the object.
 */
#include "shutdownrequest.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tovik {

namespace {

// -1 marks a closed end; the destructor closes only descriptors that are 0 or above.
int g_pipe[2] = {-1, -1};

} // namespace

void CShutdownRequest::OnSignal(int)
{
    // Only what a signal handler may do.
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
}

CShutdownRequest::CShutdownRequest(std::function<void()> saveWork)
{
    connect(this, &CShutdownRequest::requested, this, [saveWork = std::move(saveWork)](bool quit) {
        saveWork();
        // exit() ends the run at once; quit() would close the window and ask first.
        if (quit)
            QCoreApplication::exit(0);
    });
    // If socketpair fails, no handler is installed and only the session manager's request reaches
    // the save function.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) == 0) {
        ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            // Reads up to 16 bytes, so several signals that arrived before the notifier fired are
            // drained in one pass and produce a single request.
            [[maybe_unused]] ssize_t n = ::read(g_pipe[0], bytes, sizeof bytes);
            emit requested(true);
        });
        struct sigaction action = {};
        action.sa_handler = &CShutdownRequest::OnSignal;
        sigemptyset(&action.sa_mask);
        // With SA_RESTART, system calls interrupted by the signal resume instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGHUP, SIGINT})
            ::sigaction(s, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { emit requested(false); });
}

CShutdownRequest::~CShutdownRequest()
{
    // The handlers go back to the default before the descriptors close, so a late signal never
    // writes to a closed descriptor.
    for (int s : {SIGTERM, SIGHUP, SIGINT})
        ::signal(s, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    for (int& fd : g_pipe)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

} // namespace tovik
