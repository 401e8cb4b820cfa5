#include "aboutdialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "core/chipkind.h"
#include "dialogart.h"
#include "dialoglook.h"

namespace tovik {

namespace {

constexpr int kValueLeft = 128;

void PaintBackground(QPainter& p)
{
    const QSize size(227, 142);
    CDialogLook::PaintCard(p, size, 0, QStringLiteral("Tovik"), Kind::Call);
    const CDialogLook::Colours c = CDialogLook::Family(0);
    CDialogLook::PaintGroup(p, QRectF(13, 50, 201, 56), CDialogLook::Family(1));
    CDialogLook::PaintLabel(p, QRectF(22, 54, 104, 22), QStringLiteral("Prog.Version :"), 12, c.deep);
    CDialogLook::PaintLabel(p, QRectF(22, 79, 104, 22), QStringLiteral("Robot Version :"), 12, c.deep);
}

QLabel* ValueLabel(QWidget* parent, int y)
{
    auto* label = new QLabel(parent);
    label->setGeometry(kValueLeft, y, 80, 22);
    label->setFont(CDialogLook::Face(15));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, CDialogLook::Family(1).deep);
    label->setPalette(pal);
    return label;
}

} // namespace

void CAboutDialog::RegisterPictures()
{
    CDialogArt::Instance().Register(DialogBmp::About, QSize(227, 142), PaintBackground);
}

CAboutDialog::CAboutDialog(QWidget* parent) : CSkinDialog(DialogBmp::About, parent)
{
    m_program = ValueLabel(this, 54);
    m_program->setObjectName(QStringLiteral("1017"));
    m_robot = ValueLabel(this, 79);
    m_robot->setObjectName(QStringLiteral("1022"));
    m_address = new QLabel(this);
    m_address->setGeometry(13, 110, 201, 22);
    m_address->setFont(CDialogLook::Face(11, false));
    m_address->setAlignment(Qt::AlignCenter);
    QPalette pal = m_address->palette();
    pal.setColor(QPalette::WindowText, CDialogLook::Ink());
    m_address->setPalette(pal);
    setCursor(Qt::PointingHandCursor);
}

void CAboutDialog::SetVersions(const QString& program, const QString& robot)
{
    m_program->setText(program.left(3));
    // Three digits, as the robot counts its versions; other texts ("Unknown") as they are.
    m_robot->setText(robot.size() < 3 ? robot.rightJustified(3, QLatin1Char('0')) : robot);
}

void CAboutDialog::SetWebAddress(const QString& address) { m_address->setText(address); }

QString CAboutDialog::ProgramVersionText() const { return m_program->text(); }
QString CAboutDialog::RobotVersionText() const { return m_robot->text(); }

void CAboutDialog::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        accept();
}

} // namespace tovik
