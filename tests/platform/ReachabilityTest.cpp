/*
 * Tests of the shared Reachability: setState replaces the reported network state at once, but
 * observers hear of it only when the main queue drains, and on the main thread. useSystemState
 * goes back to a system reading that agrees with itself. Location authorization is stored and
 * requests for it are counted. A Singletons reset drops deliveries still queued.
 */
#include "platform/Reachability.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "support/AppTest.hpp"

using platform::ConnectionKind;
using platform::LocationAuthorization;
using platform::NetworkState;
using platform::Reachability;

namespace {

class ReachabilityTest : public razad_test::AppTest {};

// Builds a reachable WiFi state with the kReachable flag and a fixed BSSID, so states differ only
// by the SSID given.
NetworkState wifi(const char* ssid) {
  NetworkState s;
  s.reachable = true;
  s.kind = ConnectionKind::WiFi;
  s.flags = Reachability::kReachable;
  s.ssid = ssid;
  s.bssid = "aa:bb:cc:dd:ee:ff";
  return s;
}

TEST_F(ReachabilityTest, SetStateOverridesAndTellsObserversOnTheMainQueue) {
  auto& r = Reachability::shared();
  std::vector<std::string> seen;
  bool onMain = true;
  // Records each delivered SSID ("-" when there is none) and whether every call ran on the main
  // thread; the token removes it later.
  int token = r.addObserver([&](const NetworkState& s) {
    seen.push_back(s.ssid.value_or("-"));
    onMain = onMain && platform::RunLoop::main().isMainThread();
  });
  r.setState(wifi("Home"));
  EXPECT_EQ(r.current().ssid, "Home");
  EXPECT_TRUE(seen.empty());  // not before the main queue runs
  drain();
  EXPECT_EQ(seen, std::vector<std::string>{"Home"});
  EXPECT_TRUE(onMain);

  // A default NetworkState reads as unreachable, yet it is still a delivery: seen grows to two.
  r.setState(NetworkState{});
  drain();
  EXPECT_FALSE(r.current().reachable);
  EXPECT_EQ(seen.size(), 2u);

  // Once removed, the observer misses the Office state, so seen stays at two.
  r.removeObserver(token);
  r.setState(wifi("Office"));
  drain();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ReachabilityTest, SystemStateIsConsistent) {
  auto& r = Reachability::shared();
  r.setState(wifi("Home"));
  // Dropping the override loses the Home SSID; the checks hold online or offline, since reachable
  // must match both the WiFi kind and the flag.
  r.useSystemState();
  NetworkState s = r.current();
  EXPECT_EQ(s.reachable, s.kind == ConnectionKind::WiFi);
  EXPECT_EQ(s.reachable, (s.flags & Reachability::kReachable) != 0);
  EXPECT_FALSE(s.ssid.has_value());
}

TEST_F(ReachabilityTest, LocationAuthorizationIsStoredAndRequestsCounted) {
  auto& r = Reachability::shared();
  EXPECT_EQ(r.locationAuthorization(), LocationAuthorization::NotDetermined);
  EXPECT_EQ(r.locationRequests(), 0);
  // Requests are only counted; the authorization changes only through setLocationAuthorization.
  r.requestLocationAuthorization();
  r.requestLocationAuthorization();
  EXPECT_EQ(r.locationRequests(), 2);
  EXPECT_EQ(r.locationAuthorization(), LocationAuthorization::NotDetermined);
  r.setLocationAuthorization(LocationAuthorization::AuthorizedWhenInUse);
  EXPECT_EQ(r.locationAuthorization(), LocationAuthorization::AuthorizedWhenInUse);
}

TEST_F(ReachabilityTest, QueuedDeliveryOutlivingAResetIsDropped) {
  int calls = 0;
  Reachability::shared().addObserver([&](const NetworkState&) { ++calls; });
  Reachability::shared().setState(wifi("Home"));
  // The reset comes between setState and drain, so the queued delivery finds no observer and the
  // new instance has no override.
  platform::Singletons::resetAll();
  drain();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(Reachability::shared().current().ssid.has_value());
}

}  // namespace
