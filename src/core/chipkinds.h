#pragma once
// The table of chip kinds: one row per kind saying what the reader, the writer, the chip
// pictures, the palette, the tooltips, the robot panel and the property boxes need to know
// of it. Header-only and constexpr, so the palette library can read it without the core.
// Adding a kind: a value in ChipKind, a row here, then its chip class and its functions.

#include <array>
#include <iterator>
#include <string_view>

#include "chipkind.h"

namespace tovik {

// The kinds with the numbers the project files and images carry.
enum class ChipKind : int {
    Start = Kind::Start,
    Call = Kind::Call,
    CallEnd = Kind::CallEnd,
    Direction = Kind::Direction,
    Servo = Kind::Servo,
    Voice = Kind::Voice,
    LedMatrix = Kind::LedMatrix,
    PortOn = Kind::PortOn,
    PortOff = Kind::PortOff,
    Var = Kind::Var,
    Calculate = Kind::Calculate,
    Delay = Kind::Delay,
    While = Kind::While,
    Break = Kind::Break,
    Loop = Kind::Loop,
    LoopEnd = Kind::LoopEnd,
    If = Kind::If,
    Remocon = Kind::Remocon,
    IrSensor = Kind::IrSensor,
    ContactSw = Kind::ContactSw,
    Rand = Kind::Rand,
    RandEnd = Kind::RandEnd,
    SensorEnd = Kind::SensorEnd,
    ElseMark = Kind::ElseMark,
    BranchHead = Kind::BranchHead,
    ElseHead = Kind::ElseHead,
    IfEnd = Kind::IfEnd,
    Any = Kind::Any,
};

constexpr int ToInt(ChipKind k) { return static_cast<int>(k); }

// The palette page a kind sits on, which also decides its colour.
enum class KindFamily { Functions, Chips, Delay, While, IfElse, Neutral };

// The values a kind's property box accepts; min > max where the kind has none.
struct CKindLimits {
    int min = 1;
    int max = 0;
    constexpr bool Holds(int v) const { return v >= min && v <= max; }
};

// A palette code: 0..999 the palette's own buttons and pages, 1001 New, 1002 + i the
// user function i, 2001 and up the chip kind a button creates.
struct CPaletteCode {
    int value = 0;
    static constexpr int kNewFunction = 1001;
    static constexpr int kFirstFunction = 1002;
    static constexpr CPaletteCode Function(int index) { return {kFirstFunction + index}; }
    // The user function a code stands for, or -1.
    constexpr int FunctionIndex(int functions) const
    {
        return value >= kFirstFunction && value < kFirstFunction + functions ? value - kFirstFunction : -1;
    }
    constexpr bool operator==(const CPaletteCode&) const = default;
};

struct CKindRow {
    ChipKind kind;
    std::string_view keyword; // the first word of its line in a project file; empty for none
    std::string_view caption; // written on the chip's picture
    std::string_view palette; // the palette button's label
    std::string_view tooltip; // the palette button's tooltip
    std::string_view panel; // the robot panel's status line
    KindFamily family;
    ChipKind endMarker; // the closing marker of a container; Any for others
    bool propertyBox; // its picture carries the small property box
    CKindLimits limits; // each value its property box sets (DELAY and RAND: tenths of a second)
};

// clang-format off
inline constexpr std::array<CKindRow, 26> kKindTable{{
    {ChipKind::Start, "", "START", "", "", "Start", KindFamily::Neutral, ChipKind::Any, false, {}},
    {ChipKind::Call, "CALL", "Call", "", "", "Call", KindFamily::Functions, ChipKind::CallEnd, false, {}},
    {ChipKind::CallEnd, "", "", "", "", "", KindFamily::Neutral, ChipKind::Any, false, {}},
    {ChipKind::Direction, "DIRECTION", "DC Motor", "DC Motor", "DC Motor: drive the motors", "DC Motor", KindFamily::Chips, ChipKind::Any, true, {}},
    {ChipKind::Servo, "SERVO", "Servo", "Servo", "Servo: turn the servos", "Servo", KindFamily::Chips, ChipKind::Any, true, {1, 214}},
    {ChipKind::Voice, "VOICE", "Voice", "Voice", "Voice: play a sound", "Voice", KindFamily::Chips, ChipKind::Any, true, {}},
    {ChipKind::LedMatrix, "LED_MATRIX", "Dot Matrix", "Dot Matrix", "Dot Matrix: show a picture on the lights", "Dot Matrix", KindFamily::Chips, ChipKind::Any, true, {}},
    {ChipKind::PortOn, "PORT_ON", "ON", "ON", "ON: switch outputs on", "ON", KindFamily::Chips, ChipKind::Any, true, {}},
    {ChipKind::PortOff, "PORT_OFF", "OFF", "OFF", "OFF: switch outputs off", "OFF", KindFamily::Chips, ChipKind::Any, true, {}},
    {ChipKind::Var, "VAR", "Variable", "Variable", "Variable: a number with a name", "Variable", KindFamily::Chips, ChipKind::Any, true, {-128, 127}},
    {ChipKind::Calculate, "CALCULATE", "Calculate", "Calculate", "Calculate: work a number out", "Calculate", KindFamily::Chips, ChipKind::Any, true, {-128, 127}},
    {ChipKind::Delay, "DELAY", "Delay", "Delay", "Delay: wait a while", "Delay", KindFamily::Delay, ChipKind::Any, true, {0, 250}},
    {ChipKind::While, "WHILE", "While", "While", "While: repeat while something is true", "While", KindFamily::While, ChipKind::LoopEnd, true, {}},
    {ChipKind::Break, "BREAK", "Break", "Break", "Break: leave the While around it", "Break", KindFamily::While, ChipKind::Any, false, {}},
    {ChipKind::Loop, "LOOP", "Loop", "Loop", "Loop: repeat a number of times", "Loop", KindFamily::While, ChipKind::LoopEnd, true, {0, 127}},
    {ChipKind::LoopEnd, "", "", "", "", "", KindFamily::Neutral, ChipKind::Any, false, {}},
    {ChipKind::If, "IF", "IF", "IF Else", "IF: do one thing or the other", "IF", KindFamily::IfElse, ChipKind::IfEnd, true, {}},
    {ChipKind::Remocon, "REMOCON", "Remote", "Remote Control", "Remote: react to the remote control", "Remote Control", KindFamily::IfElse, ChipKind::SensorEnd, true, {}},
    {ChipKind::IrSensor, "IR_SENSOR", "IR Sensor", "IR Sensor", "IR Sensor: react to the infrared eye", "IR Sensor", KindFamily::IfElse, ChipKind::SensorEnd, true, {}},
    {ChipKind::ContactSw, "CONTACT_SW", "Contact", "Contact S/W", "Contact: react to a switch", "Contact S/W", KindFamily::IfElse, ChipKind::SensorEnd, true, {}},
    {ChipKind::Rand, "RAND", "Rand", "Rand", "Rand: wait a random time", "Rand", KindFamily::IfElse, ChipKind::RandEnd, true, {0, 250}},
    {ChipKind::RandEnd, "", "", "", "", "", KindFamily::Neutral, ChipKind::Any, false, {}},
    {ChipKind::SensorEnd, "", "", "", "", "", KindFamily::Neutral, ChipKind::Any, false, {}},
    {ChipKind::ElseMark, "", "", "", "", "", KindFamily::Neutral, ChipKind::Any, false, {}},
    {ChipKind::BranchHead, "", "", "", "", "", KindFamily::Neutral, ChipKind::Any, false, {}},
    {ChipKind::IfEnd, "", "", "", "", "", KindFamily::Neutral, ChipKind::Any, false, {}},
}};
// clang-format on

// The row of a kind code; null for codes that are no kind (ElseHead is drawn as a branch head).
constexpr const CKindRow* KindRow(int kind)
{
    for (const CKindRow& row : kKindTable)
        if (ToInt(row.kind) == kind)
            return &row;
    return nullptr;
}
constexpr const CKindRow* KindRow(ChipKind kind) { return KindRow(ToInt(kind)); }

// The row's names, empty for codes without a row.
constexpr std::string_view CaptionName(int kind)
{
    return KindRow(kind) ? KindRow(kind)->caption : std::string_view{};
}
constexpr std::string_view PaletteName(int kind)
{
    return KindRow(kind) ? KindRow(kind)->palette : std::string_view{};
}
constexpr std::string_view TooltipText(int kind)
{
    return KindRow(kind) ? KindRow(kind)->tooltip : std::string_view{};
}
constexpr std::string_view PanelName(int kind)
{
    return KindRow(kind) ? KindRow(kind)->panel : std::string_view{};
}
constexpr CKindLimits LimitsOf(ChipKind kind)
{
    return KindRow(kind) ? KindRow(kind)->limits : CKindLimits{};
}

// The kinds a project file names by keyword: every kind a pupil places, and CALL.
constexpr bool IsFileKind(const CKindRow& row) { return !row.keyword.empty(); }

// The row of `kind` in a table of per-kind functions (rows with a `kind` member), or null.
template <typename Rows> constexpr auto KindEntry(const Rows& rows, int kind) -> decltype(&*std::begin(rows))
{
    for (const auto& row : rows)
        if (ToInt(row.kind) == kind)
            return &row;
    return nullptr;
}

// GCC's undefined-behaviour sanitizer instruments comparisons of addresses, which then are no
// constant expressions: in that build the per-kind tables' checks are left to the plain build,
// which makes them at every compile.
#if defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
#define TOVIK_TABLE_CHECK(...) static_assert(true)
#else
#define TOVIK_TABLE_CHECK(...) static_assert(__VA_ARGS__)
#endif

// Whether a table of per-kind functions has a row for every kind a project file names (and
// for START when `withStart`): a static_assert on it makes a kind added to kKindTable
// without its functions fail to build.
template <typename Rows> constexpr bool HasEveryFileKind(const Rows& rows, bool withStart = false)
{
    if (withStart && KindEntry(rows, ToInt(ChipKind::Start)) == nullptr)
        return false;
    for (const CKindRow& row : kKindTable)
        if (IsFileKind(row) && KindEntry(rows, ToInt(row.kind)) == nullptr)
            return false;
    return true;
}

// The table and the kind predicates agree on which kinds close with which marker.
static_assert([] {
    for (const CKindRow& row : kKindTable)
        if (Kind::MarkerFor(ToInt(row.kind)) != (row.endMarker == ChipKind::Any ? -1 : ToInt(row.endMarker)))
            return false;
    return true;
}());

} // namespace tovik
