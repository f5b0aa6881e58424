// fuzz-deps: setup_wifi connectivity
// What comes back over the air: a device's SmartConfig reply datagram (read
// at both reply lengths, with its address as text) and a fan's state report.
#include <cstddef>
#include <cstdint>

#include "FuzzEnvironment.hpp"
#include "connectivity/SmartFanManager.hpp"
#include "setup/wifi/SmartConfigReply.hpp"
#include "setup/wifi/SmartConfigResult.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::prepareEnvironment(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::ByteView datagram(data, size);
  for (size_t addressLength : {size_t{4}, size_t{16}}) {
    auto reply = SmartConfigReply::parse(datagram, addressLength);
    if (!reply) continue;
    if (reply->bssid.size() != 12 || reply->ipAddrData.size() != addressLength)
      razad_fuzz::violated("a reply was read past its fields");
    SmartConfigResult result;
    result.isSuc = true;
    result.bssid = reply->bssid;
    result.ipAddrData = reply->ipAddrData;
    (void)result.description();
  }
  (void)SmartFanManager::readFanReply(datagram, 0, "18fe34a1b2c3");
  (void)SmartFanManager::readFanReply(datagram, 4, std::nullopt);
  return 0;
}
