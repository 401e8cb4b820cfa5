#include "propertydialogs.h"

#include "calculatedialog.h"
#include "core/chip.h"
#include "core/chipkind.h"
#include "core/program.h"
#include "delaydialog.h"
#include "dotmatrixdialog.h"
#include "ifdialog.h"
#include "loopdialog.h"
#include "motordialog.h"
#include "portdialog.h"
#include "remocondialog.h"
#include "sensordialog.h"
#include "servodialog.h"
#include "variabledialog.h"
#include "voicedialog.h"
#include "whiledialog.h"

namespace tovik {

namespace {

std::unique_ptr<CPropertyDialog> Make(int kind, const std::vector<CVariable>& variables, QWidget* parent)
{
    switch (kind) {
    case Kind::Direction: return std::make_unique<CMotorDialog>(parent);
    case Kind::Servo: return std::make_unique<CServoDialog>(parent);
    case Kind::LedMatrix: return std::make_unique<CDotMatrixDialog>(parent);
    case Kind::Voice: return std::make_unique<CVoiceDialog>(parent);
    case Kind::PortOn:
    case Kind::PortOff: return std::make_unique<CPortDialog>(parent);
    case Kind::Var: return std::make_unique<CVariableDialog>(variables, parent);
    case Kind::Calculate: return std::make_unique<CCalculateDialog>(variables, parent);
    case Kind::Delay:
    case Kind::Rand: return std::make_unique<CDelayDialog>(parent);
    case Kind::While: return std::make_unique<CWhileDialog>(variables, parent);
    case Kind::If: return std::make_unique<CIfDialog>(variables, parent);
    case Kind::Loop: return std::make_unique<CLoopDialog>(parent);
    case Kind::Remocon: return std::make_unique<CRemoconDialog>(parent);
    case Kind::IrSensor:
    case Kind::ContactSw: return std::make_unique<CSensorDialog>(kind, parent);
    default: return nullptr;
    }
}

} // namespace

bool CPropertyDialogs::HasDialog(int kind)
{
    return (kind >= Kind::Direction && kind <= Kind::Calculate) || kind == Kind::Delay ||
        kind == Kind::While || kind == Kind::Loop || (kind >= Kind::If && kind <= Kind::Rand);
}

bool CPropertyDialogs::UsesVariables(int kind)
{
    return kind == Kind::Var || kind == Kind::Calculate || kind == Kind::While || kind == Kind::If;
}

std::unique_ptr<CPropertyDialog> CPropertyDialogs::Open(const CChip& chip,
                                                        const std::vector<CVariable>& variables,
                                                        QWidget* parent)
{
    std::unique_ptr<CPropertyDialog> dialog = Make(chip.m_kind, variables, parent);
    if (dialog)
        dialog->Load(chip);
    return dialog;
}

bool CPropertyDialogs::Edit(CChip& chip, CProgram& program, QWidget* parent)
{
    if (!HasDialog(chip.m_kind))
        return false;
    if (UsesVariables(chip.m_kind))
        program.RebuildVariables();
    std::unique_ptr<CPropertyDialog> dialog = Open(chip, program.m_variables, parent);
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return false;
    dialog->Store(chip);
    return true;
}

const std::vector<CPropertyDialogs::CNamed>& CPropertyDialogs::Names()
{
    static const std::vector<CNamed> names = {
        {"motor", Kind::Direction},     {"servo", Kind::Servo},         {"voice", Kind::Voice},
        {"dotmatrix", Kind::LedMatrix}, {"porton", Kind::PortOn},       {"portoff", Kind::PortOff},
        {"variable", Kind::Var},        {"calculate", Kind::Calculate}, {"delay", Kind::Delay},
        {"while", Kind::While},         {"loop", Kind::Loop},           {"if", Kind::If},
        {"remocon", Kind::Remocon},     {"irsensor", Kind::IrSensor},   {"contactsw", Kind::ContactSw},
        {"rand", Kind::Rand},
    };
    return names;
}

int CPropertyDialogs::KindOf(const QString& name)
{
    for (const CNamed& n : Names())
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.kind;
    bool ok = false;
    const int kind = name.toInt(&ok);
    return ok && HasDialog(kind) ? kind : -1;
}

} // namespace tovik
