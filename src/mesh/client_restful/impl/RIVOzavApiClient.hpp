#pragma once
// The request pipeline of the mesh cloud client: one client per server URL
// text, three entry points that turn a request-info struct into one HTTP
// exchange and deliver its outcome exactly once to a completion, and the
// class-wide pieces they share (request ids, the pending set, log mode,
// offline mode, response caching, the reachability watch).
//
// Invariants:
//  - Request ids count up from 1 for the process (until a reset of the
//    singletons) and are shared by all clients; an id is pending from the
//    moment it is handed out until its outcome is delivered or
//    removeRequest() drops it. An outcome whose id is no longer pending is
//    dropped without a call.
//  - Every entry point returns its id at once; the completion always runs
//    later, on the main queue, also for a request refused before sending.
//  - A request is never sent to the placeholder host of a server not set
//    up, with a body that cannot be formed, or unsealed on channel 1.
//
// Transitions of one request id:
//   (none)  --addRequestToQueue (entry point)-----------------> pending
//   pending --processHttpRequest (reply or refusal arrives)---> delivered
//   pending --removeRequest-----------------------------------> dropped
//
// Lives on the main thread: entry points, replies and the class-wide state
// are used there only; creating a client is guarded by a lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mesh/client_restful/impl/RIVOzavRequestInfo.hpp"

class RIVOzavApiClient {
 public:
  // Reachability as the monitor reports it.
  enum ReachabilityStatus : int64_t { kUnknown = -1, kNotReachable = 0, kReachableViaWWAN = 1, kReachableViaWiFi = 2 };

  // The client kept for exactly this text, made on first use; the first call
  // of the process also sets up the URL cache (when caching is on) and starts
  // watching reachability.
  static RIVOzavApiClient& sharedRestLibInstanceForURL(const std::string& url);

  // A text percent-escaped as a URL component (also "!*'();:@&=+$,/?%#[]");
  // a number as its digits, a boolean as 1 or 0; any other value as its JSON
  // text; none: "(null)".
  static std::string escapeValue(const std::optional<platform::Json>& value);
  static int64_t getNextRequestSequenceNumber();
  static int64_t addRequestToQueue();
  static void removeRequest(int64_t requestId);
  static size_t pendingRequestsQueueCapicity();
  static void setLogModeEnabled(bool enabled);

  // Server trust, reachability and caching.
  static void setOfflineMode(bool offline);
  static bool offlineMode();
  static void setCachingEnabledForResponse(bool enabled);
  static void setCacheConfigurationWithMemoryAndDiskSize(uint64_t memoryCapacity, uint64_t diskCapacity);
  static void setReachibilityCacheForHost(const std::string& url);
  static void setChangeReachabilityCallback(std::function<void(int64_t)> callback);
  static int64_t getCurrentNetworkReachabilityStatus();

  // The seam of the gateway session channel (channel 1).
  static void setSessionChannel(std::shared_ptr<RIVOzavSessionChannel> channel);

  explicit RIVOzavApiClient(std::string baseURL);

  int64_t getResponseDictionaryFromRequest(const RIVOzavRequestInfo& info, RIVOzavCompletion completion);
  int64_t getResponseStringFromRequest(const RIVOzavRequestInfo& info, RIVOzavCompletion completion);
  int64_t submitRequest(const RIVOzavRequestInfo& info, RIVOzavCompletion completion);

  // The URL with "?" before the first pair and "&" before every later one,
  // keys and text values escaped, in the object's order.
  static std::string queryParamsWithUrlToString(const std::string& url,
                                                const std::optional<platform::Json>& queryParameters);
  // True when the id was pending (it is removed now).
  static bool processHttpRequest(int64_t requestId);
  // A header of every later request of this client.
  void setRequestHeaderValue(const std::string& value, const std::string& key);
  const std::string& baseURL() const { return baseURL_; }
  // `url` resolved against the base URL.
  std::string resolve(const std::string& url) const;

  // The cache policy of a request: 3 offline (cached data only), else 1 with
  // "HeaderParameters", else 0 for a GET with response caching, else 1.
  static int cachePolicyFor(const RIVOzavRequestInfo& info);
  // Writes the reply log line (secrets in the reply are masked).
  static void logHTTPResponse(const std::optional<platform::Json>& reply, const platform::URLRequest& request);

 private:
  enum class EntryPoint { Dictionary, String, Submit };
  // The dictionary and string entry points hand a reply on channel 1 to the
  // session channel; the gateway handshake (submit) never does.
  static bool handsOverToSessionChannel(EntryPoint entry);
  struct Prepared;
  int64_t send(EntryPoint entry, const RIVOzavRequestInfo& info, RIVOzavCompletion completion);
  std::optional<platform::URLRequest> build(EntryPoint entry, const RIVOzavRequestInfo& info,
                                            std::optional<platform::Error>& refusal) const;
  std::optional<platform::URLRequest> getSerializerForRequest(platform::URLRequest request, bool aesEnabled,
                                                              const RIVOzavRequestInfo& info,
                                                              std::optional<platform::Error>& refusal) const;
  static void deliver(EntryPoint entry, std::shared_ptr<Prepared> prepared, std::optional<platform::HTTPResponse> response,
                      platform::Bytes body, std::optional<platform::Error> error);
  static void onSuccess(EntryPoint entry, const Prepared& prepared, const platform::HTTPResponse& response,
                        const platform::Bytes& body, std::optional<platform::Json> reply);
  static void onFailure(EntryPoint entry, const Prepared& prepared, std::optional<platform::HTTPResponse> response,
                        const platform::Bytes& body, platform::Error error);

  std::string baseURL_;
  platform::Headers defaultHeaders_;
};
