/*
 * Answers network questions synchronously by decoding the platform's reachability flag bits, and
 * asynchronously with a HEAD probe. currentFlags reads the shared platform state. isConnected and
 * connectionType are pure functions of a flag set, and the parameterless overloads feed them
 * currentFlags. probeInternet builds its request from settings and reports the outcome through the
 * completion.
 */
#include "utilities/Reachability.hpp"

#include <string>

#include "platform/Reachability.hpp"
#include "platform/Settings.hpp"
#include "platform/URLSession.hpp"
#include "platform/ui/Console.hpp"

namespace {

using Flags = platform::Reachability;

// The flags of the zero address. A provider that reports only whether the
// network is reachable and over which kind (the launcher, some tests) gets the
// flags such a route would show.
unsigned currentFlags() {
  const platform::NetworkState state = platform::Reachability::shared().current();
  // Non-zero flags pass through untouched; zero flags on an unreachable state stay 0, so every
  // answer is false or none. For example, a provider reporting reachable over cellular with flags
  // 0 gives kReachable|kIsWWAN, which means connected and cellular.
  if (state.flags != 0 || !state.reachable) return state.flags;
  unsigned flags = Flags::kReachable;
  if (state.kind == platform::ConnectionKind::Cellular) flags |= Flags::kIsWWAN;
  return flags;
}

}  // namespace

bool Reachability::isConnected(unsigned flags) {
  // Both bits matter: a route that is reachable but still needs a connection counts as not
  // connected, even when connectionType calls it wifi.
  return (flags & Flags::kReachable) != 0 && (flags & Flags::kConnectionRequired) == 0;
}

Reachability::ConnectionType Reachability::connectionType(unsigned flags) {
  if ((flags & Flags::kReachable) == 0) return ConnectionType::none;
  // Checked before connection-required, so cellular flags with kConnectionRequired still give
  // cellular.
  if ((flags & Flags::kIsWWAN) != 0) return ConnectionType::cellular;
  if ((flags & Flags::kConnectionRequired) != 0) {
    // A connection that can come up by itself counts as wifi. For example,
    // reachable|connectionRequired|onTraffic gives wifi, yet isConnected is false.
    const bool automatic = (flags & (Flags::kConnectionOnTraffic | Flags::kConnectionOnDemand)) != 0;
    const bool needsUser = (flags & Flags::kInterventionRequired) != 0;
    return automatic && !needsUser ? ConnectionType::wifi : ConnectionType::none;
  }
  return ConnectionType::wifi;
}

const char* Reachability::connectionTypeText(ConnectionType type) {
  switch (type) {
    case ConnectionType::wifi: return "Wi-Fi";
    case ConnectionType::cellular: return "Cellular";
    case ConnectionType::none: break;
  }
  // none, and any value outside the enum, give the empty text.
  return "";
}

bool Reachability::isConnectedToNetwork() { return isConnected(currentFlags()); }

Reachability::ConnectionType Reachability::connectionType() { return connectionType(currentFlags()); }

void Reachability::probeInternet(std::function<void(bool)> completion) {
  platform::URLRequest request;
  request.url = platform::Settings::string(kProbeUrlSetting, kDefaultProbeUrl);
  request.method = "HEAD";
  request.timeoutInterval = platform::Settings::real(kProbeTimeoutSetting, kDefaultProbeTimeoutSeconds);
  // Reload ignoring local and remote cache data.
  request.headers["Cache-Control"] = "no-cache";
  request.headers["Pragma"] = "no-cache";
  platform::URLSession::shared().dataTask(
      request, [completion = std::move(completion)](std::optional<platform::HTTPResponse> response, platform::Bytes,
                                                     std::optional<platform::Error> error) {
        bool reached = false;
        // A transport error or a missing response leaves reached false; the status is printed only
        // when a response came.
        if (!error && response) {
          platform::ui::Console::shared().print("httpResponse.statusCode " + std::to_string(response->statusCode));
          // Only 200 counts, so a 204 or a 3xx reported here gives false.
          reached = response->statusCode == 200;
        }
        // An empty std::function is skipped rather than called, since calling it would throw.
        if (completion) completion(reached);
      });
}
