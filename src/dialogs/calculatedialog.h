#pragma once
// CCalculateDialog: the CALCULATE chip: result = operand 1, operator, operand 2. Each
// operand is a variable or "Value" (a constant -128 to 127 typed beside it); the operator
// picture cycles through + - x and the division sign on a click. OK asks for whole numbers
// in the constant boxes, and for a result variable and both operands chosen.

#include <array>
#include <string>
#include <vector>

#include "core/variable.h"
#include "propertydialog.h"

class QLineEdit;

namespace tovik {

class CPictureControl;
class CSkinCombo;

class CCalculateDialog : public CPropertyDialog {
    Q_OBJECT
public:
    static constexpr const char* kNone = "-----";
    static constexpr const char* kValue = "Value";
    static constexpr const char* kNoResult = "--------";

    CCalculateDialog(const std::vector<CVariable>& variables, QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    // The whole number a constant box's text is read as: its leading number, 0 when there
    // is none ("1-2" is 1); far too long numbers come back beyond any range.
    static long long LeadingInteger(const QString& text);

    int Operator() const { return m_operator; }
    CPictureControl* OperatorPicture() const { return m_operatorPicture; }
    CSkinCombo* OperandList(int i) const { return m_operandList[i]; }
    QLineEdit* ConstantBox(int i) const { return m_constantBox[i]; }
    CSkinCombo* ResultList() const { return m_resultList; }

    static void RegisterPictures();

public slots:
    void accept() override;

private:
    void ShowOperator();
    void OnOperandList(int i);

    int m_operator = 0;
    std::array<int, 2> m_kind{};
    std::array<std::string, 2> m_name;
    std::array<int, 2> m_value{};
    std::string m_result;
    std::array<CSkinCombo*, 2> m_operandList{}; // controls 1037, 1038
    std::array<QLineEdit*, 2> m_constantBox{}; // 1043, 1045
    CPictureControl* m_operatorPicture = nullptr; // 1041
    CSkinCombo* m_resultList = nullptr; // 1039
};

} // namespace tovik
