// Gateway discovery over the in-process service directory: socket
// addresses, TXT records, delegates and failed resolutions.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <netinet/in.h>

#include <cstring>

#include "mesh/client_restful/impl/DIZNetServiceBrowser.hpp"
#include "support/AppTest.hpp"

namespace {

using platform::Bytes;

// Copies a socket address struct byte for byte, giving the same bytes a record of that family
// would carry.
template <typename Record>
Bytes bytesOfRecord(const Record& record) {
  Bytes out(sizeof(record));
  std::memcpy(out.data(), &record, sizeof(record));
  return out;
}

// htons stores the port in network byte order, as a real sockaddr_in holds it.
Bytes ipv4(const char* address, uint16_t port) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = htons(port);
  inet_pton(AF_INET, address, &in.sin_addr);
  return bytesOfRecord(in);
}

TEST(DIZIPAddress, ReadsLinuxSocketAddressRecords) {
  // Port 80 reads back as 80, so initWithData turns the port back into host order.
  auto v4 = DIZIPAddress::initWithData(ipv4("127.0.0.10", 80));
  EXPECT_EQ(v4.ipAddress, "127.0.0.10");
  EXPECT_EQ(v4.portNumber, 80);
  EXPECT_EQ(v4.type, DIZIPAddress::kIPv4);

  sockaddr_in6 in6{};
  in6.sin6_family = AF_INET6;
  in6.sin6_port = htons(8443);
  inet_pton(AF_INET6, "fe80::1", &in6.sin6_addr);
  auto v6 = DIZIPAddress::initWithData(bytesOfRecord(in6));
  EXPECT_EQ(v6.ipAddress, "fe80::1");
  EXPECT_EQ(v6.portNumber, 8443);
  EXPECT_EQ(v6.type, DIZIPAddress::kIPv6);

  sockaddr_ll ll{};
  ll.sll_family = AF_PACKET;
  // sll_halen gives six address bytes, which read back as upper-case hex pairs joined by colons.
  ll.sll_halen = 6;
  const uint8_t mac[] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  std::memcpy(ll.sll_addr, mac, 6);
  auto link = DIZIPAddress::initWithData(bytesOfRecord(ll));
  EXPECT_EQ(link.ipAddress, "0A:1B:2C:3D:4E:5F");
  // A link-layer record has no port, so it reads as 0.
  EXPECT_EQ(link.portNumber, 0);
  EXPECT_EQ(link.type, DIZIPAddress::kLinkLayer);

  sockaddr other{};
  other.sa_family = AF_UNIX;
  // Cut to 6 bytes, shorter than a sockaddr_in, so the address part is missing.
  Bytes truncated = ipv4("127.0.0.11", 1);
  truncated.resize(6);
  // A Unix-domain record, the cut record, an empty record and a single byte all give the same
  // result: type IPv4, port 0 and an empty address.
  for (const Bytes& record : {bytesOfRecord(other), truncated, Bytes{}, Bytes{2}}) {
    auto a = DIZIPAddress::initWithData(record);
    EXPECT_EQ(a.type, DIZIPAddress::kIPv4);
    EXPECT_EQ(a.portNumber, 0);
    EXPECT_EQ(a.ipAddress, "");
  }
}

TEST(DIZGatewayNetService, ReadsItsUuidAndBasePathFromTheTXTRecord) {
  DIZGatewayNetService gateway("gw", {ipv4("127.0.0.12", 81)},
                               {{"gw_uuid", platform::bytesOf("U-1")}, {"cgi_base_path", platform::bytesOf("/cgi")},
                                {"bad", Bytes{0xFF, 0xFE}}});
  EXPECT_EQ(gateway.gatewayUUID, "U-1");
  EXPECT_EQ(gateway.basePath, "/cgi");
  EXPECT_EQ(gateway.addresses.at(0).portNumber, 81);
  // The entry holding the bytes 0xFF 0xFE is not kept in txtRecordData.
  EXPECT_EQ(gateway.txtRecordData.count("bad"), 0u);
  DIZGatewayNetService bare("gw", {}, {});
  // With no TXT record, the UUID is empty.
  EXPECT_EQ(bare.gatewayUUID, "");
}

// Keeps every service it is given, in the order it arrives.
struct Found : DIZNetServiceBrowserDelegate {
  std::vector<std::shared_ptr<DIZGatewayNetService>> services;
  void didFindService(const std::shared_ptr<DIZGatewayNetService>& service) override { services.push_back(service); }
};

class Discovery : public razad_test::AppTest {
 protected:
  static void publish(const std::string& name, platform::NetServiceRecord::Resolution resolution =
                                                    platform::NetServiceRecord::Resolution::Resolves) {
    platform::NetServiceRecord record;
    record.name = name;
    record.type = "_radezarev._tcp.";
    record.domain = "local";
    // Every record shares one address and port; only the name, and the "uuid-" value built from
    // it, tell services apart.
    record.addresses = {ipv4("127.0.0.1", 8080)};
    record.txtRecord = {{"gw_uuid", platform::bytesOf("uuid-" + name)}};
    record.resolution = resolution;
    platform::NetServiceDirectory::shared().publish(record);
  }
  DIZNetServiceBrowser& browser() { return DIZNetServiceBrowser::sharedInstance(); }
};

TEST_F(Discovery, EveryResolvedServiceReachesEachDelegateOnce) {
  auto found = std::make_shared<Found>();
  browser().addDelegate(found);
  // Registered twice so that the single delivery per service below shows the browser holds one
  // entry.
  browser().addDelegate(found);
  publish("a");
  publish("b");
  browser().startBrowsing("_radezarev._tcp.", "local");
  drain();
  ASSERT_EQ(found->services.size(), 2u);
  EXPECT_EQ(found->services[0]->gatewayUUID, "uuid-a");
  EXPECT_EQ(found->services[1]->gatewayUUID, "uuid-b");
  // Once both services have been delivered, none is left resolving.
  EXPECT_TRUE(browser().resolvingServices().empty());
  publish("c");  // announced later, while browsing
  drain();
  ASSERT_EQ(found->services.size(), 3u);
  EXPECT_EQ(browser().services().size(), 1u);  // emptied by each "found"
  browser().removeDelegate(found);
  publish("d");
  drain();
  // "d" is published after the delegate was removed, so the count stays at 3.
  EXPECT_EQ(found->services.size(), 3u);
}

TEST_F(Discovery, OtherTypesAndStoppedBrowsingReportNothing) {
  auto found = std::make_shared<Found>();
  browser().addDelegate(found);
  browser().startBrowsing("_other._tcp.", "local");
  // Published while another type is being browsed, so it is not reported.
  publish("a");
  drain();
  browser().startBrowsing("_radezarev._tcp.", "local");
  // Stopped before the queues run, so the already published "a" is never reported.
  browser().stopBrowsing();
  drain();
  EXPECT_TRUE(found->services.empty());
}

TEST_F(Discovery, AFailedOrSilentResolutionIsDroppedWithoutADelegateCall) {
  auto found = std::make_shared<Found>();
  browser().addDelegate(found);
  publish("fails", platform::NetServiceRecord::Resolution::Fails);
  publish("silent", platform::NetServiceRecord::Resolution::NeverAnswers);
  browser().startBrowsing("_radezarev._tcp.", "local");
  drain();
  // The failing resolution is already dropped, while the silent one is still pending.
  EXPECT_EQ(browser().resolvingServices().size(), 1u);
  // After 9.9 seconds it is still pending, and 0.1 seconds more removes it, so a silent resolution
  // is given up at about ten seconds of run time.
  runFor(9.9);
  EXPECT_EQ(browser().resolvingServices().size(), 1u);
  runFor(0.1);
  EXPECT_TRUE(browser().resolvingServices().empty());
  EXPECT_TRUE(found->services.empty());
}

}  // namespace
