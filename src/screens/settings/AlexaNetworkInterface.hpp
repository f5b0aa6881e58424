#pragma once
// The voice assistant's network interface, as far as the account-link return
// needs it: the request for the assistant application's link address.
// Lives on the main thread.
#include <functional>
#include <optional>
#include <string>

#include "cloud/CloudReply.hpp"

class NetworkUtility;

class AlexaNetworkInterface {
 public:
  // The reply value, the HTTP status, and whether the call failed (no reply).
  using Reply = std::function<void(CloudReply, std::optional<long> status, bool failed)>;

  static AlexaNetworkInterface& shared();

  // The network utility it sends through.
  NetworkUtility& utility();

  // With the bearer token, GETs the endpoint table's "getAppUrl" address
  // followed by "?" and `query`. Without that address nothing is sent and
  // `reply` is not called; the caller's progress overlay is hidden.
  void getAppUrl(const std::string& query, Reply reply);
};
