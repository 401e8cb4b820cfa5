#pragma once
// CSettings: the editor's settings file Tovik.ini in the per-user folder: section COMM key
// PORT (the serial port number, 1 when missing or unreadable) and section VERSION key VER,
// written "3.0.0" at every start. A malformed file gives the defaults; it is rewritten
// with the entries that could be read.

#include <string>

#include "inifile.h"

namespace tovik {

class CSettings {
public:
    static constexpr const char* kVersion = "3.0.0";

    explicit CSettings(std::string path);

    // Reads the file, takes the port, writes VERSION/VER. Returns the port.
    int Startup();
    int ComPort() const { return m_comPort; }
    // Stores a new port number in the file (the RS232 settings do this).
    bool SetComPort(int port);

    const std::string& Path() const { return m_path; }
    CIniFile& File() { return m_file; }
    bool Save() const { return m_file.Save(m_path); }

private:
    std::string m_path;
    CIniFile m_file;
    int m_comPort = 1;
};

} // namespace tovik
