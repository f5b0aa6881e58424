#pragma once
// Wi-Fi devices (fans or the gateway) waiting in SmartConfig mode, on
// loopback: one UDP socket on 127.0.0.1 (or ::1) at a port the system picks,
// which the phone's SmartConfig target settings point at. Every datagram's
// length goes to the device decoder; once the datum is whole and checked,
// each simulated device answers the phone: first byte (|SSID| + |password| +
// 9) mod 256, its MAC, its address. IPv4 answers go to 127.0.0.1 at the
// phone's listening port (the setting "smartconfig.portListening4", 18266
// by default); IPv6 answers go to ::1 at the port the datum carries.
// Per device a test can make it answer with a wrong first byte, stay
// silent, answer several times, or answer only some time after the first
// datagram.
//
// Threads: one receiver thread of its own; the accessors and waits are for
// any thread. Nothing is ever sent off the machine.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Bytes.hpp"
#include "sim/wifi/SimSmartConfigDecoder.hpp"

namespace sim {

struct SimWifiDevice {
  platform::Bytes mac{0x18, 0xfe, 0x34, 0xa1, 0xb2, 0xc3};
  platform::Bytes address{192, 168, 1, 40};  // 4 bytes, or 16 in IPv6 mode
  std::optional<uint8_t> firstByte;           // a wrong first byte, when set
  bool silent = false;
  int replyCount = 1;
  int answerAfterMilliseconds = 0;  // counted from the first datagram
};

class SimSmartConfigDevice {
 public:
  struct Options {
    bool ipv6 = false;
    std::vector<SimWifiDevice> devices{SimWifiDevice{}};
  };

  explicit SimSmartConfigDevice(Options options);
  ~SimSmartConfigDevice();
  SimSmartConfigDevice(const SimSmartConfigDevice&) = delete;
  SimSmartConfigDevice& operator=(const SimSmartConfigDevice&) = delete;

  // The port the phone sends its datagrams to.
  int port() const { return port_; }
  size_t datagramCount() const;
  std::vector<size_t> lengths() const;
  std::optional<SmartConfigDatum> decoded() const;
  size_t repliesSent() const;
  // Waits (bounded) until at least `count` datagrams came; false on time-out.
  bool waitForDatagrams(size_t count, int timeoutMilliseconds) const;
  bool waitForReplies(size_t count, int timeoutMilliseconds) const;

 private:
  void run();
  void answerDueDevices(double now);
  void sendReply(const SimWifiDevice& device);

  Options options_;
  int fd_ = -1, wakeFd_ = -1, port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<size_t> lengths_;
  SimSmartConfigDecoder decoder_;
  std::optional<double> firstDatagramAt_;
  std::vector<bool> answered_;
  size_t repliesSent_ = 0;
};

}  // namespace sim
