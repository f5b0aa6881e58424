// An access-point set-up leaves nothing of the home network's password in
// the process's memory, live or freed, once the request that carries it to
// the device has ended.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "AppFixture.hpp"
#include "SecretCounts.hpp"
#include "platform/Crypto.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Settings.hpp"
#include "setup/wifi/WiFiDeviceNetworkInterface.hpp"
#include "support/ProcessMemory.hpp"

namespace app_test {
namespace {

using razad_test::MaskedSecret;

// A loopback port that takes connections into its queue and never answers:
// a request sent there waits, its body held, until the port closes, which
// resets every connection it queued.
class SilentPort {
 public:
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      close();
    else
      port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { close(); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  int port() const { return port_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A random password of 40 characters (found by its last 24): no earlier test
// of this program has held it.
std::string newWifiPassword() {
  auto random = platform::crypto::randomBytes(20);
  std::string plain = platform::toHex(random);
  platform::clearBytes(random);
  return plain;
}

class AccessPointMemoryTest : public AppFixture {};

// The home network's password goes to a fan's access point: while the
// request waits for the device its body holds the password; once it has
// ended (here the device went away), nothing of the password is left.
TEST_F(AccessPointMemoryTest, ASetUpLeavesNothingOfTheHomeNetworksPassword) {
  SilentPort device;
  ASSERT_GT(device.port(), 0);
  platform::Settings::set(WiFiDeviceNetworkInterface::kBaseAddressSetting,
                          "http://127.0.0.1:" + std::to_string(device.port()) + "/api/");
  WiFiDeviceNetworkInterface accessPoint;
  std::string plain = newWifiPassword();
  bool ended = false;
  accessPoint.postWifiDetails("HomeWiFi", plain, [&](const std::optional<platform::Json>& reply) {
    EXPECT_FALSE(reply);
    ended = true;
  });
  const MaskedSecret password = MaskedSecret::take(plain);
  const std::vector<Named> secrets{{"Wi-Fi password", &password}};
  const size_t inFlight = printCounts(secrets, "the set-up waiting for the device")[0];
  device.close();
  ASSERT_GT(inFlight, 0u) << "the password on its way to the device";
  ASSERT_TRUE(runUntil([&] { return ended; }, "the set-up's request ended"));
  drain();
  expectNoneLeft(secrets, "after the set-up");
}

}  // namespace
}  // namespace app_test
