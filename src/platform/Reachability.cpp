#include "platform/Reachability.hpp"

// The state is either set by the launcher or a test, or read from the
// machine's interfaces on each call. Observers live in a block shared with the
// main-queue deliveries, so a delivery still queued after the instance is gone
// (a test reset) finds the block and no observers, never a dead instance.

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"

namespace platform {
namespace {

// Reachable when a non-loopback interface is up and running with an IPv4 or
// IPv6 address. A wired link counts as Wi-Fi: the application only tells
// Wi-Fi from cellular, and a Linux machine has no cellular link it can see.
NetworkState systemState() {
  NetworkState state;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return state;
  for (ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next) {
    if (!ifa->ifa_addr || !ifa->ifa_name) continue;
    int family = ifa->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = ifa->ifa_flags;
    if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
    state.reachable = true;
    state.kind = ConnectionKind::WiFi;
    state.flags = Reachability::kReachable;
    break;
  }
  ::freeifaddrs(list);
  return state;
}

}  // namespace

struct Reachability::Impl {
  struct Observers {
    std::mutex mutex;
    std::map<int, std::shared_ptr<const Observer>> byToken;  // tokens grow, so map order is add order
  };

  mutable std::mutex mutex;
  std::optional<NetworkState> override;
  LocationAuthorization location = LocationAuthorization::NotDetermined;
  int locationRequests = 0;
  int nextToken = 1;
  std::shared_ptr<Observers> observers = std::make_shared<Observers>();

  void notify(const NetworkState& state) {
    RunLoop::main().post([weak = std::weak_ptr<Observers>(observers), state] {
      auto shared = weak.lock();
      if (!shared) return;
      std::vector<std::shared_ptr<const Observer>> targets;
      {
        std::lock_guard lock(shared->mutex);
        for (const auto& [token, observer] : shared->byToken) targets.push_back(observer);
      }
      for (const auto& observer : targets)
        if (*observer) (*observer)(state);
    });
  }
};

Reachability::Reachability() : impl_(new Impl) {}
Reachability::~Reachability() { delete impl_; }

Reachability& Reachability::shared() { return ResettableSingleton<Reachability>::get(); }

NetworkState Reachability::current() const {
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->override) return *impl_->override;
  }
  return systemState();
}

void Reachability::setState(const NetworkState& state) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->override = state;
  }
  impl_->notify(state);
}

void Reachability::useSystemState() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->override.reset();
  }
  impl_->notify(current());
}

LocationAuthorization Reachability::locationAuthorization() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->location;
}

void Reachability::setLocationAuthorization(LocationAuthorization status) {
  std::lock_guard lock(impl_->mutex);
  impl_->location = status;
}

void Reachability::requestLocationAuthorization() {
  std::lock_guard lock(impl_->mutex);
  ++impl_->locationRequests;
}

int Reachability::locationRequests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->locationRequests;
}

int Reachability::addObserver(Observer observer) {
  auto shared = std::make_shared<const Observer>(std::move(observer));
  int token;
  {
    std::lock_guard lock(impl_->mutex);
    token = impl_->nextToken++;
  }
  std::lock_guard lock(impl_->observers->mutex);
  impl_->observers->byToken.emplace(token, std::move(shared));
  return token;
}

void Reachability::removeObserver(int token) {
  std::shared_ptr<const Observer> dropped;  // destroyed after the lock
  std::lock_guard lock(impl_->observers->mutex);
  auto it = impl_->observers->byToken.find(token);
  if (it == impl_->observers->byToken.end()) return;
  dropped = std::move(it->second);
  impl_->observers->byToken.erase(it);
}

}  // namespace platform
