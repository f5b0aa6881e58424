// The class-wide operations of RIVOzavApiClient: request ids and the pending
// set, log mode, offline mode with the reachability watch, and the optional
// response cache with the cache policy it implies.
#include "mesh/client_restful/impl/RIVOzavApiClient.hpp"
#include "mesh/client_restful/impl/RIVOzavApiClientState.hpp"
#include "mesh/client_restful/impl/RIVOzavFileLogger.hpp"
#include "platform/FileManager.hpp"
#include "platform/Reachability.hpp"
#include "platform/Singletons.hpp"

namespace {

constexpr uint64_t kCacheMemoryBytes = 4194304;   // 4 MiB
constexpr uint64_t kCacheDiskBytes = 33554432;    // 32 MiB
constexpr const char* kCacheDiskPath = "diz_rest_lib_url_cache";

// Maps a platform network report to the client's status codes. Unreachable wins over the
// connection kind, and kUnknown is returned only for a kind outside the three listed.
int64_t statusOf(const platform::NetworkState& state) {
  if (!state.reachable) return RIVOzavApiClient::kNotReachable;
  switch (state.kind) {
    case platform::ConnectionKind::WiFi: return RIVOzavApiClient::kReachableViaWiFi;
    case platform::ConnectionKind::Cellular: return RIVOzavApiClient::kReachableViaWWAN;
    case platform::ConnectionKind::None: return RIVOzavApiClient::kNotReachable;
  }
  return RIVOzavApiClient::kUnknown;
}

const char* statusName(int64_t status) {
  switch (status) {
    case RIVOzavApiClient::kNotReachable: return "Not Reachable";
    case RIVOzavApiClient::kReachableViaWWAN: return "Reachable via WWAN";
    case RIVOzavApiClient::kReachableViaWiFi: return "Reachable via WiFi";
    default: return "Unknown";
  }
}

// Runs for each reachability report. It records the status and then recomputes offlineMode from
// it, so a value set by setOfflineMode holds only until the next report. The user callback runs
// last, so it already sees the new status and mode.
void reachabilityChanged(int64_t status) {
  auto& state = RIVOzavApiClientState::get();
  state.reachabilityStatus = status;
  if (state.logMode) RIVOZAV_LOG(kRIVOzavLogDebug, std::string("Network status changed to ") + statusName(status));
  state.offlineMode = status == RIVOzavApiClient::kUnknown || status == RIVOzavApiClient::kNotReachable;
  if (state.reachabilityCallback) state.reachabilityCallback(status);
}

}  // namespace

RIVOzavApiClientState& RIVOzavApiClientState::get() {
  return platform::ResettableSingleton<RIVOzavApiClientState>::get();
}

// The exists() check keeps this destructor from asking shared() for a Reachability singleton that
// is already gone when this state is reset.
RIVOzavApiClientState::~RIVOzavApiClientState() {
  if (reachabilityObserver && platform::ResettableSingleton<platform::Reachability>::exists())
    platform::Reachability::shared().removeObserver(*reachabilityObserver);
}

// Returns the one client kept per URL and creates the table on the first call. The table lock is
// released before the first-call setup because setReachibilityCacheForHost calls back into this
// method, which takes the lock again. On that nested call the table already exists, so the setup
// runs once.
RIVOzavApiClient& RIVOzavApiClient::sharedRestLibInstanceForURL(const std::string& url) {
  auto& state = RIVOzavApiClientState::get();
  bool first = false;
  {
    std::lock_guard lock(state.clientsMutex);
    if (!state.clients) {
      state.clients = std::make_unique<std::map<std::string, std::unique_ptr<RIVOzavApiClient>>>();
      first = true;
    }
  }
  if (first) {
    // The cache is built only here, on the first call, so caching must be enabled before any
    // client is requested. If it is enabled later, cachePolicyFor answers 0 for GETs while no
    // urlCache exists to store them, unless setCacheConfigurationWithMemoryAndDiskSize is called
    // directly.
    if (state.cachingEnabled) setCacheConfigurationWithMemoryAndDiskSize(kCacheMemoryBytes, kCacheDiskBytes);
    setReachibilityCacheForHost(url);
  }
  std::lock_guard lock(state.clientsMutex);
  auto& client = (*state.clients)[url];
  // Clients stay in the table for the life of the state, so the returned reference stays valid
  // until the state is reset.
  if (!client) client = std::make_unique<RIVOzavApiClient>(url);
  return *client;
}

// Pre-increments the counter, so the first id after a state reset is 1.
int64_t RIVOzavApiClient::getNextRequestSequenceNumber() {
  auto& state = RIVOzavApiClientState::get();
  int64_t id = ++state.requestCounter;
  if (state.logMode) RIVOZAV_LOG(kRIVOzavLogDebug, "current request id received " + std::to_string(id));
  return id;
}

// The id must be in the pending set before the reply arrives, because deliver() drops any reply
// whose id processHttpRequest cannot find.
int64_t RIVOzavApiClient::addRequestToQueue() {
  int64_t id = getNextRequestSequenceNumber();
  auto& state = RIVOzavApiClientState::get();
  if (state.logMode) RIVOZAV_LOG(kRIVOzavLogDebug, "Request id  " + std::to_string(id) + " added to request queue");
  state.pending.insert(id);
  return id;
}

// Claims a pending id for delivery. It removes the id and answers true only when exactly one
// pending entry matches, so a second reply for the same id, or a reply for an id removed by
// removeRequest, is refused. Example: with pending {4, 5}, processHttpRequest(5) erases 5 and
// returns true, and a repeat call returns false.
bool RIVOzavApiClient::processHttpRequest(int64_t requestId) {
  auto& state = RIVOzavApiClientState::get();
  // Ids are compared by their 32-bit value, as the pending set holds them.
  const auto key = static_cast<int32_t>(requestId);
  auto match = state.pending.end();
  int found = 0;
  for (auto it = state.pending.begin(); it != state.pending.end(); ++it) {
    if (static_cast<int32_t>(*it) == key) {
      match = it;
      ++found;
    }
  }
  if (found != 1) return false;
  if (state.logMode) RIVOZAV_LOG(kRIVOzavLogDebug, "going to remove http-request id " + std::to_string(requestId));
  state.pending.erase(match);
  return true;
}

// Cancels a request: once its id is gone, deliver() returns before the completion runs, so the
// caller is never called back.
void RIVOzavApiClient::removeRequest(int64_t requestId) { RIVOzavApiClientState::get().pending.erase(requestId); }

// Answers the number of ids still pending, not a capacity.
size_t RIVOzavApiClient::pendingRequestsQueueCapicity() { return RIVOzavApiClientState::get().pending.size(); }

void RIVOzavApiClient::setLogModeEnabled(bool enabled) { RIVOzavApiClientState::get().logMode = enabled; }

void RIVOzavApiClient::setOfflineMode(bool offline) { RIVOzavApiClientState::get().offlineMode = offline; }

bool RIVOzavApiClient::offlineMode() { return RIVOzavApiClientState::get().offlineMode; }

// Read only by cachePolicyFor and by the first sharedRestLibInstanceForURL call.
void RIVOzavApiClient::setCachingEnabledForResponse(bool enabled) {
  RIVOzavApiClientState::get().cachingEnabled = enabled;
}

// Replaces the shared cache. deliver() looks the cache up on each reply, so later replies go to
// the new one. The disk part lives under the platform caches directory.
void RIVOzavApiClient::setCacheConfigurationWithMemoryAndDiskSize(uint64_t memoryCapacity, uint64_t diskCapacity) {
  RIVOzavApiClientState::get().urlCache = std::make_shared<RIVOzavURLCache>(
      memoryCapacity, diskCapacity, platform::FileManager::cachesDir() + "/" + kCacheDiskPath);
}

void RIVOzavApiClient::setReachibilityCacheForHost(const std::string& url) {
  auto& state = RIVOzavApiClientState::get();
  (void)sharedRestLibInstanceForURL(url);
  if (state.reachabilityObserver) return;  // the handler is installed once
  // The platform reports reachability for the machine, not per host; the
  // handler runs on the main queue, and only while this state lives.
  std::weak_ptr<int> alive = state.reachabilityAlive;
  state.reachabilityObserver = platform::Reachability::shared().addObserver(
      [alive](const platform::NetworkState& network) {
        if (!alive.expired()) reachabilityChanged(statusOf(network));
      });
}

void RIVOzavApiClient::setChangeReachabilityCallback(std::function<void(int64_t)> callback) {
  RIVOzavApiClientState::get().reachabilityCallback = std::move(callback);
}

int64_t RIVOzavApiClient::getCurrentNetworkReachabilityStatus() {
  return RIVOzavApiClientState::get().reachabilityStatus;
}

void RIVOzavApiClient::setSessionChannel(std::shared_ptr<RIVOzavSessionChannel> channel) {
  RIVOzavApiClientState::get().sessionChannel = std::move(channel);
}

// Chooses a policy per request: offline gives 3, any header parameters give 1, and only a GET with
// caching enabled gives 0. Policy 0 is the only one under which deliver() stores the reply in
// urlCache. Example: an online GET with no headers and caching on gives 0, and the same request as
// a POST gives 1.
int RIVOzavApiClient::cachePolicyFor(const RIVOzavRequestInfo& info) {
  const auto& state = RIVOzavApiClientState::get();
  if (state.offlineMode) return 3;  // cached data only
  if (info.headerParameters) return 1;
  return info.method == "GET" && state.cachingEnabled ? 0 : 1;
}
