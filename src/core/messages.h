#pragma once
// The system's own texts shown to the user, kept in one place so every layer says exactly
// the same words. Texts with a %d or %s are format strings.

namespace tovik::Msg {

constexpr const char* TooManyChips = "Too Many Chips Count !\r\n\r\nNow Chips : %d";
constexpr const char* DeleteChips = "Delete Chips ?";
constexpr const char* DeleteFunction = "Delete Function ?";

// Checks before a download, and the size rule of the image.
constexpr const char* EmptyProgram = "Empty Program !!!";
constexpr const char* BreakPosition = "'Break' Chip Position Error !!!";
constexpr const char* VariableDefine = "Variable Define Error !!!";
constexpr const char* UndefinedVariable = "Undefined Variable Error !!!";
constexpr const char* EepromOverflow = "EEPROM OverFlow !";

} // namespace tovik::Msg
