#pragma once
// The REST client's server configuration: the command-and-control ("CNC"),
// configuration and security servers, each as scheme, host, port and base
// path with the URL built from them; the connection channel (0 the mesh
// cloud, 1 a gateway through the sealed session channel); the timing of the
// polling of accepted requests; and the extra root certificates that the
// server-trust check accepts.
//
// Lives on the main thread: set up there, read there by the request
// pipeline and the endpoints. Creation is thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"

enum RIVOzavServerKind : int64_t {
  kRIVOzavServerCNC = 0,
  kRIVOzavServerConfig = 1,
  kRIVOzavServerAuth = 2,
};

enum RIVOzavConnectionChannel : int64_t {
  kRIVOzavChannelCloud = 0,
  kRIVOzavChannelGateway = 1,
};

// One extra root certificate, as read from its DER file.
struct RIVOzavRootCertificate {
  platform::Bytes der;
};

class RIVOzavConfig {
 public:
  static RIVOzavConfig& sharedInstance();

  // Stores the channel; for kinds 0, 1 and 2 also stores each given part
  // and rebuilds that server's URL (with ":port" only when this call gives a
  // non-empty port). Any other kind changes the channel alone.
  void setServerUrl(int64_t kind, const std::optional<std::string>& uriScheme,
                    const std::optional<std::string>& host, const std::optional<std::string>& port,
                    const std::optional<std::string>& basePath, int64_t connectionChannel);

  // Reads a DER certificate file into certInfo() under its path (replacing
  // an earlier one of that path). False, with a log line, when there is no
  // path or no data; false, storing nothing, when the bytes are no
  // certificate.
  bool addRootCACertificate(const std::optional<std::string>& path);
  bool removeRootCACertificate(const std::optional<std::string>& path);
  const std::map<std::string, RIVOzavRootCertificate>& certInfo() const { return certInfo_; }
  // Counts changes of certInfo(), so that a reader can tell it changed.
  uint64_t certInfoGeneration() const { return certInfoGeneration_; }

  // Sets the header on every later request of the client for serverUrlCNC();
  // nothing when either argument is absent.
  void addExtraHeader(const std::optional<std::string>& value, const std::optional<std::string>& key);

  int64_t connectionChannel() const { return connectionChannel_; }
  const std::string& serverUrlCNC() const { return cnc_.url; }
  const std::string& uriSchemeCNC() const { return cnc_.scheme; }
  const std::string& hostCNC() const { return cnc_.host; }
  const std::string& portCNC() const { return cnc_.port; }
  const std::string& basePathCNC() const { return cnc_.basePath; }
  const std::string& serverUrlConfig() const { return config_.url; }
  const std::string& uriSchemeConfig() const { return config_.scheme; }
  const std::string& hostConfig() const { return config_.host; }
  const std::string& portConfig() const { return config_.port; }
  const std::string& basePathConfig() const { return config_.basePath; }
  const std::string& serverUrlAuth() const { return auth_.url; }
  const std::string& uriSchemeAuth() const { return auth_.scheme; }
  const std::string& hostAuth() const { return auth_.host; }
  const std::string& portAuth() const { return auth_.port; }
  const std::string& basePathAuth() const { return auth_.basePath; }

  // Polling of accepted requests: attempts, and the waits in whole seconds.
  int64_t maxRetryAttempts() const { return maxRetryAttempts_; }
  void setMaxRetryAttempts(int64_t value) { maxRetryAttempts_ = value; }
  int64_t retryInterval() const { return retryInterval_; }
  void setRetryInterval(int64_t value) { retryInterval_ = value; }
  int64_t minWaitingTimeAckResponse() const { return minWaitingTimeAckResponse_; }
  void setMinWaitingTimeAckResponse(int64_t value) { minWaitingTimeAckResponse_ = value; }

  // The host that stands for "no server set up yet" (setting
  // "rest.placeholderHost", "nil" by default).
  static std::string placeholderHost();

  RIVOzavConfig();

 private:
  struct Server {
    std::string url;
    std::string scheme;
    std::string host;
    std::string port;
    std::string basePath;
  };
  Server* server(int64_t kind);

  int64_t connectionChannel_ = kRIVOzavChannelGateway;
  Server cnc_, config_, auth_;
  int64_t maxRetryAttempts_ = 5;
  int64_t retryInterval_ = 12;
  int64_t minWaitingTimeAckResponse_ = 2;
  std::map<std::string, RIVOzavRootCertificate> certInfo_;
  uint64_t certInfoGeneration_ = 0;
};
