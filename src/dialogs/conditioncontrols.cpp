#include "conditioncontrols.h"

#include <QStringList>

#include "core/messages.h"
#include "dialogbitmaps.h"
#include "messagebox.h"
#include "numberbox.h"
#include "skincontrols.h"

namespace tovik {

CConditionControls::CConditionControls(QWidget* dialog, int page, const std::vector<CVariable>& variables,
                                       bool withForever, int top)
    : QObject(dialog), m_page(page), m_withForever(withForever)
{
    QStringList names;
    for (const CVariable& v : variables)
        names.append(QString::fromStdString(v.m_name));
    m_left = new CSkinCombo(page, QStringList{QString::fromLatin1(kNone)} + names,
                            QRect(18, top + 10, 76, 30), dialog);
    m_operator = new CPictureControl(PictureOf(CCompare::Equal, page), QPoint(95, top), true, dialog);
    m_operator->setToolTip(tr("The comparison: click for the next one"));
    m_right =
        new CSkinCombo(page, QStringList{QString::fromLatin1(kNone), QString::fromLatin1(kValue)} + names,
                       QRect(148, top + 10, 78, 30), dialog);
    m_constant =
        new CNumberBox(page, QRect(148, top + 48, 78, 30), Qt::AlignRight, CNumberBox::Keys::Any, dialog);
    m_constant->SetRange(-128, 127);
    m_constant->SetValue(0);
    m_constant->setEnabled(false);
    connect(m_right, &QComboBox::currentIndexChanged, this, &CConditionControls::UpdateConstant);
    connect(m_operator, &CPictureControl::pressed, this, &CConditionControls::operatorPressed);
}

int CConditionControls::PictureOf(CCompare compare, int page)
{
    using namespace DialogBmp;
    switch (compare) {
    case CCompare::Forever: return Tinted(Forever, page);
    case CCompare::Equal: return Tinted(Equal, page);
    case CCompare::NotEqual: return Tinted(NotEqual, page);
    case CCompare::Less: return Tinted(Less, page);
    case CCompare::LessEqual: return Tinted(LessEqual, page);
    case CCompare::Greater: return Tinted(Greater, page);
    case CCompare::GreaterEqual: return Tinted(GreaterEqual, page);
    }
    return Tinted(Equal, page);
}

void CConditionControls::Load(const CCondition& c)
{
    m_compare = c.m_compare;
    if (!m_withForever && !IsComparison(m_compare))
        m_compare = CCompare::Equal;
    ShowOperator();
    const int left = c.m_var.empty() ? -1 : m_left->findText(QString::fromStdString(c.m_var));
    m_left->setCurrentIndex(left >= 1 ? left : 0);
    // A variable on the right that is no longer in the list leaves the right side empty.
    int right = 0;
    if (c.m_rightKind == COperand::Constant) {
        right = 1;
    } else if (c.m_rightKind == COperand::Variable && !c.m_rightVar.empty()) {
        const int found = m_right->findText(QString::fromStdString(c.m_rightVar));
        right = found >= 2 ? found : 0;
    }
    m_right->setCurrentIndex(right);
    m_constant->SetValue(c.m_rightValue);
    UpdateConstant();
}

void CConditionControls::SetActive(bool active)
{
    m_active = active;
    m_left->setEnabled(active);
    m_right->setEnabled(active);
    UpdateConstant();
}

void CConditionControls::UpdateConstant()
{
    m_constant->setEnabled(m_active && m_right->currentIndex() == 1);
}

void CConditionControls::ShowOperator() { m_operator->SetPicture(PictureOf(m_compare, m_page)); }

void CConditionControls::Cycle()
{
    m_compare = NextCompare(m_compare, m_withForever);
    ShowOperator();
    UpdateConstant();
}

bool CConditionControls::Read(CCondition& out, bool needSides)
{
    std::optional<int> value = m_constant->Read();
    if (!value)
        return false;
    CCondition c;
    c.m_compare = m_compare;
    c.m_var = m_left->currentIndex() >= 1 ? m_left->currentText().toStdString() : std::string();
    const int right = m_right->currentIndex();
    c.m_rightKind = right >= 2 ? COperand::Variable : right == 1 ? COperand::Constant : COperand::None;
    c.m_rightVar = right >= 2 ? m_right->currentText().toStdString() : std::string();
    c.m_rightValue = static_cast<int8_t>(*value);
    if (needSides && !c.HasSides()) {
        CMessageBox::Tell(m_left->window(), QString::fromLatin1(Msg::ChooseCompare));
        return false;
    }
    out = c;
    return true;
}

} // namespace tovik
