#include "newfunctiondialog.h"

#include <QLineEdit>

#include <algorithm>

#include "core/functionrecord.h"
#include "core/messages.h"
#include "dialoglook.h"
#include "messagebox.h"
#include "skinbutton.h"
#include "skincontrols.h"

namespace tovik {

namespace {

bool IsLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

CNewFunctionDialog::CNewFunctionDialog(const QStringList& existingNames, QWidget* parent)
    : CSkinDialog(DialogBmp::NewFunction, parent), m_existing(existingNames)
{
    m_nameBox = new QLineEdit(this);
    m_nameBox->setObjectName(QStringLiteral("name"));
    m_nameBox->setGeometry(30, 46, 167, 30);
    m_nameBox->setMaxLength(kMaxLength);
    m_nameBox->setValidator(new CUpperCaseValidator(m_nameBox));
    m_nameBox->setAlignment(Qt::AlignCenter);
    m_nameBox->setFont(CDialogLook::Face(17));
    // Names are plain letters and digits: no input-method composition.
    m_nameBox->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_nameBox->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #2B3447; border: 2px solid #5E708E;"
                       " border-radius: 9px; padding: 0 6px; selection-background-color: #3B82F6; }"
                       "QLineEdit:focus { border-color: #3B82F6; }"));
    // The box shows letters in upper case, its first text too.
    m_nameBox->setText(QStringLiteral("New1").toUpper());
    m_nameBox->selectAll();

    m_ok = AddButton(QStringLiteral("OK_GRAY"), QPoint(8, 95));
    m_cancel = AddButton(QStringLiteral("CANCEL_GRAY"), QPoint(116, 95));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CNewFunctionDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CNewFunctionDialog::reject);
    m_nameBox->setFocus();
}

CFunctionNameCheck CNewFunctionDialog::CheckName(const QString& typed, const QStringList& existingNames)
{
    CFunctionNameCheck check;
    check.name = typed;
    check.name.remove(QLatin1Char(' '));
    if (check.name.size() < 4 || check.name.size() > kMaxLength)
        check.message = QString::fromLatin1(Msg::FunctionNameLength);
    else if (!std::all_of(check.name.begin(), check.name.end(), IsLetterOrDigit))
        check.message = QString::fromLatin1(Msg::FunctionNameCharacters);
    else if (existingNames.contains(check.name, Qt::CaseSensitive))
        check.message = QString::fromLatin1(Msg::FunctionNameTaken);
    return check;
}

QStringList CNewFunctionDialog::NamesOf(const std::vector<std::unique_ptr<CFunctionRecord>>& functions)
{
    QStringList names;
    for (const auto& f : functions)
        names.append(QString::fromStdString(f->m_name));
    return names;
}

void CNewFunctionDialog::accept()
{
    CFunctionNameCheck check = CheckName(m_nameBox->text(), m_existing);
    if (!check.Passed()) {
        CMessageBox::Tell(this, check.message);
        m_nameBox->setFocus();
        return;
    }
    m_name = check.name;
    CSkinDialog::accept();
}

} // namespace tovik
