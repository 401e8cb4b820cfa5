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

const QSize kSize(280, 150);
const QRgb kBarColour = qRgb(0x3B, 0x82, 0xF6);
const QRgb kBarBackground = qRgb(0xF4, 0xF7, 0xFB);

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintPlate(p, kSize, CDialogLook::Plate::Gray);
    // A soft well around the bar (placed at 24, 70, 232 x 22).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(QRectF(20, 66, 240, 30), 9, 9);
}

void RegisterPictures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogArt::Instance().Register(DialogBmp::Progress, kSize, PaintBackground);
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
        line->setGeometry(22, 16 + i * 22, 236, 20);
        line->setFont(CDialogLook::Face(13));
        line->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
        line->setAttribute(Qt::WA_TranslucentBackground);
        m_lines[i] = line;
    }
    m_bar = new CPercentProgressCtrl(this);
    m_bar->setGeometry(24, 70, 232, 22);
    m_bar->SetBarColour(kBarColour);
    m_bar->SetBackgroundColour(kBarBackground);
    m_cancel = new CSkinButton(QStringLiteral("CANCEL_GRAY"), this);
    m_cancel->move((kSize.width() - m_cancel->width()) / 2, 104);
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
    p.drawPixmap(0, 0, CDialogArt::Instance().Pixmap(DialogBmp::Progress, devicePixelRatioF()));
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
