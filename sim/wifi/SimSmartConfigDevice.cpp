/*
 * Simulates Wi-Fi devices that listen for SmartConfig datagrams on a loopback UDP socket and
 * answer the sender. The constructor binds the socket to a port the system chooses and starts a
 * receiver thread running run(). That thread records each datagram's length and feeds it to the
 * decoder. Once a datum is decoded, answerDueDevices picks the devices whose delay has passed and
 * sendReply sends their answers. One mutex guards the lengths, decoder, first-datagram time,
 * answered flags and reply count, and the condition variable wakes the wait methods on each new
 * datagram or reply.
 */
#include "sim/wifi/SimSmartConfigDevice.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/Settings.hpp"

namespace sim {

namespace {

// The poll timeout also bounds how late a delayed device answers, since due devices are checked
// only after each poll returns, even when nothing arrived.
constexpr int kPollMilliseconds = 5;

// Steady-clock seconds, so answer delays counted from the first datagram don't jump when wall time
// changes.
double monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Writes the size of the filled family structure into length, which bind, getsockname and sendto
// need so they read only that part of the storage.
sockaddr_storage loopback(bool ipv6, int port, socklen_t& length) {
  sockaddr_storage storage{};
  if (ipv6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
    a->sin6_family = AF_INET6;
    a->sin6_addr = in6addr_loopback;
    a->sin6_port = htons(static_cast<uint16_t>(port));
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&storage);
    a->sin_family = AF_INET;
    a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a->sin_port = htons(static_cast<uint16_t>(port));
    length = sizeof *a;
  }
  return storage;
}

}  // namespace

// answered_ holds one flag per configured device, all false at first, and a flag is never cleared,
// so each device answers at most once.
SimSmartConfigDevice::SimSmartConfigDevice(Options options)
    : options_(std::move(options)), answered_(options_.devices.size(), false) {
  fd_ = socket(options_.ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  socklen_t length = 0;
  // Port 0 lets the system pick a free port; getsockname then reads the chosen one back into
  // address.
  sockaddr_storage address = loopback(options_.ipv6, 0, length);
  if (fd_ < 0 || wakeFd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Close whichever descriptors were opened before throwing, since a destructor never runs for a
    // constructor that throws.
    if (fd_ >= 0) close(fd_);
    if (wakeFd_ >= 0) close(wakeFd_);
    throw std::runtime_error("simulated SmartConfig device: cannot bind a loopback port");
  }
  port_ = options_.ipv6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                        : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  // The thread starts last, so run() finds the descriptors and port already set.
  thread_ = std::thread([this] { run(); });
}

SimSmartConfigDevice::~SimSmartConfigDevice() {
  // The eventfd write makes poll return at once instead of after its timeout; the descriptors are
  // closed only after join, so the thread never polls a closed one.
  stop_ = true;
  const uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
  thread_.join();
  close(fd_);
  close(wakeFd_);
}

void SimSmartConfigDevice::run() {
  uint8_t buffer[2048];
  while (!stop_) {
    // The eventfd is watched only to cut the wait short at shutdown; its counter is never read.
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = poll(fds, 2, kPollMilliseconds);
    // One time reading per pass serves both as the first-datagram stamp and for the due check.
    const double now = monotonicSeconds();
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      // A zero-length datagram gives 0 here and is still recorded and fed to the decoder as length
      // 0.
      ssize_t received = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (received >= 0) {
        std::lock_guard lock(mutex_);
        lengths_.push_back(static_cast<size_t>(received));
        // Only the first datagram sets the stamp from which every device's answer delay is
        // counted.
        if (!firstDatagramAt_) firstDatagramAt_ = now;
        decoder_.feed(static_cast<size_t>(received));
        changed_.notify_all();
      }
    }
    // This runs after every poll, not only on receipt, so delayed devices still answer after the
    // phone stops sending.
    answerDueDevices(now);
  }
}

// Due devices are collected under the lock and sent outside it, so accessors and waits aren't held
// up by socket calls.
void SimSmartConfigDevice::answerDueDevices(double now) {
  std::vector<SimWifiDevice> due;
  {
    std::lock_guard lock(mutex_);
    if (!decoder_.datum() || !firstDatagramAt_) return;
    for (size_t i = 0; i < options_.devices.size(); ++i) {
      const SimWifiDevice& device = options_.devices[i];
      // Example: with answerAfterMilliseconds 250 and the first datagram at 10.0 s, the device
      // becomes due at 10.25 s.
      if (answered_[i] || now < *firstDatagramAt_ + device.answerAfterMilliseconds / 1000.0) continue;
      // Silent devices are marked answered too, so every later pass skips them without sending.
      answered_[i] = true;
      if (!device.silent) due.push_back(device);
    }
  }
  for (const auto& device : due) sendReply(device);
}

void SimSmartConfigDevice::sendReply(const SimWifiDevice& device) {
  SmartConfigDatum datum;
  {
    std::lock_guard lock(mutex_);
    // The datum is copied under the lock so the reply is built without holding it.
    datum = *decoder_.datum();
  }
  platform::Bytes reply;
  // Unless firstByte is set, this is (SSID length + password length + 9) mod 256: an 8-byte SSID
  // with a 10-byte password gives 27, and 150 with 100 gives 259 & 0xFF = 3.
  reply.push_back(device.firstByte.value_or(
      static_cast<uint8_t>((datum.ssid.size() + datum.password.size() + 9) & 0xFF)));
  reply.insert(reply.end(), device.mac.begin(), device.mac.end());
  reply.insert(reply.end(), device.address.begin(), device.address.end());
  // In IPv6 mode the port is the datum's first two address bytes, high byte first (0x47, 0x5A
  // gives 18266); in IPv4 mode it is the listening-port setting, 18266 when unset.
  const int port = options_.ipv6 ? (datum.address[0] << 8 | datum.address[1])
                                 : static_cast<int>(platform::Settings::integer("smartconfig.portListening4", 18266));
  socklen_t length = 0;
  sockaddr_storage phone = loopback(options_.ipv6, port, length);
  // A send is counted only when sendto succeeds, and each count wakes waitForReplies; a replyCount
  // of 0 or less sends nothing.
  for (int i = 0; i < device.replyCount; ++i) {
    if (sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&phone), length) < 0) continue;
    std::lock_guard lock(mutex_);
    ++repliesSent_;
    changed_.notify_all();
  }
}

size_t SimSmartConfigDevice::datagramCount() const {
  std::lock_guard lock(mutex_);
  return lengths_.size();
}

std::vector<size_t> SimSmartConfigDevice::lengths() const {
  std::lock_guard lock(mutex_);
  return lengths_;
}

std::optional<SmartConfigDatum> SimSmartConfigDevice::decoded() const {
  std::lock_guard lock(mutex_);
  return decoder_.datum();
}

size_t SimSmartConfigDevice::repliesSent() const {
  std::lock_guard lock(mutex_);
  return repliesSent_;
}

// The predicate is tested before waiting and after each notification, so this returns true at once
// when enough datagrams already came, and the predicate's value at time-out otherwise.
bool SimSmartConfigDevice::waitForDatagrams(size_t count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return lengths_.size() >= count; });
}

// Only successful sends count, so silent devices or failed sendto calls leave this waiting until
// the time-out.
bool SimSmartConfigDevice::waitForReplies(size_t count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return repliesSent_ >= count; });
}

}  // namespace sim
