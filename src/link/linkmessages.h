#pragma once
// The link's texts for the user and for the progress display, exactly as the
// system shows them. Texts with %d are format strings. The checks' texts are
// the core's, so every layer says the same words.

#include "core/messages.h"

namespace tovik::LinkMsg {

constexpr const char* CurrentDownload = "Current Download...";
constexpr const char* ConnectionError = "RS232 Connection Error!!!";
constexpr const char* VariableDefine = Msg::VariableDefine;
constexpr const char* UndefinedVariable = Msg::UndefinedVariable;
constexpr const char* RobotVersion = "Robot Version Error!!!";
constexpr const char* EepromOverflow = Msg::EepromOverflow;
constexpr const char* DownloadOk = "DownLoad Successfully Finished!!!";
constexpr const char* DownloadFail = "DownLoad Fail !!!";
constexpr const char* AlreadyOpen = "Already Port No.%d Opened !!!";
constexpr const char* CloseAndRetry = "Please, Close Port! and Retry !!!";
constexpr const char* SearchOk = "Comport Successfully Find!!!";
constexpr const char* SearchFail = "Comport Search Fail !!!";

// The firmware updater: NEXT while the robot still talks.
constexpr const char* RobotPowerOff = "로봇전원을 꺼주세요!";
// Its failures, each saying what happened and what to do next. The GUI translates them in
// the context "tovik::LinkMsg". A greeting that goes wrong leaves the wizard waiting for the
// next one; nothing of the firmware has been sent then.
constexpr const char* UpdateGreetingWrong =
    "The robot's boot loader gave a wrong answer to the updater's greeting, so the update did not "
    "start. Switch the robot off and on again to try once more.";
constexpr const char* UpdateGreetingSilent =
    "The robot's boot loader announced itself but did not answer the updater's greeting, so the "
    "update did not start. Switch the robot off and on again to try once more.";
// A transfer that broke off: part of the firmware is overwritten.
constexpr const char* UpdateBrokenOff =
    "The robot stopped asking for the firmware in the middle of the update: the cable was pulled "
    "or the robot lost its power. The robot will not run a program until an update succeeds. "
    "Check the cable, switch the robot off and run the update again.";
// Nothing was sent: the image carried inside Tovik does not convert.
constexpr const char* UpdateImageDamaged =
    "The firmware image inside Tovik is damaged, so nothing was sent to the robot and it keeps "
    "the firmware it has. Install Tovik again.";
constexpr const char* UpdateDisturbed =
    "The robot asked for the same part of the firmware again and again: the line to it is "
    "disturbed. The robot will not run a program until an update succeeds. Check the cable, "
    "switch the robot off and run the update again.";
// The Mode popup's updater without an open port.
constexpr const char* PortUnavailable = "통신포트를 사용할 수 없습니다!";

// Why a download failed: the line under "DownLoad Fail !!!". %d/%s as marked.
namespace FailReason {
constexpr const char* NoAnswer = "No answer from the robot since byte %d of the download.";
constexpr const char* WrongAnswer = "After byte %d the robot answered %s where %s was expected.";
constexpr const char* Differs = "The image read back differs at address %04X: %s was sent, %s came back.";
constexpr const char* Incomplete = "The image read back from the robot was incomplete.";
constexpr const char* LineLost = "The line to the robot was lost.";
constexpr const char* Cancelled = "Cancelled.";
constexpr const char* NotBytes = "The image holds an entry that is no byte.";
} // namespace FailReason

// The line under a refused robot: a firmware too old, or a device that answers nonsense.
constexpr const char* TooOldFirmware = "The robot's firmware is version %02X; Tovik needs %02X or newer.";
constexpr const char* NoVersionAnswer = "Something answers on this line, but not with a robot's version.";

// RUN or STOP (%s) went out, but the robot fell silent right after.
constexpr const char* CommandUnheard =
    "Robot Not Heard !!!\r\n\r\n%s was sent, but nothing has been heard from the robot since: the command "
    "may not have arrived. Check the robot's power and cable, then try again.";

// RUN after a download that failed: the robot dropped its old program when the download
// began. The GUI translates it in the context "tovik::LinkMsg".
constexpr const char* NoValidProgram =
    "There is no valid program on the robot: the last download failed, so RUN would do nothing. "
    "Press DOWN to send the program again.";

// Progress display lines.
constexpr const char* Compiling = "Make File Generating...";
constexpr const char* Downloading = "Data Downloading...";
constexpr const char* Verifying = "Data Verifying...";
constexpr const char* Searching = "ComPort Auto Searching...";

// The connection doctor: one sentence for the pupil and one line for the teacher per cause,
// with %1.. for what was found. The GUI translates them in the context "tovik::LinkMsg::Doctor".
namespace Doctor {
constexpr const char* HealthyPupil = "The robot answers on %1.";
constexpr const char* HealthyTeacher = "Nothing to fix.";
constexpr const char* NoAdapterPupil =
    "The robot's cable is not plugged in: plug it into a USB socket of the computer.";
constexpr const char* NoAdapterTeacher =
    "No USB serial adapter is seen on the USB bus. Try another socket or another cable.";
constexpr const char* AdapterNoPortPupil =
    "The computer sees the robot's cable but made no port for it. Unplug the cable and plug it in again.";
constexpr const char* AdapterNoPortTeacher =
    "The adapter %1 is on the USB bus but has no serial port; check that its kernel driver is loaded.";
constexpr const char* BrlttyPupil =
    "The braille service of the computer took the robot's cable. Ask your teacher to fix it.";
constexpr const char* BrlttyTeacher =
    "brltty claims the adapter %1. Run tovik-serial-fix as an administrator, or by hand: sudo systemctl "
    "mask --now brltty-udev.service brltty.service, then unplug and plug in the cable. Braille "
    "displays are then no longer found by themselves.";
constexpr const char* PermissionPupil =
    "This account may not use the robot's cable. Ask your teacher to fix it.";
constexpr const char* PermissionTeacher =
    "The user is not in the group %1 that owns %2. Run tovik-serial-fix as an administrator, or by "
    "hand: sudo usermod -aG %1 USER; the user then logs out and in again.";
constexpr const char* NoUdevRuleTeacher =
    "%1 may not be opened by this user and Tovik's udev rule is missing. Install the Tovik package "
    "again (it brings /usr/lib/udev/rules.d/70-tovik-serial.rules), or add the user to the group %2.";
constexpr const char* BusyPupil = "Another program uses the robot's cable: %1. Close it and try again.";
constexpr const char* BusyTeacher = "%2 is held open by %1 (process %3).";
constexpr const char* BusyUnknown = "another program";
constexpr const char* ModemManagerPupil =
    "The modem service of the computer is looking at the robot's cable. Wait a few seconds and try again.";
constexpr const char* ModemManagerTeacher =
    "ModemManager is running and does not ignore the adapter %1. Run tovik-serial-fix as an "
    "administrator, or add a udev rule setting ENV{ID_MM_DEVICE_IGNORE}=\"1\" for it.";
constexpr const char* RobotSilentPupil =
    "The cable works but the robot does not answer: switch the robot on and check the cable to the robot.";
constexpr const char* RobotSilentTeacher = "%1 opens, but the robot does not answer on it.";
constexpr const char* NotRobotPupil =
    "Something answers on the cable, but it is not the robot. Check that the cable goes to the robot.";
constexpr const char* NotRobotTeacher = "%1 receives bytes that are not the robot's answers.";
constexpr const char* OpenFailedPupil = "The robot's cable cannot be opened. Ask your teacher to look at it.";
constexpr const char* OpenFailedTeacher = "Opening %1 fails: %2.";
constexpr const char* PortFreePupil =
    "Nothing stops Tovik from using %1. Choose it to see whether the robot answers.";
constexpr const char* PortFreeTeacher = "%1 opens and no other program holds it.";
} // namespace Doctor

// The teacher's fix (tovik-serial-fix through pkexec): what came of it. The GUI translates
// them in the context "tovik::LinkMsg::Fix".
namespace Fix {
constexpr const char* NothingToFix =
    "Tovik cannot fix this by itself. The line for the teacher says what to do.";
constexpr const char* BrlttyWarning =
    "The braille service will be stopped for good: a braille display on a USB serial adapter is then "
    "no longer found by itself.";
constexpr const char* GroupDone =
    "Done: this account may use the robot's cable after the next login. Log out, log in again and "
    "try the robot.";
constexpr const char* RuleDone = "Done: Tovik's rule for the cable is in place. Unplug the robot's cable "
                                 "and plug it in again.";
constexpr const char* ModemManagerDone =
    "Done: the modem service leaves the robot's cable alone. Unplug the cable and plug it in again.";
constexpr const char* BrlttyDone =
    "Done: the braille service no longer takes the robot's cable. Unplug the cable and plug it in again.";
constexpr const char* Dismissed = "Nothing was changed: the administrator's password was not given.";
constexpr const char* Refused =
    "Nothing was changed: this account may not make the change, or Tovik's fix helper is not "
    "installed. Ask your teacher.";
constexpr const char* NoPkexec =
    "Nothing was changed: pkexec cannot be started (%1). Install pkexec, or make the fix by hand as "
    "the line for the teacher says.";
constexpr const char* Failed = "The fix did not work (the helper ended with status %1): %2";
} // namespace Fix

} // namespace tovik::LinkMsg
