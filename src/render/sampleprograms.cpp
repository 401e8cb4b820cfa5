#include "sampleprograms.h"

#include <vector>

#include "core/calculatechip.h"
#include "core/callchip.h"
#include "core/chipfactory.h"
#include "core/chipkinds.h"
#include "core/contactswchip.h"
#include "core/delaychip.h"
#include "core/dotmatrixchip.h"
#include "core/ifchip.h"
#include "core/irsensorchip.h"
#include "core/loopchip.h"
#include "core/motorchip.h"
#include "core/portchip.h"
#include "core/program.h"
#include "core/randchip.h"
#include "core/remoconchip.h"
#include "core/servochip.h"
#include "core/variablechip.h"
#include "core/voicechip.h"
#include "core/whilechip.h"

namespace tovik {

namespace {

// Makes chips in the program and strings them together; `Then` appends after the last
// chip placed (after the closing marker of a container).
class CBuilder {
public:
    explicit CBuilder(CProgram& p) : m_p(p) {}

    template <class T = CChip> T* New(int kind)
    {
        auto pair = CChipFactory::CreateWithMarker(kind);
        CChip* chip = m_p.Adopt(std::move(pair.chip));
        if (pair.marker)
            m_p.Adopt(std::move(pair.marker));
        return static_cast<T*>(chip);
    }
    // Inserts `chip` (with its marker) after `at`; returns the chip new chips go after.
    static CChip* Then(CChip* at, CChip* chip)
    {
        at->InsertChain(chip, 0);
        return chip->m_next != nullptr && Kind::IsContainer(chip->m_kind) ? chip->m_next : chip;
    }
    // Inserts `chip` at the start of the body (1) or else branch (2) of `container`.
    static CChip* Into(CChip* container, CChip* chip, int where = 1)
    {
        container->InsertChain(chip, where);
        return chip->m_next != nullptr && Kind::IsContainer(chip->m_kind) ? chip->m_next : chip;
    }

    CDelayChip* Delay(int tenths)
    {
        auto* d = New<CDelayChip>(Kind::Delay);
        d->m_tenths = static_cast<uint8_t>(tenths);
        return d;
    }

private:
    CProgram& m_p;
};

} // namespace

void CSamplePrograms::Example(CProgram& program)
{
    program.Reset();
    CBuilder b(program);
    CFunctionRecord* turn = program.AddFunction("TURN");

    auto* var = b.New<CVariableChip>(Kind::Var);
    var->m_name = "CN";
    var->m_value = 0;
    CChip* at = CBuilder::Then(program.m_startChip, var);

    auto* loop = b.New<CLoopChip>(Kind::Loop);
    loop->m_count = 3;
    at = CBuilder::Then(at, loop);

    auto* call = b.New<CCallChip>(Kind::Call);
    call->m_function = turn;
    call->m_functionCode = CPaletteCode::Function(0).value;
    CChip* in = CBuilder::Into(loop, call);
    auto* calc = b.New<CCalculateChip>(Kind::Calculate);
    calc->m_resultVar = "CN";
    calc->m_operand1Kind = COperand::Variable;
    calc->m_operand1Var = "CN";
    calc->m_operator = CArith::Add;
    calc->m_operand2Kind = COperand::Constant;
    calc->m_operand2Value = 1;
    CBuilder::Then(in, calc);

    auto* motor = b.New<CMotorChip>(Kind::Direction);
    motor->m_motorMask = 0x3;
    motor->m_reverseMask = 0x2;
    CChip* body = CBuilder::Into(call, motor);
    CBuilder::Then(body, b.Delay(5));
    program.SyncFunction(call);
    call->m_expanded = 0;

    auto* cond = b.New<CIfChip>(Kind::If);
    cond->m_portMask = 1;
    CBuilder::Then(at, cond);
    auto* on = b.New<CPortChip>(Kind::PortOn);
    on->m_portMask = 0x3;
    CBuilder::Into(cond, on, 1);
    auto* off = b.New<CPortChip>(Kind::PortOff);
    off->m_portMask = 0x3;
    CBuilder::Into(cond, off, 2);

    CChip* parts = b.Delay(10);
    parts->PlaceAt(300, 250);
    program.RelayoutAll();
    program.m_modified = false;
}

void CSamplePrograms::StrayBreak(CProgram& program)
{
    Example(program);
    CBuilder b(program);
    CChip* last = program.m_startChip;
    while (last->m_next != nullptr)
        last = last->m_next;
    CBuilder::Then(last, b.New(Kind::Break));
    program.RelayoutAll();
}

void CSamplePrograms::EveryKind(CProgram& program)
{
    program.Reset();
    CBuilder b(program);

    // The main flow: every simple kind with some parameters set.
    auto* motor = b.New<CMotorChip>(Kind::Direction);
    motor->m_motorMask = 0xA;
    motor->m_reverseMask = 0x2;
    motor->m_speed[3] = 0;
    CChip* at = CBuilder::Then(program.m_startChip, motor);
    auto* servo = b.New<CServoChip>(Kind::Servo);
    servo->m_position[0] = 100;
    servo->m_position[5] = 20;
    at = CBuilder::Then(at, servo);
    at = CBuilder::Then(at, b.New(Kind::Voice));
    auto* matrix = b.New<CDotMatrixChip>(Kind::LedMatrix);
    matrix->m_port = 3;
    at = CBuilder::Then(at, matrix);
    auto* on = b.New<CPortChip>(Kind::PortOn);
    on->m_portMask = 0x81;
    at = CBuilder::Then(at, on);
    auto* off = b.New<CPortChip>(Kind::PortOff);
    off->m_portMask = 0x7E;
    at = CBuilder::Then(at, off);
    auto* var = b.New<CVariableChip>(Kind::Var);
    var->m_name = "SPEED";
    var->m_value = -12;
    at = CBuilder::Then(at, var);
    auto* calc = b.New<CCalculateChip>(Kind::Calculate);
    calc->m_resultVar = "SPEED";
    calc->m_operand1Kind = COperand::Variable;
    calc->m_operand1Var = "SPEED";
    calc->m_operator = CArith::Subtract;
    calc->m_operand2Kind = COperand::Constant;
    calc->m_operand2Value = 5;
    CBuilder::Then(at, calc);

    // WHILE { LOOP { IF (yes: DELAY, LOOP{BREAK} ; no: BREAK) } }
    auto* w = b.New<CWhileChip>(Kind::While);
    w->PlaceAt(341, 118);
    w->m_condition.m_compare = CCompare::Less;
    w->m_condition.m_var = "SPEED";
    w->m_condition.m_rightKind = COperand::Constant;
    w->m_condition.m_rightValue = 100;
    auto* loop = b.New<CLoopChip>(Kind::Loop);
    loop->m_count = 4;
    CBuilder::Into(w, loop);
    auto* cond = b.New<CIfChip>(Kind::If);
    cond->m_useVariable = 1;
    cond->m_condition.m_var = "SPEED";
    cond->m_condition.m_compare = CCompare::GreaterEqual;
    cond->m_condition.m_rightKind = COperand::Constant;
    cond->m_condition.m_rightValue = 50;
    CBuilder::Into(loop, cond);
    CChip* yes = CBuilder::Into(cond, b.Delay(15), 1);
    CBuilder::Then(yes, b.Delay(2));
    CBuilder::Into(cond, b.New(Kind::Break), 2);

    // REMOCON { IR_SENSOR { CONTACT_SW { RAND { DELAY } } } }
    auto* remote = b.New<CRemoconChip>(Kind::Remocon);
    remote->PlaceAt(641, 118);
    remote->m_keyMask = 0x5;
    auto* ir = b.New<CIrSensorChip>(Kind::IrSensor);
    ir->m_port = 2;
    CBuilder::Into(remote, ir);
    auto* sw = b.New<CContactSwChip>(Kind::ContactSw);
    sw->m_port = 3;
    sw->m_on = 0;
    CBuilder::Into(ir, sw);
    auto* rnd = b.New<CRandChip>(Kind::Rand);
    rnd->m_time = 25;
    CBuilder::Into(sw, rnd);
    CBuilder::Into(rnd, b.Delay(100));

    // A function call, open, and an IF with an IF nested in its yes branch.
    CFunctionRecord* dance = program.AddFunction("DANCE");
    auto* call = b.New<CCallChip>(Kind::Call);
    call->PlaceAt(841, 118);
    call->m_function = dance;
    call->m_functionCode = CPaletteCode::Function(0).value;
    auto* spin = b.New<CMotorChip>(Kind::Direction);
    spin->m_motorMask = 0x1;
    CBuilder::Into(call, spin);
    program.SyncFunction(call);

    auto* outer = b.New<CIfChip>(Kind::If);
    outer->PlaceAt(787, 322);
    outer->m_portMask = 4;
    auto* inner = b.New<CIfChip>(Kind::If);
    inner->m_portMask = 6;
    CBuilder::Into(outer, inner, 1);
    CBuilder::Into(inner, b.Delay(3), 1);
    CBuilder::Into(outer, b.Delay(9), 2);

    program.RelayoutAll();
    program.m_modified = false;
}

void CSamplePrograms::Large(CProgram& program, int chips)
{
    program.Reset();
    CBuilder b(program);
    static const int kinds[] = {Kind::Direction, Kind::Servo, Kind::Voice,     Kind::LedMatrix, Kind::PortOn,
                                Kind::PortOff,   Kind::Var,   Kind::Calculate, Kind::Delay};
    const int columns = 10;
    int remaining = chips - 1;
    CChip* tails[columns] = {};
    int n = 0;
    while (remaining > 0) {
        int col = n % columns;
        // Every seventh step puts a LOOP with one chip inside (three chips with its marker).
        if (n % 7 == 6 && remaining >= 3 && tails[col] != nullptr) {
            auto* loop = b.New<CLoopChip>(Kind::Loop);
            loop->m_count = static_cast<uint8_t>(n % 100);
            CBuilder::Into(loop, b.Delay(n % 200));
            tails[col] = CBuilder::Then(tails[col], loop);
            remaining -= 3;
        } else {
            CChip* chip = b.New(kinds[n % 9]);
            if (chip->m_kind == Kind::Var) {
                auto* v = static_cast<CVariableChip*>(chip);
                v->m_name = "V" + std::to_string(n % 16);
                v->m_value = static_cast<int8_t>(n % 100);
            } else if (chip->m_kind == Kind::Delay) {
                static_cast<CDelayChip*>(chip)->m_tenths = static_cast<uint8_t>(n % 256);
            }
            if (tails[col] == nullptr)
                chip->PlaceAt(341 + col * 90, 110);
            else
                CBuilder::Then(tails[col], chip);
            tails[col] = chip;
            remaining -= 1;
        }
        ++n;
    }
    program.RelayoutAll();
    program.m_modified = false;
}

} // namespace tovik
