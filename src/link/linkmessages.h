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

// The firmware updater: NEXT while the robot still talks, and the boot loader's greeting
// unanswered (with a space) or answered wrongly (RobotVersion).
constexpr const char* RobotPowerOff = "로봇전원을 꺼주세요!";
constexpr const char* RobotVersionSilent = "Robot Version Error !!!";
// The Mode popup's updater without an open port.
constexpr const char* PortUnavailable = "통신포트를 사용할 수 없습니다!";

// Progress display lines.
constexpr const char* Compiling = "Make File Generating...";
constexpr const char* Downloading = "Data Downloading...";
constexpr const char* Verifying = "Data Verifying...";
constexpr const char* Searching = "ComPort Auto Searching...";

} // namespace tovik::LinkMsg
