#pragma once
// CCIdentifier: turns a user's function or variable name into the identifier the exported
// C file uses. Names the editor makes are letters and digits, so they are almost always
// taken as they are (CN stays CN). A name that C or the robot runtime already gives a
// meaning to (a keyword, a macro or routine of main.h, a register macro of avr-libc such
// as SP or PORTB, a LOOP counter lcv0, ...), or that is no identifier at all (it starts
// with a digit), gets the prefix "u_", which no user name can carry; any byte that is not
// a letter or a digit becomes "_XX" (hexadecimal) so nothing but an identifier gets out.

#include <string>
#include <string_view>

namespace tovik {

class CCIdentifier {
public:
    static std::string For(std::string_view name);
    // True for names that already mean something in the translation unit.
    static bool IsReserved(std::string_view name);
    // Only ASCII letters and digits, at least one character.
    static bool IsPlainName(std::string_view name);
};

} // namespace tovik
