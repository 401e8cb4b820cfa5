#pragma once
// CSettings: the settings file Tovik.ini in the per-user folder: section COMM key PORT (the
// serial port number, 1 when missing or unreadable; 0 the editor's virtual robot), COMM keys
// DEVICE<n> (the device a port number stands for, when the user names one), section AUTOSAVE
// key SECONDS (how often unsaved work is kept for recovery) and section VERSION key VER,
// written with the program's version at every start of the editor. A malformed file gives
// the defaults; the editor rewrites it with the entries that could be read. The command
// line only reads it.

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
    // Reads the file, takes the port, writes VERSION/VER. Returns the port.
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

    const std::string& Path() const { return m_path; }
    CIniFile& File() { return m_file; }
    bool Save() const { return m_file.Save(m_path); }

private:
    std::string m_path;
    CIniFile m_file;
    int m_comPort = 1;
    bool m_portChosen = false;
};

} // namespace tovik
