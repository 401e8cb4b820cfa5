#pragma once
// CVariableDialog: the VAR chip: which variable it sets and to which constant (-128 to
// 127). It is the one place where a new variable is made: "New Var." asks, then takes a
// name of one capital letter and an optional letter or digit. Its states: nothing chosen,
// typing a new name (Cancel or Escape then only drop the name), a variable chosen (the
// value box is shown). A new name joins the program's variables only when the chip that
// carries it is confirmed.

#include <QStringList>

#include <vector>

#include "core/variable.h"
#include "propertydialog.h"

class QLineEdit;

namespace tovik {

class CNumberBox;
class CPictureControl;
class CSkinCombo;

class CVariableDialog : public CPropertyDialog {
    Q_OBJECT
public:
    enum class State { Nothing = 0, NewName = 1, Chosen = 2 };
    static constexpr int kMaxVariables = 16;
    static constexpr const char* kNone = "--------";
    static constexpr const char* kNew = "New Var.";

    CVariableDialog(const std::vector<CVariable>& variables, QWidget* parent = nullptr);

    void Load(const CChip& chip) override;
    void Store(CChip& chip) const override;

    // The checks of a new name in their order; the refusal's text, empty when it passes
    // (an empty name is neither: nothing happens).
    static QString CheckNewName(const QString& name, const QStringList& entries);

    State CurrentState() const { return m_state; }
    QString Name() const { return m_name; }
    int Value() const { return m_value; }
    CSkinCombo* List() const { return m_list; }
    QLineEdit* NameBox() const { return m_nameBox; }
    CNumberBox* ValueBox() const { return m_valueBox; }
    CPictureControl* NewNameLabel() const { return m_newNameLabel; }
    CPictureControl* RangeLabel() const { return m_rangeLabel; }

    static void RegisterPictures();

public slots:
    void accept() override;
    void reject() override;

private:
    void ApplyState(State state);
    void OnSelection(int index);
    QStringList Entries() const;

    State m_state = State::Nothing;
    QString m_name;
    int m_value = 0;
    bool m_selected = false;
    CSkinCombo* m_list = nullptr; // control 1035
    QLineEdit* m_nameBox = nullptr; // 1032
    CNumberBox* m_valueBox = nullptr; // 1036
    CPictureControl* m_newNameLabel = nullptr; // 1033
    CPictureControl* m_rangeLabel = nullptr; // 1034
};

} // namespace tovik
