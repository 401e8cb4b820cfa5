#include "variabledialog.h"

#include <QLineEdit>
#include <QPainter>

#include "core/chipkinds.h"
#include "core/messages.h"
#include "core/variablechip.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "messagebox.h"
#include "numberbox.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 2;
constexpr QSize kSize(240, 191);
constexpr QRect kListRect(30, 54, 180, 30);
constexpr QRect kBoxRect(30, 94, 96, 30);
constexpr QPoint kRangeAt(132, 98);

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("Variable Setting"), Kind::Var);
    CDialogLook::PaintGroup(p, QRectF(14, 47, 212, 86), CDialogLook::Family(kPage));
}

void PaintNewName(QPainter& p)
{
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    p.setPen(Qt::NoPen);
    p.setBrush(c.base);
    p.drawRoundedRect(QRectF(0, 1, 180, 28), 9, 9);
    CDialogLook::PaintLabel(p, QRectF(0, 1, 180, 28), QStringLiteral("New Name"), 13, Qt::white,
                            Qt::AlignCenter);
}

void PaintRange(QPainter& p)
{
    CDialogLook::PaintLabel(p, QRectF(0, 0, 84, 22), QStringLiteral("(-128 ~ 127)"), 11, CDialogLook::Muted(),
                            Qt::AlignLeft | Qt::AlignVCenter, false);
}

bool IsAsciiUpperOrDigit(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

void CVariableDialog::RegisterPictures()
{
    CDialogArt& art = CDialogArt::Instance();
    art.Register(DialogBmp::Variable, kSize, PaintBackground);
    art.Register(DialogBmp::NewName, QSize(180, 30), PaintNewName);
    art.Register(DialogBmp::ValueRange, QSize(84, 22), PaintRange);
}

CVariableDialog::CVariableDialog(const std::vector<CVariable>& variables, QWidget* parent)
    : CPropertyDialog(DialogBmp::Variable, kPage, parent)
{
    QStringList entries{QString::fromLatin1(kNone), QString::fromLatin1(kNew)};
    for (const CVariable& v : variables)
        entries.append(QString::fromStdString(v.m_name));
    m_list = new CSkinCombo(kPage, entries, kListRect, this);
    m_newNameLabel = new CPictureControl(DialogBmp::NewName, kListRect.topLeft(), false, this);
    m_nameBox = new QLineEdit(this);
    m_nameBox->setGeometry(kBoxRect);
    m_nameBox->setFont(CDialogLook::Face(14));
    m_nameBox->setStyleSheet(CNumberBox::StyleSheet(kPage));
    m_nameBox->setValidator(new CUpperCaseValidator(m_nameBox));
    // Names are plain letters and digits: no input-method composition.
    m_nameBox->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_valueBox = new CNumberBox(kPage, kBoxRect, Qt::AlignRight, CNumberBox::Keys::Any, this);
    m_valueBox->SetRange(LimitsOf(ChipKind::Var).min, LimitsOf(ChipKind::Var).max);
    m_valueBox->SetValue(0);
    m_rangeLabel = new CPictureControl(DialogBmp::ValueRange, kRangeAt, false, this);
    connect(m_list, &QComboBox::currentIndexChanged, this, &CVariableDialog::OnSelection);
    ApplyState(State::Nothing);
}

QStringList CVariableDialog::Entries() const
{
    QStringList entries;
    for (int i = 0; i < m_list->count(); ++i)
        entries.append(m_list->itemText(i));
    return entries;
}

void CVariableDialog::Load(const CChip& chip)
{
    const auto& v = static_cast<const CVariableChip&>(chip);
    const QString name = QString::fromStdString(v.m_name);
    const int index = name.isEmpty() ? -1 : Entries().indexOf(name);
    const QSignalBlocker block(m_list);
    m_valueBox->SetValue(v.m_value);
    if (index >= 2) {
        m_list->setCurrentIndex(index);
        ApplyState(State::Chosen);
    } else {
        m_list->setCurrentIndex(0);
        ApplyState(State::Nothing);
    }
}

void CVariableDialog::Store(CChip& chip) const
{
    auto& v = static_cast<CVariableChip&>(chip);
    v.m_name = m_selected ? m_name.toStdString() : std::string();
    v.m_value = m_selected ? static_cast<int8_t>(m_value) : int8_t(0);
}

void CVariableDialog::ApplyState(State state)
{
    m_state = state;
    switch (state) {
    case State::Nothing:
        m_list->show();
        {
            const QSignalBlocker block(m_list);
            m_list->setCurrentIndex(0);
        }
        m_newNameLabel->hide();
        m_rangeLabel->hide();
        m_nameBox->show();
        m_nameBox->clear();
        m_nameBox->setEnabled(false);
        m_valueBox->hide();
        m_valueBox->setEnabled(false);
        break;
    case State::NewName:
        m_list->hide();
        m_newNameLabel->show();
        m_rangeLabel->hide();
        m_valueBox->hide();
        m_nameBox->show();
        m_nameBox->clear();
        m_nameBox->setEnabled(true);
        m_nameBox->setFocus();
        break;
    case State::Chosen:
        m_list->show();
        m_newNameLabel->hide();
        m_rangeLabel->show();
        m_nameBox->hide();
        m_nameBox->clear();
        m_valueBox->show();
        m_valueBox->setEnabled(true);
        m_valueBox->setFocus();
        m_valueBox->selectAll();
        break;
    }
}

void CVariableDialog::OnSelection(int index)
{
    if (index == 1) { // "New Var."
        if (m_list->count() >= kMaxVariables + 2) {
            CMessageBox::Tell(this, QString::fromLatin1(Msg::TooManyVariables));
            ApplyState(State::Nothing);
            return;
        }
        if (!CMessageBox::Ask(this, QString::fromLatin1(Msg::MakeNewVariable))) {
            ApplyState(State::Nothing);
            return;
        }
        ApplyState(State::NewName);
        return;
    }
    ApplyState(index >= 2 ? State::Chosen : State::Nothing);
}

QString CVariableDialog::CheckNewName(const QString& name, const QStringList& entries)
{
    if (name.isEmpty())
        return {};
    if (entries.contains(name))
        return QString::fromLatin1(Msg::SameVariableName);
    if (name.size() >= 3)
        return QString::fromLatin1(Msg::VariableNameLength);
    if (name.contains(QLatin1Char(' ')))
        return QString::fromLatin1(Msg::VariableNameSpace);
    if (name[0] >= QLatin1Char('0') && name[0] <= QLatin1Char('9'))
        return QString::fromLatin1(Msg::VariableNameDigit);
    if (!std::all_of(name.begin(), name.end(), IsAsciiUpperOrDigit))
        return QString::fromLatin1(Msg::VariableNameLetters);
    return {};
}

void CVariableDialog::accept()
{
    switch (m_state) {
    case State::Nothing:
        // A VAR chip without a name is one the robot cannot run: nothing is stored.
        CMessageBox::Tell(this, QString::fromLatin1(Msg::ChooseVariable));
        return;
    case State::NewName: {
        const QString name = m_nameBox->text().trimmed();
        if (name.isEmpty())
            return;
        const QString refusal = CheckNewName(name, Entries());
        if (!refusal.isEmpty()) {
            CMessageBox::Tell(this, refusal);
            m_nameBox->clear();
            m_nameBox->setFocus();
            return;
        }
        const QSignalBlocker block(m_list);
        m_list->addItem(name);
        m_list->setCurrentIndex(m_list->count() - 1);
        ApplyState(State::Chosen);
        return; // open for the value
    }
    case State::Chosen: {
        std::optional<int> value = m_valueBox->Read();
        if (!value)
            return;
        m_selected = true;
        m_name = m_list->currentText();
        m_value = *value;
        CPropertyDialog::accept();
        return;
    }
    }
}

void CVariableDialog::reject()
{
    if (m_state == State::NewName) {
        ApplyState(State::Nothing);
        return;
    }
    CPropertyDialog::reject();
}

} // namespace tovik
