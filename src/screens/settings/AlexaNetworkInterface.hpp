#pragma once
// The voice assistant's network interface: the account-link address list for
// the linking screens, and the assistant application's link address for a
// linking request that arrived as a universal link. Lives on the main thread.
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

  // With the bearer token, GETs the endpoint table's "getLWAUrl" address.
  // Without that address or a token, `reply` gets nothing at once.
  void getLWAUrl(std::function<void(CloudReply)> reply);

  // With the bearer token, GETs the endpoint table's "getAppUrl" address
  // followed by "?" and `query`, whose items are decoded and encoded again one
  // by one (a query from outside cannot add a fragment or reshape the
  // request). Without that address nothing is sent and `reply` is not called;
  // the caller's progress overlay is hidden.
  void getAppUrl(const std::string& query, Reply reply);
};
