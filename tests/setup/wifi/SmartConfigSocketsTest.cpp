// SmartConfig sockets and the phone's addresses, on loopback only.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "platform/Settings.hpp"
#include "platform/WorkerClock.hpp"
#include "setup/smartconfig/SCUDPSocketClient.hpp"
#include "setup/smartconfig/SCUDPSocketServer.hpp"
#include "setup/smartconfig/SC_NetUtil.hpp"
#include "setup/smartconfig/SC_WifiUtil.hpp"
#include "setup/wifi/SmartConfigGenerator.hpp"
#include "tests/setup/wifi/SmartConfigFixture.hpp"

using platform::Bytes;
using platform::Settings;

namespace {

void sendTo(int port, const Bytes& datagram) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  close(fd);
}

}  // namespace

// Only 10/8, 172.16/12 (172.16 to 172.31) and 192.168/16 count as private. The neighbours 172.15,
// 172.32 and 192.169 do not, and neither does loopback. A missing, empty or truncated address
// returns false rather than failing.
TEST(SmartConfigAddresses, PrivateRanges) {
  struct Case {
    std::optional<std::string> address;
    bool isPrivate;
  } cases[] = {{"10.0.0.1", true},      {"172.16.0.1", true},   {"172.31.255.1", true}, {"172.32.0.1", false},
               {"172.15.0.1", false},   {"192.168.1.5", true},  {"192.169.1.5", false}, {"127.0.0.1", false},
               {"8.8.8.8", false},      {std::nullopt, false},  {"10", false},          {"", false}};
  // value_or("nil") gives the missing-address case a printable label in a failure.
  for (const auto& c : cases) EXPECT_EQ(SC_NetUtil::isIPv4PrivateAddr(c.address), c.isPrivate) << c.address.value_or("nil");
}

TEST(SmartConfigAddresses, ConversionsOfThePhoneAddress) {
  EXPECT_TRUE(SC_NetUtil::isIPv4Addr("234.1.1.1"));
  EXPECT_FALSE(SC_NetUtil::isIPv4Addr("ff02::1%en0"));
  EXPECT_EQ(SC_NetUtil::getLocalInetAddress4ByAddr("192.168.1.5"), (Bytes{192, 168, 1, 5}));
  // Worked example: port 0x4755 becomes its high byte 0x47 and low byte 0x55, followed by two 0xFF
  // bytes.
  EXPECT_EQ(SC_NetUtil::getLocalInetAddress6ByPort(0x4755), (Bytes{0x47, 0x55, 0xFF, 0xFF}));
}

// The provider stands in for the machine's interfaces. Without the smartconfig.interface setting,
// the addresses come from en0, which has no IPv6. Setting it to wlan0 switches both families.
TEST(SmartConfigAddresses, WifiInterfaceAddressesComeFromTheConfiguredInterface) {
  Settings::reset();
  SC_WifiUtil::setAddressProvider([] {
    return SC_WifiUtil::Addresses{{"en0/ipv4", "10.1.2.3"}, {"wlan0/ipv4", "192.168.7.9"}, {"wlan0/ipv6", "fe80::1"}};
  });
  EXPECT_EQ(SC_NetUtil::getLocalIPv4(), "10.1.2.3");
  EXPECT_FALSE(SC_NetUtil::getLocalIPv6());
  Settings::set("smartconfig.interface", "wlan0");
  EXPECT_EQ(SC_NetUtil::getLocalIPv4(), "192.168.7.9");
  EXPECT_EQ(SC_NetUtil::getLocalIPv6(), "fe80::1");
  // Clearing the provider and the settings makes getIPAddresses read the real interfaces, keyed by
  // interface and family.
  SC_WifiUtil::setAddressProvider(nullptr);
  Settings::reset();
  // The machine's own interfaces: loopback is always up here.
  auto machine = SC_WifiUtil::getIPAddresses();
  ASSERT_TRUE(machine);
  EXPECT_EQ(machine->count("lo/ipv4"), 1u);
}

class SmartConfigSockets : public razad_test::SmartConfigFixture {};

// A datagram of the wrong length is consumed and refused, not skipped. So the 12-byte datagram
// costs one failed call before the 11-byte one is returned.
TEST_F(SmartConfigSockets, ServerReturnsOnlyDatagramsOfTheExpectedLength) {
  auto server = SCUDPSocketServer::create(0, 2000);
  ASSERT_TRUE(server);
  sendTo(server->port(), Bytes(12, 1));
  sendTo(server->port(), Bytes(11, 2));
  EXPECT_FALSE(server->receiveSpecLenBytes4(11));
  auto exact = server->receiveSpecLenBytes4(11);
  ASSERT_TRUE(exact);
  EXPECT_EQ(*exact, Bytes(11, 2));
  sendTo(server->port(), Bytes(100, 3));  // longer than the buffer
  EXPECT_FALSE(server->receiveSpecLenBytes4(64));
}

// The millisecond timeout splits into whole seconds and a remainder in microseconds: 1500 gives 1
// s and 500000 µs, and 2500 gives 2 s and 500000 µs.
TEST_F(SmartConfigSockets, TimeoutSplitsIntoSecondsAndMicroseconds) {
  auto server = SCUDPSocketServer::create(0, 1500);
  ASSERT_TRUE(server);
  timeval t = server->socketTimeout4();
  EXPECT_EQ(t.tv_sec, 1);
  EXPECT_EQ(t.tv_usec, 500000);
  ASSERT_TRUE(server->setSocketTimeout(2500));
  t = server->socketTimeout4();
  EXPECT_EQ(t.tv_sec, 2);
  EXPECT_EQ(t.tv_usec, 500000);
}

TEST_F(SmartConfigSockets, SystemPickedPortIsSharedByBothSides) {
  auto server = SCUDPSocketServer::create(0, 1000);
  ASSERT_TRUE(server);
  ASSERT_GT(server->port(), 0);
  // The IPv6 side holds the same port on ::1.
  int fd = socket(AF_INET6, SOCK_DGRAM, 0);
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  a.sin6_port = htons(static_cast<uint16_t>(server->port()));
  // Binding has to fail, because the server's IPv6 socket already holds this system-chosen port on
  // ::1.
  EXPECT_NE(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  close(fd);
}

// An address that does not parse makes creation return nothing and log the IPv4 bind failure.
TEST_F(SmartConfigSockets, NoServerWhenTheAddressCannotBeBound) {
  Settings::set("smartconfig.listenAddress4", "not-an-address");
  EXPECT_FALSE(SCUDPSocketServer::create(0, 1000));
  EXPECT_TRUE(logMentions("server init() sck4: bind fail"));
}

// The 60 s timeout means only interrupt() can end the receive within the 10 s wait. The 50 ms
// check first shows that the receive is blocked.
TEST_F(SmartConfigSockets, InterruptWakesABlockedReceiveBeforeAnythingIsClosed) {
  auto server = SCUDPSocketServer::create(0, 60000);
  ASSERT_TRUE(server);
  auto blocked = std::async(std::launch::async, [&] { return server->receiveSpecLenBytes4(11); });
  EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  server->interrupt();
  ASSERT_EQ(blocked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(blocked.get());
  // Later receives fail at once; closing twice is harmless.
  EXPECT_FALSE(server->receiveSpecLenBytes4(11));
  server->close();
  server->close();
}

TEST_F(SmartConfigSockets, ClientTurnsOnBroadcastOnlyForTheBroadcastAddress) {
  auto& device = startDevices();
  SmartConfigGenerator generator("ab", "", "cd", Bytes{192, 168, 1, 5}, true);
  auto client = SCUDPSocketClient::create();
  ASSERT_TRUE(client);
  // Sending to a plain address leaves broadcast off. The four guide codes arrive with lengths 515
  // down to 512.
  client->sendDataWithBytesArray2(generator.getGCBytes2(), "127.0.0.1", device.port(), 0);
  EXPECT_FALSE(client->isBroadcastEnabled());
  ASSERT_TRUE(device.waitForDatagrams(4, 5000));
  EXPECT_EQ(device.lengths(), (std::vector<size_t>{515, 514, 513, 512}));

  // The broadcast address is a setting; loopback stands in for it here.
  Settings::set("smartconfig.broadcastAddress", "127.0.0.1");
  // Once smartconfig.broadcastAddress names the target, the data-code send turns broadcast on.
  // Three more datagrams bring the device's count to seven.
  client->sendDataWithBytesArray2(generator.getDCBytes2(), 3, 3, "127.0.0.1", device.port(), 0);
  EXPECT_TRUE(client->isBroadcastEnabled());
  ASSERT_TRUE(device.waitForDatagrams(7, 5000));
  auto lengths = device.lengths();
  EXPECT_EQ(lengths[5], 296u + 1);  // the second data code
}

// Three ways a send ends early: an interrupted client closes itself, and empty data closes the
// client and logs. A non-numeric host logs gai_error and leaves the client open. The device
// receives none of them.
TEST_F(SmartConfigSockets, ClientStopsAfterInterruptAndClosesItself) {
  SmartConfigGenerator generator("ab", "", "cd", Bytes{192, 168, 1, 5}, true);
  auto& device = startDevices();
  auto client = SCUDPSocketClient::create();
  ASSERT_TRUE(client);
  client->interrupt();
  client->sendDataWithBytesArray2(generator.getDCBytes2(), "127.0.0.1", device.port(), 0);
  EXPECT_TRUE(client->isClosed());

  auto other = SCUDPSocketClient::create();
  other->sendDataWithBytesArray2({}, "127.0.0.1", device.port(), 0);
  EXPECT_TRUE(other->isClosed());
  EXPECT_TRUE(logMentions("client: data is null or data's length equals 0, so sendData fail"));
  // A target that is no numeric address skips the call (no name look-up).
  auto third = SCUDPSocketClient::create();
  third->sendDataWithBytesArray2(generator.getGCBytes2(), "no-such-host", device.port(), 0);
  EXPECT_TRUE(logMentions("client: gai_error, stop"));
  EXPECT_FALSE(third->isClosed());
  EXPECT_EQ(device.datagramCount(), 0u);
}

// The pause after each datagram is the interval on the worker clock: on the
// test clock the next datagram leaves only once the clock has moved the
// whole interval, and the last one's pause still ends the call.
TEST_F(SmartConfigSockets, ClientPausesTheIntervalAfterEachDatagramOnTheWorkerClock) {
  using platform::WorkerClock;
  // The 8 ms pauses are measured on the test clock, so only advance() moves the sender on.
  WorkerClock::useTestClock();
  SmartConfigGenerator generator("ab", "", "cd", Bytes{192, 168, 1, 5}, true);
  auto& device = startDevices();
  auto client = SCUDPSocketClient::create();
  ASSERT_TRUE(client);
  auto sending = std::async(std::launch::async, [&] {
    client->sendDataWithBytesArray2(generator.getGCBytes2(), "127.0.0.1", device.port(), 8);
  });
  // For each of the four datagrams, the device sees it while the sender waits. After 7 ms the
  // sender is still waiting and the call has not returned. The eighth millisecond lets it go, and
  // after the fourth datagram the call returns.
  for (size_t sent = 1; sent <= 4; ++sent) {
    ASSERT_TRUE(WorkerClock::waitForWaiters(1, 10)) << sent;
    ASSERT_TRUE(device.waitForDatagrams(sent, 5000)) << sent;
    EXPECT_EQ(device.datagramCount(), sent);  // the sender is in its pause
    WorkerClock::advance(0.007);
    EXPECT_TRUE(WorkerClock::waitForWaiters(1, 0)) << "7 ms of 8 after datagram " << sent;
    EXPECT_EQ(sending.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    WorkerClock::advance(0.001);
  }
  ASSERT_EQ(sending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(device.lengths(), (std::vector<size_t>{515, 514, 513, 512}));
}
