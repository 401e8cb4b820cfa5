#pragma once
// CLinkCommands: the commands that talk to the robot over the serial line, each a whole
// flow of the link without a window: download (DOWN with its checks, the version query,
// the compilation, the size rule, the download and the verification), run, stop, version,
// ports, search, and flash (the firmware update).
//
// The port is the one the editor would use: COMM PORT of the settings file and the devices
// its COMM DEVICE<n> keys name; --port N picks another port number and --device PATH a
// device directly. Each command owns one CRobotLink for its run; the link's threads are
// ended before the command returns. Ctrl+C during a download cancels it as the progress
// display's Cancel does.

#include "cli/command.h"

namespace tovik::cli {

class CLinkCommands {
public:
    // download FILE.rpj [--device PATH | --port N]: progress in percent on standard error,
    // "DownLoad Successfully Finished!!!" on standard output, or the system's message on
    // standard error and status 1.
    static int Download(const CommandArgs& args, CCommandIo& io);
    // run / stop [--device PATH | --port N]: starts or stops the stored program.
    static int Run(const CommandArgs& args, CCommandIo& io);
    static int Stop(const CommandArgs& args, CCommandIo& io);
    // version [--device PATH | --port N]: the robot's firmware version in two hex digits ("0F").
    static int Version(const CommandArgs& args, CCommandIo& io);
    // ports: every port number with the device it stands for ("-" for none); the
    // configured port is marked with '*'. Under a device, indented: what is behind it (a
    // USB adapter with its chip and USB id, a pseudo-terminal, a serial port, nothing) and
    // its stable names under /dev/serial.
    static int Ports(const CommandArgs& args, CCommandIo& io);
    // flash [--model DD|EE] [--device PATH | --port N]: re-flashes the robot's firmware with
    // the image of the model its boot loader announces (--model: refuse any other model).
    // The steps and the progress on standard error, "4. The upgrade is complete." on
    // standard output; Ctrl+C stops.
    static int Flash(const CommandArgs& args, CCommandIo& io);
    // doctor [--fix] [--device PATH | --port N]: why the robot is (not) heard: the sentence
    // for the pupil and the fix for the teacher; status 0 only when the robot answers. With
    // --fix, a cause the package's helper can fix is fixed through pkexec; status 0 when
    // that worked.
    static int Doctor(const CommandArgs& args, CCommandIo& io);
    // search: tries ports 1..10 for a robot; prints the message and the port found.
    static int Search(const CommandArgs& args, CCommandIo& io);
};

} // namespace tovik::cli
