#pragma once
// CSettings: the settings file Tovik.ini in the per-user folder: section COMM key PORT (the
// serial port number, 1 when missing or unreadable; 0 the editor's virtual robot), COMM keys
// DEVICE<n> (the device a port number stands for, when the user names one), section AUTOSAVE
// key SECONDS (how often unsaved work is kept for recovery) and section VERSION key VER,
// written with the program's version when the file lacks it. What the program does not know
// stays in the file as it was, and the file is written only when a setting changed.
//
// A file that is there but cannot be used (not a regular file, too large, not text,
// unreadable) gives the defaults and a Problem() for the front end to tell once; it is never
// written, so nothing in it is replaced by defaults. The command line only reads the file.

#include <string>

#include "inifile.h"

namespace tovik {

class CSettings {
public:
    // PORT=0: the robot built into the editor rather than a serial port.
    static constexpr int kVirtualRobotPort = 0;

    explicit CSettings(std::string path);

    // Reads the file and takes the port, writing nothing. Returns the port.
    int Load();
    // Reads the file, takes the port, and writes VERSION/VER when it does not hold this
    // version (a missing file is made). Returns the port.
    int Startup();
    int ComPort() const { return m_comPort; }
    // Whether the file names a port (one was chosen once); without one the editor may fall
    // back on its virtual robot.
    bool PortChosen() const { return m_portChosen; }
    // How often unsaved work is copied for recovery: AUTOSAVE/SECONDS, 30 when missing or
    // outside kMinAutosave..kMaxAutosave.
    static constexpr int kDefaultAutosave = 30, kMinAutosave = 1, kMaxAutosave = 3600;
    int AutosaveSeconds() const;
    // Stores a new port number in the file (the RS232 settings do this).
    bool SetComPort(int port);

    // Why the file cannot be used (Msg::SettingsUnusable filled in), empty when it can.
    const std::string& Problem() const { return m_problem; }
    // The reason alone (one of Msg::SettingsReason, filled in).
    const std::string& ProblemReason() const { return m_reason; }

    const std::string& Path() const { return m_path; }
    CIniFile& File() { return m_file; }
    // Writes what changed; true when there was nothing to write. False for a file that
    // cannot be used: the changes then last for this run only.
    bool Save();

private:
    std::string m_path;
    CIniFile m_file;
    std::string m_problem, m_reason;
    int m_comPort = 1;
    bool m_portChosen = false;
};

} // namespace tovik
