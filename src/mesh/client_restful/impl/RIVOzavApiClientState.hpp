#pragma once
// The class-wide state of RIVOzavApiClient, one copy per process (reset with
// the singletons). Main thread only, apart from the client table's lock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"
#include "mesh/client_restful/impl/RIVOzavURLCache.hpp"

struct RIVOzavApiClientState {
  static RIVOzavApiClientState& get();

  std::mutex clientsMutex;
  // Absent until the first sharedRestLibInstanceForURL().
  std::unique_ptr<std::map<std::string, std::unique_ptr<RIVOzavApiClient>>> clients;
  std::set<int64_t> pending;
  int64_t requestCounter = 0;
  bool logMode = true;

  bool offlineMode = false;
  bool cachingEnabled = false;
  int64_t reachabilityStatus = RIVOzavApiClient::kNotReachable;
  std::function<void(int64_t)> reachabilityCallback;
  std::optional<int> reachabilityObserver;
  std::shared_ptr<int> reachabilityAlive = std::make_shared<int>(0);  // expires with this state
  std::shared_ptr<RIVOzavURLCache> urlCache;

  std::shared_ptr<RIVOzavSessionChannel> sessionChannel;

  ~RIVOzavApiClientState();
};
