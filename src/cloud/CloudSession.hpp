#pragma once
// The HTTP session of the cloud client (`manager`): one URL session with
// public-key pinning for the cloud API host and one with the platform's
// default trust evaluation for every other host, as a server-trust policy
// manager with exactly one policy keyed by the cloud host does.
//
// The pinned keys are those of every certificate shipped in the certificates
// folder (the resources unless the setting "cloud.certificatesDir" names
// another), read once when the session is built; PEM certificates are also
// trusted as anchors so that a self-signed cloud certificate validates. A
// request to the cloud host over HTTPS with no pinned key at all is refused
// before it is sent, as a pinning policy without keys refuses every server.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudURL.hpp"
#include "platform/URLSession.hpp"

class CloudSession {
 public:
  explicit CloudSession(std::optional<CloudURL> cloud);
  ~CloudSession();
  CloudSession(const CloudSession&) = delete;
  CloudSession& operator=(const CloudSession&) = delete;

  // Sends through the session that the address's host calls for; the
  // completion runs on the main queue exactly once. The request (its header
  // values may carry a token or a password) is handed on, or cleared when
  // it is not sent.
  void dataTask(platform::URLRequest request, platform::URLSession::Completion completion);

  // True when `url` has the origin (scheme, host and port) of the cloud API.
  bool isCloudAddress(const std::string& url) const;
  const std::optional<CloudURL>& cloud() const { return cloud_; }
  const std::vector<platform::Bytes>& pinnedPublicKeys() const { return pinnedKeys_; }

 private:
  std::optional<CloudURL> cloud_;
  std::vector<platform::Bytes> pinnedKeys_;
  std::unique_ptr<platform::URLSession> pinned_;
  std::unique_ptr<platform::URLSession> other_;
};
