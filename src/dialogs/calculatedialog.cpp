#include "calculatedialog.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <climits>

#include "core/calculatechip.h"
#include "core/chipkinds.h"
#include "core/messages.h"
#include "dialogart.h"
#include "dialoglook.h"
#include "messagebox.h"
#include "numberbox.h"
#include "skincontrols.h"

namespace tovik {

namespace {

constexpr int kPage = 2;
constexpr QSize kSize(240, 250);
constexpr int kRowY[2] = {48, 130};
constexpr int kResultY = 168;
constexpr int kOperatorPictures[4] = {DialogBmp::Add, DialogBmp::Subtract, DialogBmp::Multiply,
                                      DialogBmp::Divide};

void PaintBackground(QPainter& p)
{
    CDialogLook::PaintCard(p, kSize, kPage, QStringLiteral("Calculation"), Kind::Calculate);
    const CDialogLook::Colours c = CDialogLook::Family(kPage);
    // The separator line above the result.
    p.setPen(QPen(c.base, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 162.5), QPointF(224, 162.5));
    CDialogLook::PaintLabel(p, QRectF(14, kResultY, 60, 28), QStringLiteral("Result"), 12, c.deep);
}

} // namespace

void CCalculateDialog::RegisterPictures()
{
    CDialogArt::Instance().Register(DialogBmp::Calculate, kSize, PaintBackground);
}

CCalculateDialog::CCalculateDialog(const std::vector<CVariable>& variables, QWidget* parent)
    : CPropertyDialog(DialogBmp::Calculate, kPage, parent)
{
    QStringList names;
    for (const CVariable& v : variables)
        names.append(QString::fromStdString(v.m_name));
    for (int i = 0; i < 2; ++i) {
        m_operandList[i] = new CSkinCombo(
            kPage, QStringList{QString::fromLatin1(kNone), QString::fromLatin1(kValue)} + names,
            QRect(14, kRowY[i], 114, 30), this);
        m_constantBox[i] = new QLineEdit(this);
        m_constantBox[i]->setGeometry(136, kRowY[i], 90, 30);
        m_constantBox[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_constantBox[i]->setFont(CDialogLook::Face(14));
        m_constantBox[i]->setStyleSheet(CNumberBox::StyleSheet(kPage));
        m_constantBox[i]->setEnabled(false);
        connect(m_operandList[i], &QComboBox::currentIndexChanged, this, [this, i] { OnOperandList(i); });
        connect(m_constantBox[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            // An emptied box reads 0 at once.
            if (text.isEmpty()) {
                m_constantBox[i]->setText(QStringLiteral("0"));
                m_constantBox[i]->selectAll();
                return;
            }
            m_value[i] = static_cast<int>(std::clamp<long long>(LeadingInteger(text), INT_MIN, INT_MAX));
        });
    }
    m_operatorPicture =
        new CPictureControl(DialogBmp::Tinted(DialogBmp::Add, kPage), QPoint(95, 80), true, this);
    m_operatorPicture->setToolTip(tr("The operation: click for the next one"));
    connect(m_operatorPicture, &CPictureControl::pressed, this, [this] {
        m_operator = (m_operator + 1) % 4;
        ShowOperator();
    });
    m_resultList = new CSkinCombo(kPage, QStringList{QString::fromLatin1(kNoResult)} + names,
                                  QRect(78, kResultY, 148, 30), this);
}

long long CCalculateDialog::LeadingInteger(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = qMin(value * 10 + (text[i].unicode() - '0'), LLONG_MAX / 20);
    return negative ? -value : value;
}

void CCalculateDialog::ShowOperator()
{
    m_operatorPicture->SetPicture(DialogBmp::Tinted(kOperatorPictures[qBound(0, m_operator, 3)], kPage));
}

void CCalculateDialog::OnOperandList(int i)
{
    const bool value = m_operandList[i]->currentIndex() == 1;
    if (value)
        m_constantBox[i]->setText(QString::number(m_value[i]));
    m_constantBox[i]->setEnabled(value);
}

void CCalculateDialog::Load(const CChip& chip)
{
    const auto& c = static_cast<const CCalculateChip&>(chip);
    m_operator = qBound(0, static_cast<int>(c.m_operator), 3);
    ShowOperator();
    const COperand kinds[2] = {c.m_operand1Kind, c.m_operand2Kind};
    const std::string* names[2] = {&c.m_operand1Var, &c.m_operand2Var};
    const int values[2] = {c.m_operand1Value, c.m_operand2Value};
    for (int i = 0; i < 2; ++i) {
        const QSignalBlocker block(m_operandList[i]);
        m_value[i] = values[i];
        m_constantBox[i]->setText(QString::number(values[i]));
        int index = kinds[i] == COperand::Constant ? 1 : 0;
        if (!names[i]->empty()) {
            const int found = m_operandList[i]->findText(QString::fromStdString(*names[i]));
            if (found >= 2)
                index = found;
        }
        m_operandList[i]->setCurrentIndex(index);
        m_constantBox[i]->setEnabled(index == 1);
    }
    const int result =
        c.m_resultVar.empty() ? -1 : m_resultList->findText(QString::fromStdString(c.m_resultVar));
    m_resultList->setCurrentIndex(result >= 1 ? result : 0);
}

void CCalculateDialog::Store(CChip& chip) const
{
    auto& c = static_cast<CCalculateChip&>(chip);
    c.m_operator = static_cast<CArith>(m_operator);
    c.m_operand1Kind = static_cast<COperand>(m_kind[0]);
    c.m_operand2Kind = static_cast<COperand>(m_kind[1]);
    c.m_operand1Var = m_name[0];
    c.m_operand2Var = m_name[1];
    c.m_operand1Value = static_cast<int8_t>(m_value[0]);
    c.m_operand2Value = static_cast<int8_t>(m_value[1]);
    c.m_resultVar = m_result;
}

void CCalculateDialog::accept()
{
    auto onlyInteger = [](const QString& text) {
        return std::all_of(text.begin(), text.end(), [](QChar ch) {
            return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('-');
        });
    };
    for (QLineEdit* box : m_constantBox)
        if (!onlyInteger(box->text())) {
            CMessageBox::Tell(this, QString::fromLatin1(Msg::OnlyInteger));
            return;
        }
    for (QLineEdit* box : m_constantBox) {
        const long long v = LeadingInteger(box->text());
        if (!LimitsOf(ChipKind::Calculate).Holds(v)) {
            CMessageBox::Tell(this, QString::fromLatin1(Msg::VariableRange));
            return;
        }
    }
    // A calculation without its result or an operand is one the robot cannot do.
    if (m_resultList->currentIndex() <= 0) {
        CMessageBox::Tell(this, QString::fromLatin1(Msg::ChooseResult));
        return;
    }
    if (m_operandList[0]->currentIndex() <= 0 || m_operandList[1]->currentIndex() <= 0) {
        CMessageBox::Tell(this, QString::fromLatin1(Msg::ChooseOperands));
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // The list's places are the operand kinds: "-----", "Value", then the variables.
        m_kind[i] = qMin(m_operandList[i]->currentIndex(), static_cast<int>(COperand::Variable));
        m_name[i] = m_operandList[i]->currentText().toStdString();
        m_value[i] = static_cast<int>(LeadingInteger(m_constantBox[i]->text()));
    }
    m_result = m_resultList->currentText().toStdString();
    CPropertyDialog::accept();
}

} // namespace tovik
