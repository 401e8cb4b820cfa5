#include "linkprogress.h"

#include <QCoreApplication>

#include "dialogs/progressdlg.h"
#include "link/linkevents.h"

namespace tovik {

CLinkProgress::CLinkProgress(CProgressDlg& dialog, std::atomic<int32_t>& counter, QObject* parent)
    : QObject(parent), m_dialog(dialog)
{
    m_dialog.SetCounter([&counter] { return counter.load(); });
}

template <typename F> void CLinkProgress::Post(F&& f)
{
    // Queued even from the GUI thread itself, so reports keep their order whoever makes them.
    QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::QueuedConnection);
}

void CLinkProgress::Flush() { QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); }

void CLinkProgress::Install(CLinkEvents& events)
{
    events.progressShow = [this](bool show, int mode) {
        Post([this, show, mode] {
            m_dialog.SetMode(mode);
            m_dialog.ShowProgress(show);
        });
    };
    events.progressLine = [this](int line, const std::string& text) {
        Post([this, line, text = QString::fromStdString(text)] { m_dialog.SetLine(line, text); });
    };
    events.progressRange = [this](int maximum) { Post([this, maximum] { m_dialog.SetRange(maximum); }); };
    events.downloadFinished = [this](bool success) {
        Post([this, success] { emit downloadFinished(success); });
    };
    events.searchFinished = [this](bool found) { Post([this, found] { emit searchFinished(found); }); };
}

} // namespace tovik
