#pragma once
// The server-trust decision of the REST client's dictionary and submit
// entry points. A server is trusted when the platform's policy accepts it
// (the system's roots and the host name), or else when its chain leads to one
// of the root certificates added to RIVOzavConfig, whatever its host name:
// gateways on the local network are reached by address.
//
// The second path is a session of its own: the added roots as extra anchors,
// their public keys pinned (so a chain is accepted only through one of them)
// and no host check. Its trust is decided in the TLS handshake, before any
// byte of the request is sent, so retrying there sends the request once.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/URLSession.hpp"

class RIVOzavServerTrust {
 public:
  // True when a failed exchange with `url` may be retried on the added roots.
  static bool shouldRetryOnAddedRoots(const std::string& url, const std::optional<platform::Error>& error);
  // The session that trusts only the added roots, without a host check;
  // null when there are none or they cannot be written out.
  static std::shared_ptr<platform::URLSession> addedRootsSession();
};
