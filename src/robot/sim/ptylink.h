// CPtyLink: a pseudo-terminal standing in for a serial port, with a symbolic
// link naming its device so that the program under test opens the link as it
// would open /dev/ttyUSB0.
//
// The object owns the master side (the robot's end of the line), keeps the
// slave side open so that the master never sees a hang-up while the other
// program closes and reopens the device, and removes the link when it goes,
// but only while the link still names its own device. Used by the simulated
// robot and by the ATmega8 harness.
#pragma once

#include <string>

namespace tovik {

class CPtyLink {
public:
    CPtyLink() = default;
    ~CPtyLink();
    CPtyLink(const CPtyLink&) = delete;
    CPtyLink& operator=(const CPtyLink&) = delete;

    // Creates the pty in raw mode at 9600 baud (non-blocking master) and, when
    // `link` is not empty, makes `link` a symbolic link to its device; an old
    // symbolic link there is replaced, anything else is refused. False with
    // `error` set on failure.
    bool Open(const std::string& link, std::string& error);

    int Master() const { return m_master; }
    std::string Device() const;

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_link;
};

} // namespace tovik
