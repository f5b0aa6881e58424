// The network answers decided on the reachability flags, and the Internet
// probe against a loopback server.
#include <gtest/gtest.h>

#include <memory>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/Reachability.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Settings.hpp"
#include "platform/ui/Console.hpp"
#include "support/AppTest.hpp"
#include "support/LoopbackServer.hpp"
#include "support/PeerWaits.hpp"
#include "support/RefusingPort.hpp"
#include "utilities/Reachability.hpp"

namespace {

using Flags = platform::Reachability;
using Type = Reachability::ConnectionType;

// One row of the flag table: the flag bits, plus the connected answer and the connection type they
// must give.
struct FlagCase {
  const char* name;
  unsigned flags;
  bool connected;
  Type type;
};

// Without kReachable the answer is none, whatever other bits are set. A required connection means
// not connected, but cellular stays cellular, and otherwise the type is Wi-Fi only when an
// on-demand or on-traffic connection needs no user; if none is possible, or the user must step in,
// the type is none.
const FlagCase kCases[] = {
    {"airplane mode", 0, false, Type::none},
    {"unreachable even with other bits", Flags::kIsWWAN | Flags::kConnectionOnDemand, false, Type::none},
    {"cellular only", Flags::kReachable | Flags::kIsWWAN, true, Type::cellular},
    {"cellular that needs a connection", Flags::kReachable | Flags::kIsWWAN | Flags::kConnectionRequired, false,
     Type::cellular},
    {"Wi-Fi", Flags::kReachable, true, Type::wifi},
    {"on-demand connection without the user",
     Flags::kReachable | Flags::kConnectionRequired | Flags::kConnectionOnDemand, false, Type::wifi},
    {"on-traffic connection without the user",
     Flags::kReachable | Flags::kConnectionRequired | Flags::kConnectionOnTraffic, false, Type::wifi},
    {"on-demand connection that needs the user",
     Flags::kReachable | Flags::kConnectionRequired | Flags::kConnectionOnDemand | Flags::kInterventionRequired, false,
     Type::none},
    {"connection required, nothing automatic", Flags::kReachable | Flags::kConnectionRequired, false, Type::none},
    {"intervention flag alone does not matter", Flags::kReachable | Flags::kInterventionRequired, true, Type::wifi},
};

// flags defaults to 0, meaning the provider gave no flags, so the answer has to come from
// reachable and kind.
platform::NetworkState networkState(bool reachable, platform::ConnectionKind kind, unsigned flags = 0) {
  platform::NetworkState state;
  state.reachable = reachable;
  state.kind = kind;
  state.flags = flags;
  return state;
}

class ReachabilityDecisionTest : public razad_test::AppTest {};

TEST_F(ReachabilityDecisionTest, FlagTable) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reachability::isConnected(c.flags), c.connected);
    EXPECT_EQ(Reachability::connectionType(c.flags), c.type);
    // The same through the platform's current state, asked afresh each time.
    platform::Reachability::shared().setState(networkState(c.connected, platform::ConnectionKind::None, c.flags));
    EXPECT_EQ(Reachability::isConnectedToNetwork(), c.connected);
    EXPECT_EQ(Reachability::connectionType(), c.type);
  }
}

TEST_F(ReachabilityDecisionTest, AProviderWithoutFlagsIsReadByItsKind) {
  auto& platformReachability = platform::Reachability::shared();
  // With no flags, a reachable state is read by its kind: cellular gives cellular and Wi-Fi gives
  // wifi.
  platformReachability.setState(networkState(true, platform::ConnectionKind::Cellular));
  EXPECT_TRUE(Reachability::isConnectedToNetwork());
  EXPECT_EQ(Reachability::connectionType(), Type::cellular);
  platformReachability.setState(networkState(true, platform::ConnectionKind::WiFi));
  EXPECT_EQ(Reachability::connectionType(), Type::wifi);
  // An unreachable state gives not connected and the type none.
  platformReachability.setState(networkState(false, platform::ConnectionKind::None));
  EXPECT_FALSE(Reachability::isConnectedToNetwork());
  EXPECT_EQ(Reachability::connectionType(), Type::none);
}

TEST_F(ReachabilityDecisionTest, ConnectionTypeTexts) {
  EXPECT_STREQ(Reachability::connectionTypeText(Type::wifi), "Wi-Fi");
  EXPECT_STREQ(Reachability::connectionTypeText(Type::cellular), "Cellular");
  // No connection gives empty text rather than a label.
  EXPECT_STREQ(Reachability::connectionTypeText(Type::none), "");
}

// Holds a handler until the test opens it (or a few seconds pass).
class Gate {
 public:
  void wait() {
    std::unique_lock lock(mutex_);
    // Waits at most 5 s, so a gate that is never opened cannot hold the server's thread for ever;
    // the predicate also absorbs spurious wake-ups.
    cv_.wait_for(lock, std::chrono::seconds(5), [&] { return open_; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    // open_ is set under the lock before notifying, so a waiter that checks it after taking the
    // lock cannot miss it.
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

class InternetProbeTest : public razad_test::AppTest {
 protected:
  // Probes `url` and returns every answer the completion received.
  std::vector<bool> probe(const std::string& url) {
    // The probe reads its URL from Settings, so it has to be set before probeInternet is called.
    platform::Settings::set(Reachability::kProbeUrlSetting, url);
    std::vector<bool> answers;
    // Every completion call is recorded, so the tests can check that the answer came exactly once.
    Reachability::probeInternet([&answers](bool reached) { answers.push_back(reached); });
    // drain runs the queued work, so the completion has run before the answers are returned.
    drain();
    return answers;
  }

  razad_test::LoopbackServer server_;
};

TEST_F(InternetProbeTest, OnlyStatus200CountsAsReached) {
  // 204 is a success code too, yet only 200 counts as reached.
  for (int status : {200, 204, 404, 500}) {
    SCOPED_TRACE(status);
    // The handler is registered for GET, while the request the server records, checked below, is a
    // HEAD.
    server_.on("GET", "/", [status](const razad_test::LoopbackRequest&, razad_test::LoopbackResponse& response) {
      response.status = status;
    });
    // The requests and the console are cleared on each pass, so the counts and lines belong to
    // this status alone.
    server_.clearRequests();
    platform::ui::Console::shared().clear();
    EXPECT_EQ(probe(server_.url("/")), std::vector<bool>{status == 200});
    ASSERT_EQ(server_.requestCount(), 1u);
    const auto request = server_.requests().front();
    EXPECT_EQ(request.method, "HEAD");
    EXPECT_EQ(request.path, "/");
    // Each HTTP reply prints one console line with its status code.
    EXPECT_EQ(platform::ui::Console::shared().lines(),
              std::vector<std::string>{"httpResponse.statusCode " + std::to_string(status)});
  }
}

TEST_F(InternetProbeTest, ARefusedConnectionIsFalseOnce) {
  razad_test::RefusingPort refusing;
  // A refused connection gives one false answer, and with no HTTP reply there is no console line.
  EXPECT_EQ(probe(refusing.url("/")), std::vector<bool>{false});
  EXPECT_TRUE(platform::ui::Console::shared().lines().empty());
}

TEST_F(InternetProbeTest, ASilentServerIsFalseOnceAfterTheTimeOut) {
  // The handler would answer 200 once the gate opens (after 5 s at most), so
  // only the short time-out can make the answer false.
  // Shared with the server's thread, which may still be leaving the handler
  // when the test body ends.
  auto gate = std::make_shared<Gate>();
  server_.on("GET", "/", [gate](const razad_test::LoopbackRequest&, razad_test::LoopbackResponse&) { gate->wait(); });
  // A short 0.3 s time-out, given as text like every setting.
  platform::Settings::set(Reachability::kProbeTimeoutSetting, "0.3");
  platform::Settings::set(Reachability::kProbeUrlSetting, server_.url("/"));
  std::vector<bool> answers;
  Reachability::probeInternet([&answers](bool reached) { answers.push_back(reached); });
  // The time-out runs on the test clock once the server holds the request.
  ASSERT_TRUE(razad_test::runUntilRequests(server_, 1));
  // Moving the test clock by exactly the time-out makes it fire while the handler still holds the
  // request.
  platform::RunLoop::main().runFor(0.3);
  // Opening the gate afterwards lets the late 200 go out, and the answers must still hold only the
  // single false.
  gate->open();
  drain();
  EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
