/*
 * Formats a result's address, and builds a one-line description for logs.
 */
#include "setup/wifi/SmartConfigResult.hpp"

#include "setup/smartconfig/SC_NetUtil.hpp"

std::string SmartConfigResult::addressText() const {
  // Tries the dotted four-byte form first and falls back to IPv6. The text is empty when neither
  // parser accepts the bytes.
  if (auto v4 = SC_NetUtil::descriptionInetAddr4ByData(ipAddrData)) return *v4;
  return SC_NetUtil::descriptionInetAddr6ByData(ipAddrData).value_or("");
}

std::string SmartConfigResult::description() const {
  auto yesNo = [](bool b) { return b ? "YES" : "NO"; };
  return std::string("[isSuc: ") + yesNo(isSuc) + ",isCancelled: " + yesNo(isCancelled) +
         ",bssid: " + bssid.value_or("") + ",inetAddress: " + addressText() + "]";
}
