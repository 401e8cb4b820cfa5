#include "chipfactory.h"

#include "bitmapid.h"
#include "breakchip.h"
#include "calculatechip.h"
#include "callchip.h"
#include "callendchip.h"
#include "chipkind.h"
#include "contactswchip.h"
#include "delaychip.h"
#include "dotmatrixchip.h"
#include "ifchip.h"
#include "ifendchip.h"
#include "irsensorchip.h"
#include "loopchip.h"
#include "loopendchip.h"
#include "motorchip.h"
#include "portoffchip.h"
#include "portonchip.h"
#include "randchip.h"
#include "randendchip.h"
#include "remoconchip.h"
#include "sensorendchip.h"
#include "servochip.h"
#include "startchip.h"
#include "variablechip.h"
#include "voicechip.h"
#include "whilechip.h"

namespace tovik {

namespace {

std::unique_ptr<CChip> Construct(int kind)
{
    switch (kind) {
    case Kind::Start: return std::make_unique<CStartChip>();
    case Kind::Call: return std::make_unique<CCallChip>();
    case Kind::CallEnd: return std::make_unique<CCallEndChip>();
    case Kind::Direction: return std::make_unique<CMotorChip>();
    case Kind::Servo: return std::make_unique<CServoChip>();
    case Kind::Voice: return std::make_unique<CVoiceChip>();
    case Kind::LedMatrix: return std::make_unique<CDotMatrixChip>();
    case Kind::PortOn: return std::make_unique<CPortOnChip>();
    case Kind::PortOff: return std::make_unique<CPortOffChip>();
    case Kind::Var: return std::make_unique<CVariableChip>();
    case Kind::Calculate: return std::make_unique<CCalculateChip>();
    case Kind::Delay: return std::make_unique<CDelayChip>();
    case Kind::While: return std::make_unique<CWhileChip>();
    case Kind::Break: return std::make_unique<CBreakChip>();
    case Kind::Loop: return std::make_unique<CLoopChip>();
    case Kind::LoopEnd: return std::make_unique<CLoopEndChip>();
    case Kind::If: return std::make_unique<CIfChip>();
    case Kind::Remocon: return std::make_unique<CRemoconChip>();
    case Kind::IrSensor: return std::make_unique<CIrSensorChip>();
    case Kind::ContactSw: return std::make_unique<CContactSwChip>();
    case Kind::Rand: return std::make_unique<CRandChip>();
    case Kind::RandEnd: return std::make_unique<CRandEndChip>();
    case Kind::SensorEnd: return std::make_unique<CSensorEndChip>();
    case Kind::IfEnd: return std::make_unique<CIfEndChip>();
    // The ELSE marker lives only in function templates and has no class of its own.
    case Kind::ElseMark: return std::make_unique<CChip>(Kind::ElseMark);
    default: return nullptr;
    }
}

int PictureOf(int kind)
{
    switch (kind) {
    case Kind::Start: return Bmp::Start;
    case Kind::Calculate: return Bmp::Calculate;
    case Kind::ContactSw: return Bmp::ContactSw;
    case Kind::Delay: return Bmp::Delay;
    case Kind::Direction: return Bmp::Direction;
    case Kind::Call: return Bmp::Call;
    case Kind::CallEnd: return Bmp::CallEnd;
    case Kind::If: return Bmp::If;
    case Kind::IfEnd: return Bmp::IfEnd;
    case Kind::IrSensor: return Bmp::IrSensor;
    case Kind::Rand: return Bmp::Rand;
    case Kind::LedMatrix: return Bmp::LedMatrix;
    case Kind::PortOff: return Bmp::PortOff;
    case Kind::PortOn: return Bmp::PortOn;
    case Kind::Remocon: return Bmp::Remocon;
    case Kind::RandEnd:
    case Kind::SensorEnd: return Bmp::SensorEnd;
    case Kind::Servo: return Bmp::Servo;
    case Kind::Var: return Bmp::Var;
    case Kind::Voice: return Bmp::Voice;
    case Kind::While: return Bmp::While;
    case Kind::Break: return Bmp::Break;
    case Kind::LoopEnd: return Bmp::LoopEnd;
    case Kind::Loop: return Bmp::Loop;
    default: return 0;
    }
}

} // namespace

void CChipFactory::AssignBitmaps(CChip& chip)
{
    chip.m_connector = Bmp::Connector;
    chip.m_connectorWidth = Bmp::ConnectorWidth;
    chip.m_connectorHeight = Bmp::ConnectorHeight;
    if (chip.Body() != nullptr)
        AssignBitmaps(*chip.Body());
    if (chip.ElseBody() != nullptr)
        AssignBitmaps(*chip.ElseBody());
    int kind = chip.m_kind;
    if (Kind::IsBranchHead(kind) || kind == Kind::ElseMark)
        return;
    chip.m_picture = PictureOf(kind);
    if (kind == Kind::If) {
        chip.m_mask = Bmp::IfMask;
        chip.m_width = Bmp::IfWidth;
        chip.m_height = Bmp::IfHeight;
    } else if (kind == Kind::IfEnd) {
        chip.m_mask = Bmp::IfEndMask;
        chip.m_width = Bmp::IfEndWidth;
        chip.m_height = Bmp::IfEndHeight;
    } else if (Kind::IsClosingMarker(kind)) {
        chip.m_mask = Bmp::SmallMarkerMask;
        chip.m_width = Bmp::MarkerWidth;
        chip.m_height = Bmp::MarkerHeight;
    } else {
        chip.m_mask = Bmp::ChipMask;
        chip.m_width = Bmp::ChipWidth;
        chip.m_height = Bmp::ChipHeight;
    }
}

std::unique_ptr<CChip> CChipFactory::Create(int kind)
{
    auto chip = Construct(kind);
    if (chip)
        AssignBitmaps(*chip);
    return chip;
}

CChipFactory::CPair CChipFactory::CreateWithMarker(int kind)
{
    CPair pair;
    pair.chip = Create(kind);
    if (pair.chip && Kind::IsContainer(kind)) {
        pair.marker = Create(Kind::MarkerFor(kind));
        pair.chip->m_next = pair.marker.get();
        pair.marker->m_prev = pair.chip.get();
    }
    return pair;
}

} // namespace tovik
