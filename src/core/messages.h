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

// Project files: loading, opening and saving.
constexpr const char* TooBigFile = "Too Big File size!!!";
constexpr const char* FileVersion = "file Version Error!!!";
constexpr const char* LoadingVerify = "Loading data Verify Fail !!!";
constexpr const char* FileLoading = "File Loading Error !!!";
constexpr const char* FileNotExisted = "File  %s\r\n\r\nis not existed.";
// Our own texts for what the file system refuses; %s are the file and the reason.
constexpr const char* FileReading = "File Reading Error !!!\r\n\r\n%s\r\n\r\n%s";
constexpr const char* FileSaving = "File Saving Error !!!\r\n\r\n%s\r\n\r\n%s";
// A name in a project file that could put more than a name into the exported C text.
constexpr const char* InvalidName =
    "Invalid Name Error !!!\r\n\r\n%s\r\n\r\nNames may hold only letters and digits.";
// A project name that cannot be a file name, or cannot go into the makefile.
constexpr const char* InvalidProjectName =
    "Invalid Project Name !!!\r\n\r\n%s\r\n\r\nUse letters, digits, '_', '-' and '.' only.";

// Property dialogs.
constexpr const char* ServoRange = "Input of sorvo has to be between 1 and 214.";
constexpr const char* TooManyVariables = "Maximum number of a variable is 16 !";
constexpr const char* MakeNewVariable = "Make new variable ?";
constexpr const char* SameVariableName = "The same variable name is existed !";
constexpr const char* VariableNameLength = "Maxmum letter of a variable name is 2 !";
constexpr const char* VariableNameSpace = "You can't use empty space for the name !";
constexpr const char* VariableNameDigit = "You can't start the name with number !";
constexpr const char* VariableNameLetters = "Use only letters or number !";
constexpr const char* OnlyInteger = "Use only integer !";
constexpr const char* VariableRange = "Variable has value between -128 and 127 !";
// What a number box says when its text is no whole number, or lies outside its range.
constexpr const char* EnterInteger = "Please enter an integer.";
constexpr const char* EnterIntegerBetween = "Please enter an integer between %d and %d.";

} // namespace tovik::Msg
