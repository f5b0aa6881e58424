#pragma once
// A phone on a home network (192.168.1.5 on its Wi-Fi interface) whose
// SmartConfig runs reach simulated devices on loopback: every target points
// at the simulated device's port on 127.0.0.1, the listener binds to
// loopback, and the time windows are scaled down (45 s of sending becomes a
// few seconds at most). For tests and the launcher's demo runs; nothing is
// ever sent off the machine.
#include <memory>

#include "sim/wifi/SimSmartConfigDevice.hpp"

namespace sim {

// A UDP port free on both 127.0.0.1 and ::1 at the time of asking (0 when
// none was found).
int freeUdpPort();

// The SmartConfig time windows: datagram intervals of 1 ms, the sending and
// the final receiving window as given.
void scaleSmartConfigWindows(int sendingMs, int receivingMs);

// Every SmartConfig target and the listener on loopback, the phone at
// 192.168.1.5, a free listening port, and windows of 3 s and 150 ms.
void pointSmartConfigAtLoopback();

// A simulated device that the phone's datagrams reach (the target ports are
// set to its port).
std::unique_ptr<SimSmartConfigDevice> startSmartConfigDevice(SimSmartConfigDevice::Options options);

}  // namespace sim
