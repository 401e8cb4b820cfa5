#pragma once
// CConditionControls: the controls of a variable comparison, shared by the IF and WHILE
// dialogs: the left list ("-----" and the variables), the operator picture that cycles
// through the comparisons on a click, the right list ("-----", "Value" and the variables)
// and the box for the constant, enabled only while "Value" is chosen. The controls belong
// to the dialog they are placed on.

#include <QObject>
#include <QPoint>

#include <vector>

#include "core/condition.h"
#include "core/variable.h"

class QWidget;

namespace tovik {

class CNumberBox;
class CPictureControl;
class CSkinCombo;

class CConditionControls : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kNone = "-----";
    static constexpr const char* kValue = "Value";

    // `withForever`: the operator goes round Forever too (WHILE). `top` is where the row of
    // lists and picture starts; the constant box goes under the right list.
    CConditionControls(QWidget* dialog, int page, const std::vector<CVariable>& variables, bool withForever,
                       int top);

    void Load(const CCondition& condition);
    // The lists (and the constant box, while "Value" is chosen) take input or not.
    void SetActive(bool active);
    bool Active() const { return m_active; }
    // Reads the condition; a constant outside -128..127 is told and nothing is returned.
    // With `needSides`, a comparison without its left variable or its right side is told
    // too (the robot cannot test it).
    bool Read(CCondition& out, bool needSides);
    // The next comparison, as a click on the picture gives it.
    void Cycle();

    CCompare Compare() const { return m_compare; }
    CSkinCombo* LeftList() const { return m_left; }
    CSkinCombo* RightList() const { return m_right; }
    CNumberBox* ConstantBox() const { return m_constant; }
    CPictureControl* OperatorPicture() const { return m_operator; }
    // The picture of a comparison, in the colours of a palette page.
    static int PictureOf(CCompare compare, int page);

signals:
    // The operator picture was clicked (the dialog decides whether it cycles).
    void operatorPressed();

private:
    void UpdateConstant();
    void ShowOperator();

    int m_page;
    bool m_withForever;
    bool m_active = true;
    CCompare m_compare = CCompare::Forever;
    CSkinCombo* m_left = nullptr; // control 1037
    CSkinCombo* m_right = nullptr; // 1038
    CNumberBox* m_constant = nullptr; // 1036
    CPictureControl* m_operator = nullptr; // 1049
};

} // namespace tovik
