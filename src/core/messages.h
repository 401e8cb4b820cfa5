#pragma once
// The system's own texts shown to the user, kept in one place so every layer says exactly
// the same words. Texts with a %d or %s are format strings.

namespace tovik::Msg {

constexpr const char* TooManyChips = "Too Many Chips Count !\r\n\r\nNow Chips : %d";
constexpr const char* DeleteChips = "Delete Chips ?";
constexpr const char* DeleteFunction = "Delete Function ?";

} // namespace tovik::Msg
