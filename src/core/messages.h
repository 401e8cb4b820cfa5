#pragma once
// The system's own texts shown to the user, kept in one place so every layer says exactly
// the same words. Texts with a %d or %s are format strings; texts with %1, %2 are filled
// by Fill here and by QString::arg where the GUI translates them.

#include <initializer_list>
#include <string>
#include <string_view>

namespace tovik::Msg {

// `text` with %1, %2 ... (up to %9) replaced by the arguments in order.
inline std::string Fill(std::string_view text, std::initializer_list<std::string_view> args)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t n = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - '1') : args.size();
        if (text[i] == '%' && n < args.size()) {
            out += args.begin()[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Editing.
constexpr const char* TooManyChips = "Too Many Chips Count !\r\n\r\nNow Chips : %d";
constexpr const char* DeleteChips = "Delete Chips ?";
constexpr const char* DeleteFunction = "Delete Function ?";

// The name of a new function.
constexpr const char* FunctionNameLength = "The length of function name is between 4 and 6 !";
constexpr const char* FunctionNameCharacters = "Use only letters or nember !";
constexpr const char* FunctionNameTaken = "The same name is existed !";

// Leaving the editor.
constexpr const char* SaveBeforeClosing = "Save changes to program before closing ?";
constexpr const char* ExitProgram = "Exit program ?";

// Checks before a download, and the size rule of the image.
constexpr const char* EmptyProgram = "Empty Program !!!";
constexpr const char* BreakPosition = "'Break' Chip Position Error !!!";
constexpr const char* VariableDefine = "Variable Define Error !!!";
constexpr const char* UndefinedVariable = "Undefined Variable Error !!!";
// Which variable, on the line under "Undefined Variable Error !!!".
namespace UndefinedReason {
constexpr const char* NotDeclared = "No VAR chip declares %s.";
constexpr const char* NoneChosen = "%s without a variable: choose one in the chip's dialog.";
} // namespace UndefinedReason
constexpr const char* EepromOverflow = "EEPROM OverFlow !";
// The plain words under a download's refusal.
namespace DownloadReason {
constexpr const char* BreakOutsideWhile = "A BREAK only works inside a WHILE.";
constexpr const char* VarWithoutName = "A VAR chip has no name: give it one in its dialog.";
constexpr const char* TooManyVariables = "The robot has room for 16 variables: this VAR chip names one more.";
} // namespace DownloadReason
// What a chip that will do nothing on the robot needs, in its tooltip on the canvas.
namespace IdleReason {
constexpr const char* CalculateWithoutResult =
    "This CALCULATE has no result variable: choose where the answer goes in its dialog.";
constexpr const char* CalculateWithoutSecond =
    "This CALCULATE has no second number: choose a value or a variable in its dialog.";
constexpr const char* VarWithoutName = "This VAR has no name: give it one in its dialog.";
constexpr const char* MotorWithoutMotor = "This DC Motor chip drives no motor: tick one in its dialog.";
constexpr const char* ServoWithoutServo = "This Servo chip turns no servo: tick one in its dialog.";
constexpr const char* OnWithoutPort = "This ON chip switches nothing on: choose a port in its dialog.";
constexpr const char* OffWithoutPort = "This OFF chip switches nothing off: choose a port in its dialog.";
constexpr const char* VoiceWithoutPort = "This Voice chip has no port: choose one in its dialog.";
constexpr const char* DotMatrixWithoutPort = "This Dot Matrix chip has no port: choose one in its dialog.";
constexpr const char* DelayWithoutTime = "This Delay waits 0 seconds: give it a time in its dialog.";
constexpr const char* LoopWithoutCount =
    "This Loop repeats 0 times, so its chips never run: give it a count in its dialog.";
constexpr const char* RemoteWithoutKey =
    "This Remote chip waits for no key, so its chips never run: choose keys in its dialog.";
} // namespace IdleReason

// Project files: loading, opening and saving.
constexpr const char* TooBigFile = "Too Big File size!!!";
constexpr const char* FileVersion = "file Version Error!!!";
constexpr const char* LoadingVerify = "Loading data Verify Fail !!!";
constexpr const char* FileLoading = "File Loading Error !!!";
constexpr const char* FileNotExisted = "File  %s\r\n\r\nis not existed.";
// Our own texts for what the file system refuses; %s are the file and the reason.
constexpr const char* FileReading = "File Reading Error !!!\r\n\r\n%s\r\n\r\n%s";
// A save that failed: the file, the reason, and what became of the files already there.
constexpr const char* ProjectNotSaved =
    "File Saving Error !!!\r\n\r\n%s\r\n\r\n%s\r\n\r\nNothing was saved: the files already there are as "
    "they were.";
constexpr const char* ProjectPartlySaved =
    "File Saving Error !!!\r\n\r\n%s\r\n\r\n%s\r\n\r\nSome of the project's files were replaced before "
    "this one failed: save again, or save under a new name.";
// Why a save refused a place: the line under the file's name.
namespace SaveReason {
constexpr const char* FolderLink =
    "The folder is a symbolic link. Tovik does not save through links (it could overwrite another "
    "project): save under a new name in a real folder.";
constexpr const char* FileLink = "The file is a symbolic link. Tovik does not save through links (it could "
                                 "overwrite another project): save under a new name.";
} // namespace SaveReason
// A name in a project file that could put more than a name into the exported C text.
constexpr const char* InvalidName =
    "Invalid Name Error !!!\r\n\r\n%s\r\n\r\nNames may hold only letters and digits.";
// A project name that cannot be a file name, or cannot go into the makefile.
constexpr const char* InvalidProjectName =
    "Invalid Project Name !!!\r\n\r\n%s\r\n\r\nUse letters, digits, '_', '-' and '.' only.";
// A project named like the makefile beside it: make would take its program for the makefile.
constexpr const char* MakefileProjectName =
    "Invalid Project Name !!!\r\n\r\n%s\r\n\r\nThe makefile of the project folder has this name.";
// A project text the reader would refuse (only a program far beyond what the robot holds).
constexpr const char* TooBigToSave =
    "Too Big File size!!!\r\n\r\nThe project would take %d bytes; Tovik opens files of up to %d bytes. "
    "Nothing was saved.";
// An export whose project folder would be the folder of the file it reads.
constexpr const char* ExportOverSource =
    "File Saving Error !!!\r\n\r\n%s\r\n\r\nThe export would overwrite the project it reads.";

// Blocks (WHILE, LOOP, IF and the sensor, remote and random containers) inside each other.
constexpr const char* NestingTooDeep =
    "Nesting Too Deep !!!\r\n\r\nBlocks can sit at most %d inside each other.";

// Unsaved work kept in the user's Tovik folder for the next start after a crash. The offer
// names the project (%s) and when the copy was written (%s).
constexpr const char* RecoveryOffer =
    "Tovik found work that was not saved when it last stopped:\r\n\r\n%s\r\nkept at %s.\r\n\r\n"
    "Recover it now?\r\n\r\nYes opens it. No deletes it. Later keeps it for the next start.";
constexpr const char* RecoveryNewProgram = "a new program that was never saved";
constexpr const char* RecoveryProject = "the project %s in %s";
constexpr const char* RecoveryDamaged =
    "The work kept for recovery cannot be read: %s\r\n\r\nNothing of it was loaded. The file is kept "
    "as\r\n%s";
constexpr const char* AutosaveFailed = "Autosave Error !!!\r\n\r\nThe copy of your work kept in case of a "
                                       "crash could not be written:\r\n%s\r\n\r\n"
                                       "Your work is still open: save it with Ctrl+S.";

// An undo step that could not be made (never for a step the history took itself).
constexpr const char* UndoFailed = "Undo Error !!!\r\n\r\nThe program stays as it was.";

// Why a recovery copy cannot be used: the sentence after "cannot be read:".
namespace RecoveryReason {
constexpr const char* NotRecovery = "it is not a Tovik recovery file.";
constexpr const char* Version = "it was written by a newer Tovik (version %lld; this one reads up to %lld).";
constexpr const char* Length = "it is cut short or too long: it holds %lld bytes of %lld.";
constexpr const char* Changed = "it was changed after it was written (its check does not match).";
constexpr const char* Unreadable = "the program in it cannot be read.";
} // namespace RecoveryReason

// The settings file Tovik.ini when it is there but cannot be used: %1 the file, %2 why (one
// of SettingsReason). The editor adds SettingsForThisRun, since its changes are not written.
constexpr const char* SettingsUnusable =
    "The settings file %1 cannot be used: %2\r\n\r\nTovik uses its default settings and leaves the file "
    "as it is.";
constexpr const char* SettingsForThisRun = "Settings you change now last until Tovik closes.";
namespace SettingsReason {
constexpr const char* NotRegular = "it is not a regular file.";
constexpr const char* TooBig = "it is larger than %1 bytes.";
constexpr const char* NotText = "line %1 is not UTF-8 or UTF-16 text.";
constexpr const char* Unreadable = "it cannot be read (%1).";
} // namespace SettingsReason

// Why a project did not load: the second line under "File Loading Error !!!".
namespace LoadReason {
constexpr const char* Empty = "The file is empty.";
constexpr const char* NotTovik = "This is not a Tovik project: its first line is not \"TovikCode\".";
constexpr const char* TooBig = "The file is larger than %d bytes.";
constexpr const char* NotRegular = "It is not a regular file.";
constexpr const char* Version = "Line 2: the file is of version %d; Tovik reads versions up to %d.";
constexpr const char* Braces = "The file has %d \"{\" lines but %d \"}\" lines.";
constexpr const char* UnknownWord = "Line %d: \"%s\" is not a word of a Tovik project.";
constexpr const char* Misplaced = "Line %d: \"%s\" cannot stand here.";
constexpr const char* SecondMain = "Line %d: a second MAIN section.";
constexpr const char* BadProperty = "Line %d: a line under %s must begin with ON or OFF.";
constexpr const char* BadCondition = "Line %d: the condition of %s cannot be read.";
constexpr const char* BadLine = "Line %d: the %s line cannot be read.";
constexpr const char* NoKeys = "Line %d: a REMOCON needs a \"{\" line and a KEY line.";
constexpr const char* NoFunction = "Line %d: there is no function %s.";
constexpr const char* BadName = "Line %d: the name %s holds more than letters and digits.";
constexpr const char* TooManyChips = "Line %d: the program grows past %d chips.";
constexpr const char* TooManyFunctionChips = "Line %d: the functions grow past %d chips.";
constexpr const char* TooDeep = "Line %d: blocks sit more than %s inside each other.";
} // namespace LoadReason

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
// Our own texts for a dialog left without the names its chip needs.
constexpr const char* ChooseVariable = "Choose a variable, or New Var. to make one !";
constexpr const char* ChooseResult = "Choose the variable that gets the result !";
constexpr const char* ChooseOperands = "Choose a variable or Value for both operands !";
constexpr const char* ChooseCompare = "Choose a variable on the left, and a variable or Value on the right !";
// What a number box says when its text is no whole number, or lies outside its range.
constexpr const char* EnterInteger = "Please enter an integer.";
constexpr const char* EnterIntegerBetween = "Please enter an integer between %d and %d.";

// The window's file commands.
constexpr const char* SaveWorkSpace = "Save Current WorkSpace ?";
constexpr const char* OpenWorkspaceTitle = "Open Workspace...";
constexpr const char* ProjectFilter = "Project File (*.rpj)";

// The virtual robot.
constexpr const char* VirtualRobotFirmware =
    "The virtual robot always runs the newest firmware: there is nothing to update.\r\n\r\n"
    "To update a real robot, choose its port in RS232, Port Settings first.";

} // namespace tovik::Msg
