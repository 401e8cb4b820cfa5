#pragma once
// ISerialOwner: what an open CSerialPort hands its received bytes to.
//
// Both calls come on the port's reader thread, so an owner guards whatever
// it shares with other threads. An owner must not close the port from
// inside these calls while another thread waits on a lock it holds.

#include <cstdint>

namespace tovik {

class ISerialOwner {
public:
    virtual ~ISerialOwner() = default;
    // Every received chunk of 1 to 80 bytes, in the order the bytes arrived.
    virtual void OnPortReceive(const uint8_t* bytes, int count) = 0;
    // Once, when the line goes away while the port is open (the adapter was
    // unplugged, the far end of a pseudo-terminal closed). The port stays
    // open until its owner closes it, but nothing more will arrive.
    virtual void OnPortLost() {}
};

} // namespace tovik
