#include "dlgtab.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <map>
#include <vector>

#include "dialogs/dialogart.h"
#include "dialogs/dialoglook.h"
#include "dialogs/messagebox.h"
#include "dialogs/percentprogressctrl.h"
#include "dialogs/skinbutton.h"
#include "link/firmwareupdate.h"
#include "robot/firmware/firmwareimages.h"
#include "updateart.h"

namespace tovik {

// The wizard's insides: the exchange and the host it talks to (this window).
class CDlgTabPrivate : public IFirmwareUpdateHost {
public:
    explicit CDlgTabPrivate(Dlg_Tab& dialog) : q(dialog), m_update(*this, &BuiltInFirmware) {}

    void WriteByte(uint8_t byte) override
    {
        if (m_writer)
            m_writer(byte);
    }
    void StartTimer(UpdateTimer timer, int ms) override { Timer(timer).start(ms); }
    void StopTimer(UpdateTimer timer) override { Timer(timer).stop(); }
    void ShowStep(UpdateStep) override { q.ShowDlg(); }
    void ShowMessage(const std::string& text) override
    {
        // After the byte or the timer that caused it has been handled: a message box runs
        // its own event loop, in which more bytes arrive.
        const QString message = QCoreApplication::translate("tovik::LinkMsg", text.c_str());
        QMetaObject::invokeMethod(
            &q,
            [this, message] {
                if (m_messages)
                    m_messages(&q, message);
                else
                    CMessageBox::Tell(&q, message);
            },
            Qt::QueuedConnection);
    }
    void ShowProgress(int position, int maximum) override
    {
        m_progress->SetRange(0, maximum);
        m_progress->SetPos(position < maximum ? position : maximum);
    }

    QTimer& Timer(UpdateTimer id)
    {
        auto it = m_timers.find(id);
        if (it == m_timers.end()) {
            auto* timer = new QTimer(&q);
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, &q, [this, id] { q.OnTimer(static_cast<int>(id)); });
            it = m_timers.emplace(id, timer).first;
        }
        return *it->second;
    }

    Dlg_Tab& q;
    CFirmwareUpdate m_update;
    Dlg_Tab::ByteWriter m_writer;
    Dlg_Tab::MessageHandler m_messages;
    std::map<UpdateTimer, QTimer*> m_timers;
    QLabel* m_picture = nullptr;
    CPercentProgressCtrl* m_progress = nullptr;
    CSkinButton* m_ok = nullptr;
    CSkinButton* m_cancel = nullptr;
    CSkinButton* m_next = nullptr;
    int m_pictureId = 0;
};

Dlg_Tab::Dlg_Tab(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), d(std::make_unique<CDlgTabPrivate>(*this))
{
    CUpdateArt::RegisterAll();
    setModal(true);
    setObjectName(QStringLiteral("Dlg_Tab"));
    setFixedSize(CUpdateArt::kSize);
    setFont(CDialogLook::Face(12, false));

    d->m_picture = new QLabel(this);
    d->m_picture->setObjectName(QString::number(IdPicture));
    d->m_picture->setGeometry(QRect(QPoint(0, 0), CUpdateArt::kSize));

    d->m_progress = new CPercentProgressCtrl(this);
    d->m_progress->setObjectName(QString::number(IdProgress));
    d->m_progress->setGeometry(CUpdateArt::kProgressRect);
    d->m_progress->SetBarColour(qRgb(0x2E, 0xB8, 0x72));
    d->m_progress->SetBackgroundColour(qRgb(0xF5, 0xF8, 0xFC));

    auto button = [this](const QString& caption, int id, QRect place) {
        auto* b = new CSkinButton(caption, this);
        b->setObjectName(QString::number(id));
        b->setAccessibleName(caption);
        b->setAutoDefault(false);
        b->setDefault(false);
        b->move(place.topLeft());
        return b;
    };
    d->m_ok = button(QStringLiteral("OK_GRAY"), IdOk, CUpdateArt::kOkRect);
    d->m_cancel = button(QStringLiteral("CANCEL_GRAY"), IdCancel, CUpdateArt::kCancelRect);
    d->m_next = button(QStringLiteral("NEXT"), IdNext, CUpdateArt::kOkRect);
    connect(d->m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(d->m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(d->m_next, &QPushButton::clicked, this, [this] { OnNext(); });

    d->m_progress->hide();
    d->m_progress->SetPos(0);
    d->m_update.Start();
}

Dlg_Tab::~Dlg_Tab() = default;

void Dlg_Tab::Set_Parent(ByteWriter writer) { d->m_writer = std::move(writer); }

void Dlg_Tab::SetMessageHandler(MessageHandler handler) { d->m_messages = std::move(handler); }

void Dlg_Tab::ReceiveData(int count, const unsigned char* bytes)
{
    if (count <= 0)
        return;
    std::vector<unsigned char> chunk(bytes, bytes + count + 1);
    // Queued to the dialog's thread; queued calls to one object keep their order.
    QMetaObject::invokeMethod(
        this, [this, chunk] { d->m_update.ReceiveData(static_cast<int>(chunk.size()) - 1, chunk.data()); },
        Qt::QueuedConnection);
}

void Dlg_Tab::ComPort1RxChar(unsigned char byte) { d->m_update.ComPort1RxChar(byte); }

void Dlg_Tab::ShowDlg()
{
    const int step = Step();
    d->m_pictureId = CUpdateArt::PictureOf(step);
    d->m_picture->setPixmap(CDialogArt::Instance().Pixmap(d->m_pictureId, devicePixelRatioF()));
    d->m_next->setVisible(step == 0);
    d->m_cancel->setVisible(step == 0 || step == 1);
    d->m_ok->setVisible(step == 3 || step == 4);
    d->m_progress->setVisible(step == 2);
    if (step == 3 || step == 4)
        d->m_ok->setFocus();
}

void Dlg_Tab::OnNext() { d->m_update.OnNext(); }

void Dlg_Tab::OnTimer(int timer) { d->m_update.OnTimer(static_cast<UpdateTimer>(timer)); }

bool Dlg_Tab::FillFlash() { return d->m_update.FillFlash(); }

void Dlg_Tab::SendPage() { d->m_update.SendPage(); }

unsigned char Dlg_Tab::ASCII2HEX(char digit) { return CFlashImage::ASCII2HEX(digit); }

int Dlg_Tab::Step() const { return static_cast<int>(d->m_update.Step()); }

int Dlg_Tab::ImageKind() const { return d->m_update.ImageKind(); }

int Dlg_Tab::Page() const { return d->m_update.Page(); }

int Dlg_Tab::Picture() const { return d->m_pictureId; }

QPixmap Dlg_Tab::StepPicture(int step, qreal dpr)
{
    CUpdateArt::RegisterAll();
    return CDialogArt::Instance().Pixmap(CUpdateArt::PictureOf(step), dpr);
}

void Dlg_Tab::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void Dlg_Tab::closeEvent(QCloseEvent* event)
{
    // Alt+F4 and the window manager's close: only OK and Cancel end the wizard.
    event->ignore();
}

void Dlg_Tab::showEvent(QShowEvent* event)
{
    // Centred over the main window (or the screen when there is none).
    QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = over ? over->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    // The pictures for this screen's pixel density.
    d->m_picture->setPixmap(CDialogArt::Instance().Pixmap(d->m_pictureId, devicePixelRatioF()));
    QDialog::showEvent(event);
}

} // namespace tovik
