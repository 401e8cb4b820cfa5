#include "progressdlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "dialogart.h"
#include "dialoglook.h"
#include "percentprogressctrl.h"
#include "skinbutton.h"

namespace tovik {

namespace {

const QSize kSize(280, 180);
const QRect kBar(22, 98, 236, 22);

void PaintBackground(QPainter& p, const QString& title)
{
    CDialogLook::PaintCard(p, kSize, 0, title);
    // A rim around the bar.
    p.setPen(Qt::NoPen);
    p.setBrush(CDialogLook::Family(0).deep);
    p.drawRoundedRect(QRectF(kBar).adjusted(-3, -3, 3, 3), 8, 8);
}

void RegisterPictures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogArt::Instance().Register(DialogBmp::Progress, kSize,
                                    [](QPainter& p) { PaintBackground(p, QStringLiteral("Download")); });
    CDialogArt::Instance().Register(DialogBmp::ProgressSearch, kSize,
                                    [](QPainter& p) { PaintBackground(p, QStringLiteral("Port Search")); });
}

} // namespace

CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    RegisterPictures();
    setObjectName(QStringLiteral("progressDialog"));
    setModal(false);
    setFixedSize(kSize);
    setFont(CDialogLook::Face(12, false));
    for (int i = 0; i < 2; ++i) {
        // White text floating on the picture.
        auto* line = new QLabel(this);
        line->setObjectName(QStringLiteral("line%1").arg(i + 1));
        // Dark text floating on the card's panel.
        line->setGeometry(22, 48 + i * 22, 236, 20);
        line->setFont(CDialogLook::Face(12.5));
        QPalette pal = line->palette();
        pal.setColor(QPalette::WindowText, CDialogLook::Ink());
        line->setPalette(pal);
        m_lines[i] = line;
    }
    m_bar = new CPercentProgressCtrl(this);
    m_bar->setGeometry(kBar);
    m_bar->SetBarColour(CDialogLook::Family(1).base.rgb());
    m_bar->SetBackgroundColour(qRgb(255, 255, 255));
    m_cancel = new CSkinButton(QStringLiteral("CANCEL_GRAY"), this);
    m_cancel->move((kSize.width() - m_cancel->width()) / 2, 131);
    // Enter must not press Cancel by accident.
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CProgressDlg::OnCancel);
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CProgressDlg::Poll);
}

void CProgressDlg::ShowProgress(bool visible)
{
    if (!visible) {
        m_poll.stop();
        hide();
        m_bar->SetPos(0);
        return;
    }
    QScreen* on = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (on != nullptr)
        move(on->availableGeometry().center() - rect().center());
    show();
    raise();
    Poll();
    m_poll.start();
}

void CProgressDlg::SetLine(int line, const QString& text)
{
    if (line < 1 || line > 2)
        return;
    m_lines[line - 1]->setText(text);
    m_lines[line - 1]->repaint();
}

QString CProgressDlg::Line(int line) const
{
    return line >= 1 && line <= 2 ? m_lines[line - 1]->text() : QString();
}

void CProgressDlg::SetRange(int maximum)
{
    m_bar->SetRange(0, maximum);
    Poll();
}

void CProgressDlg::Poll()
{
    if (m_counter)
        m_bar->SetPos(m_counter());
}

void CProgressDlg::OnCancel()
{
    if (m_mode == ModeDownload || m_mode == ModeSearch)
        emit cancelled(m_mode);
}

void CProgressDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int picture = m_mode == ModeSearch ? DialogBmp::ProgressSearch : DialogBmp::Progress;
    p.drawPixmap(0, 0, CDialogArt::Instance().Pixmap(picture, devicePixelRatioF()));
}

void CProgressDlg::closeEvent(QCloseEvent* event)
{
    // Alt+F4 and the window manager's close: only Cancel or the owner end it.
    event->ignore();
}

void CProgressDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace tovik
