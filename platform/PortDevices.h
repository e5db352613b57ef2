#pragma once
// The devices of the Windows ports class as plain records, and what they say of one port. The
// records are read from SetupAPI on Windows; the description is made here, the same for every
// build, so that it is tested without SetupAPI.
#include <string>
#include <vector>

namespace platform {

struct PortDevice {
    std::string portName;      // PortName of the device's key: COM7
    std::string friendlyName;  // USB Serial Port (COM7)
    std::string maker;         // FTDI
    std::string hardwareId;    // the first hardware id: USB\VID_0403&PID_6001&REV_0600
    std::string instanceId;    // USB\VID_0403&PID_6001\A1B2C3D4
    int latencyTimerMs = -1;   // an FTDI adapter's LatencyTimer; -1 when not read
};

// An FTDI adapter holds received bytes up to its latency timer; only these have one to read.
bool IsFtdiDevice(const std::string& hardwareId);

// What the device named COM<n> is: a USB adapter's product, maker, serial number and VID:PID,
// "built-in serial port" for a port of the board, else its name and maker; empty when no
// device has that name or nothing is known of it. A latency timer above 2 ms is told, with
// where to lower it.
std::string DescribePortDevice(const std::vector<PortDevice>& devices, int port);

}  // namespace platform
