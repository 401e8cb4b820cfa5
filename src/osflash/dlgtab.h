#pragma once
// Dlg_Tab: the firmware update wizard, the one class the library Osflash exports.
//
// A small modal dialog without a caption, exactly as large as its step pictures: it tells
// the pupil to switch the robot off and on again, answers the boot loader's greeting and
// sends it the firmware image of the robot's model page by page while a progress bar runs,
// then shows whether the upgrade is complete or failed. The exchange itself is the link's
// CFirmwareUpdate; this class is its window: pictures, buttons, the progress bar, timers.
//
// It owns no serial port. The host (the editor's firmware controller) hands it every chunk
// the robot sends through ReceiveData, from any thread: the chunks are handled on the
// dialog's own thread in the order they arrived. The bytes for the robot go out through the
// writer given to Set_Parent, on the dialog's thread; the host writes each and pauses 1 ms.
// The host must stop calling ReceiveData before it destroys the dialog.
//
// Closing: OK after the end, Cancel before the transfer; Escape, Enter and the window's
// close are swallowed, so the transfer is never broken off by a stray key.

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

#include "osflashexport.h"

class QCloseEvent;
class QKeyEvent;

namespace tovik {

class CDlgTabPrivate;

class OSFLASH_EXPORT Dlg_Tab : public QDialog {
    Q_OBJECT
public:
    // Control ids of the dialog's template, kept as the widgets' object names' numbers.
    enum Id { IdNext = 22001, IdPicture = 22003, IdProgress = 22005, IdOk = 1, IdCancel = 2 };
    // Timer ids.
    enum Timer { TimerPowerWatch = 1, TimerNextWait = 2, TimerAnswer = 3, TimerPageAnswer = 10 };

    using ByteWriter = std::function<void(unsigned char byte)>;
    using MessageHandler = std::function<void(QWidget* parent, const QString& text)>;

    explicit Dlg_Tab(QWidget* parent = nullptr);
    ~Dlg_Tab() override;

    // The host that writes the wizard's bytes to the robot.
    void Set_Parent(ByteWriter writer);
    // How the wizard's messages are shown (by default a message box of the library's own).
    void SetMessageHandler(MessageHandler handler);

    // The robot's bytes at positions 1..count of `bytes` (position 0 is no data byte); may
    // be called on any thread.
    void ReceiveData(int count, const unsigned char* bytes);
    // One received byte in steps 1, 2 and 4 (dialog thread).
    void ComPort1RxChar(unsigned char byte);
    // Shows the picture, the buttons and the progress bar of the current step.
    void ShowDlg();
    void OnNext();
    void OnTimer(int timer);
    bool FillFlash();
    void SendPage();
    static unsigned char ASCII2HEX(char digit);

    // 0 switch off, 1 switch on, 2 transfer, 3 failed, 4 complete.
    int Step() const;
    // 15 (model DD) or 20 (model EE).
    int ImageKind() const;
    int Page() const;
    // The picture number the dialog shows now.
    int Picture() const;
    // The picture of step 0..4 at a device pixel ratio (for documents and checks).
    static QPixmap StepPicture(int step, qreal dpr = 1.0);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class CDlgTabPrivate;
    std::unique_ptr<CDlgTabPrivate> d;
};

} // namespace tovik
