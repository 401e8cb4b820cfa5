#pragma once
// CLinkProgress: carries what the robot link reports from its worker threads (the progress
// display's show, lines and range; the end of a download or of a port search) over to the
// GUI thread, where it drives the progress window and tells its owner. It fills in those
// fields of the link's events; the owner fills in the rest (the link status) and hands the
// whole set to the link.
//
// Every report is queued to the GUI thread in the order it was made; a report still queued
// when this object goes away is dropped.

#include <QObject>

#include <atomic>
#include <cstdint>

namespace tovik {

class CProgressDlg;
struct CLinkEvents;

class CLinkProgress : public QObject {
    Q_OBJECT
public:
    // `counter` is the link's progress counter, read by the window while it is shown.
    CLinkProgress(CProgressDlg& dialog, std::atomic<int32_t>& counter, QObject* parent = nullptr);

    // Sets the progress and end fields of `events`.
    void Install(CLinkEvents& events);

    CProgressDlg& Dialog() const { return m_dialog; }
    // Applies the reports queued so far at once (the owner does this before it shows the
    // end of an operation, so the progress window is already gone behind the message).
    void Flush();

signals:
    // The download exchange ended (on the GUI thread); the owner answers the link.
    void downloadFinished(bool success);
    // The port search ended (on the GUI thread).
    void searchFinished(bool found);

private:
    template <typename F> void Post(F&& f);

    CProgressDlg& m_dialog;
};

} // namespace tovik
