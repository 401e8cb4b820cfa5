#include "actiontext.h"

#include <cstdio>

namespace tovik {

std::string HexByte(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

std::string ActionText(const tovik_vm_action& a, const uint8_t* dots)
{
    switch (a.kind) {
    case TOVIK_ACT_MOTOR:
        return "MOTOR " + std::to_string(a.a) + (a.b ? " FWD " : " BWD ") + std::to_string(a.c);
    case TOVIK_ACT_SERVO: return "SERVO " + HexByte(a.a) + " " + std::to_string(static_cast<int>(a.b) - 5);
    case TOVIK_ACT_PORT_ON: return "PORT_ON " + HexByte(a.a);
    case TOVIK_ACT_PORT_OFF: return "PORT_OFF " + HexByte(a.a);
    case TOVIK_ACT_LED_FONT:
        return "LED_MATRIX " + std::to_string(a.a) + " FONT " + HexByte(a.b) + " COLOR " +
            std::to_string(a.c) + " ROTATE " + std::to_string(a.d);
    case TOVIK_ACT_LED_DOTS: {
        std::string line = "LED_MATRIX " + std::to_string(a.a) + " DOTS";
        for (int i = 0; i < 10; ++i)
            line += " " + HexByte(dots[i]);
        return line;
    }
    default: return "ACTION " + std::to_string(a.kind);
    }
}

} // namespace tovik
