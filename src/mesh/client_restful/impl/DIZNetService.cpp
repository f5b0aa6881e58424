/*
 * Turns the raw results of resolving a network service into plain values. Each address record
 * becomes a DIZIPAddress according to its socket-address family, and each TXT value is kept only
 * when it reads as UTF-8 text. A gateway then takes its base path and UUID from that filtered TXT
 * map.
 */
#include "mesh/client_restful/impl/DIZNetService.hpp"

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>

#include "platform/Json.hpp"

namespace {

template <typename Record>
bool readRecord(platform::ByteView data, Record& out) {
  // A record shorter than the struct for its family is rejected, so the memcpy never reads past
  // the data.
  if (data.size() < sizeof(Record)) return false;
  std::memcpy(&out, data.data(), sizeof(Record));
  return true;
}

bool isUtf8(const std::string& text) {
  // Dumping a JSON string throws on bytes that are not valid UTF-8, and that throw is the whole
  // test.
  try {
    (void)platform::Json(text).dump();
    return true;
  } catch (const platform::Json::exception&) {
    return false;
  }
}

}  // namespace

DIZIPAddress DIZIPAddress::initWithData(platform::ByteView data) {
  DIZIPAddress out;
  sa_family_t family = 0;
  if (data.size() < sizeof(family)) return out;
  // Linux socket-address records begin with the family, so it is read first; copying with memcpy
  // avoids a misaligned read.
  std::memcpy(&family, data.data(), sizeof(family));
  char text[INET6_ADDRSTRLEN] = {};
  if (family == AF_INET) {
    sockaddr_in in{};
    if (!readRecord(data, in)) return out;
    // For example, port bytes 0x1F 0x90 in network order give 8080 after ntohs.
    out.portNumber = ntohs(in.sin_port);
    out.ipAddress = inet_ntop(AF_INET, &in.sin_addr, text, sizeof(text));
  } else if (family == AF_INET6) {
    sockaddr_in6 in6{};
    if (!readRecord(data, in6)) return out;
    out.portNumber = ntohs(in6.sin6_port);
    out.ipAddress = inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof(text));
    out.type = kIPv6;
  } else if (family == AF_PACKET) {
    sockaddr_ll ll{};
    // Only a 6-byte hardware address is formatted, as upper-case hex pairs joined by colons; the
    // port stays 0.
    if (!readRecord(data, ll) || ll.sll_halen != 6) return out;
    char mac[18];
    std::snprintf(mac, sizeof(mac), "%02X:%02X:%02X:%02X:%02X:%02X", ll.sll_addr[0], ll.sll_addr[1], ll.sll_addr[2],
                  ll.sll_addr[3], ll.sll_addr[4], ll.sll_addr[5]);
    out.ipAddress = mac;
    out.type = kLinkLayer;
  }
  return out;
}

DIZNetService::DIZNetService(std::string serviceName, const std::vector<platform::Bytes>& records,
                             const std::map<std::string, platform::Bytes>& txt)
    : name(std::move(serviceName)) {
  for (const auto& record : records) addresses.push_back(DIZIPAddress::initWithData(record));
  for (const auto& [key, value] : txt) {
    std::string text = platform::stringOf(value);
    if (isUtf8(text)) txtRecordData[key] = std::move(text);
  }
}

DIZGatewayNetService::DIZGatewayNetService(std::string serviceName, const std::vector<platform::Bytes>& records,
                                           const std::map<std::string, platform::Bytes>& txt)
    : DIZNetService(std::move(serviceName), records, txt) {
  // A key whose value was not UTF-8 is absent here, so basePath then stays empty.
  if (auto it = txtRecordData.find("cgi_base_path"); it != txtRecordData.end()) basePath = it->second;
  if (auto it = txtRecordData.find("gw_uuid"); it != txtRecordData.end()) gatewayUUID = it->second;
}
