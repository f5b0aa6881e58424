// The simulated SmartConfig device: its own decoder against the protocol's
// examples and the phone's encoder, and its answer on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/Settings.hpp"
#include "setup/smartconfig/SCDatumCode.hpp"
#include "setup/smartconfig/SCGuideCode.hpp"
#include "sim/wifi/SimSmartConfigDecoder.hpp"
#include "sim/wifi/SimSmartConfigDevice.hpp"

using platform::Bytes;
using sim::SimSmartConfigDecoder;

namespace {

std::vector<size_t> phoneLengths(const std::string& ssid, const std::string& password, const Bytes& address) {
  std::vector<size_t> lengths(SCGuideCode::kLengths.begin(), SCGuideCode::kLengths.end());
  for (uint16_t l : SCDatumCode(ssid, "c:a:3:44:5:66", password, address, true).getU16s()) lengths.push_back(l);
  return lengths;
}

int loopbackSocket(int port = 0) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  return fd;
}

int portOf(int fd) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  return ntohs(a.sin_port);
}

}  // namespace

TEST(SimSmartConfigDecoder, CrcIsMaxim) {
  EXPECT_EQ(SimSmartConfigDecoder::crc8(platform::bytesOf("123456789")), 0xA1);
  EXPECT_EQ(SimSmartConfigDecoder::crc8({}), 0);
}

TEST(SimSmartConfigDecoder, ReadsTheWorkedExample) {
  SimSmartConfigDecoder decoder;
  bool done = false;
  for (size_t l : phoneLengths("ab", "cd", {192, 168, 1, 5})) done = decoder.feed(l);
  ASSERT_TRUE(done);
  EXPECT_EQ(decoder.datum()->ssid, "ab");
  EXPECT_EQ(decoder.datum()->password, "cd");
  EXPECT_EQ(decoder.datum()->address, (Bytes{192, 168, 1, 5}));
}

TEST(SimSmartConfigDecoder, NeedsTheGuideAndSkipsCorruptCodes) {
  auto lengths = phoneLengths("ab", "cd", {192, 168, 1, 5});
  SimSmartConfigDecoder unguided;
  for (size_t i = 4; i < lengths.size(); ++i) unguided.feed(lengths[i]);
  EXPECT_FALSE(unguided.datum());

  SimSmartConfigDecoder decoder;
  auto corrupt = lengths;
  corrupt[4 + 3 * 10] += 1;  // the second password byte
  for (size_t l : corrupt) decoder.feed(l);
  EXPECT_FALSE(decoder.datum());
  for (size_t l : lengths) decoder.feed(l);  // the next pass fills the gap
  ASSERT_TRUE(decoder.datum());
  EXPECT_EQ(decoder.datum()->password, "cd");
}

TEST(SimSmartConfigDecoder, OneCodeAtIndexFive) {
  SimSmartConfigDecoder decoder;
  for (size_t l : {515, 514, 513, 512, 140, 301, 41}) decoder.feed(l);
  // Alone it completes nothing, but a full datum whose sixth byte is 0x41 does.
  for (size_t l : phoneLengths("x", "", {0x41, 0, 0, 1})) decoder.feed(l);
  ASSERT_TRUE(decoder.datum());
  EXPECT_EQ(decoder.datum()->address[0], 0x41);
}

TEST(SimSmartConfigDevice, AnswersThePhoneOnLoopback) {
  int phone = loopbackSocket();
  platform::Settings::set("smartconfig.portListening4", std::to_string(portOf(phone)));
  {
    sim::SimWifiDevice fan;
    fan.replyCount = 2;
    sim::SimSmartConfigDevice device({false, {fan}});
    int sender = loopbackSocket();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(static_cast<uint16_t>(device.port()));
    Bytes ones(600, 0x31);
    for (size_t l : phoneLengths("ab", "cd", {192, 168, 1, 5}))
      sendto(sender, ones.data(), l, 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
    close(sender);
    ASSERT_TRUE(device.waitForReplies(2, 5000));
    EXPECT_EQ(device.datagramCount(), 43u);
  }
  uint8_t reply[64];
  pollfd p{phone, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  ssize_t n = recv(phone, reply, sizeof reply, 0);
  EXPECT_EQ(Bytes(reply, reply + n), (Bytes{13, 0x18, 0xfe, 0x34, 0xa1, 0xb2, 0xc3, 192, 168, 1, 40}));
  close(phone);
  platform::Settings::reset();
}
