#pragma once
// A service found on the local network and resolved: its name, socket
// addresses and TXT record; a gateway adds its CGI base path and UUID from
// the TXT keys "cgi_base_path" and "gw_uuid". Plain values, used on the main
// thread.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"

// One socket address, read from a Linux socket-address record. `type` 0 IPv4
// (also any unknown family), 1 IPv6, 2 link layer.
class DIZIPAddress {
 public:
  enum Type : int64_t { kIPv4 = 0, kIPv6 = 1, kLinkLayer = 2 };
  // A record too short for its family reads as an unknown family.
  static DIZIPAddress initWithData(platform::ByteView data);
  std::string ipAddress;
  int64_t portNumber = 0;
  int64_t type = kIPv4;
};

class DIZNetService {
 public:
  DIZNetService(std::string name, const std::vector<platform::Bytes>& addresses,
                const std::map<std::string, platform::Bytes>& txtRecordData);
  virtual ~DIZNetService() = default;
  std::string name;
  std::vector<DIZIPAddress> addresses;
  // TXT values as UTF-8 text; a value that is not UTF-8 is left out.
  std::map<std::string, std::string> txtRecordData;
};

class DIZGatewayNetService : public DIZNetService {
 public:
  DIZGatewayNetService(std::string name, const std::vector<platform::Bytes>& addresses,
                       const std::map<std::string, platform::Bytes>& txtRecordData);
  std::string basePath;
  std::string gatewayUUID;
};
