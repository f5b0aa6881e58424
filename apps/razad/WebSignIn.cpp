/*
 * Drives the web sign-in sheet the recorder saw start last. Cancel fails it. Allow fetches the
 * sheet's URL through a CloudSession and settles the queues until the reply comes. It then
 * completes the sheet with the reply's body and delivers that body as a universal link.
 */
#include "apps/razad/WebSignIn.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "apps/razad/CommandInterpreter.hpp"
#include "cloud/CloudSession.hpp"
#include "cloud/Communication.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/WebAuthenticationSession.hpp"

namespace razad {
namespace {

// With the 5 ms pause per round, 2000 rounds come to about 10 s plus the time settle itself takes.
constexpr int kMostSettles = 2000;  // about 10 s at most

CommandResult failed(std::string message) {
  CommandResult r;
  r.ok = false;
  r.message = std::move(message);
  return r;
}

// The sheet started last, while it is open.
std::shared_ptr<platform::ui::WebAuthenticationSession> openSession() {
  auto session = platform::ui::WebAuthenticationRecorder::shared().last();
  if (!session || session->state() != platform::ui::WebAuthenticationSession::State::Started) return nullptr;
  return session;
}

}  // namespace

bool webSignInOpen() { return openSession() != nullptr; }

bool settleUntil(const std::function<bool()>& done, const std::function<void()>& settle) {
  // done is checked before each round and again after settle, so a reply that arrives during
  // settle skips the pause.
  for (int i = 0; i < kMostSettles && !done(); ++i) {
    settle();
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

CommandResult finishWebSignIn(const std::string& choice, const std::function<void()>& settle) {
  auto session = openSession();
  if (!session) return failed("no web sign-in is open");
  if (choice == "cancel") {
    session->fail();
    return {};
  }
  if (choice != "allow") return failed("signin needs allow or cancel");

  struct Page {
    bool answered = false;
    std::optional<std::string> callback;
  };
  // The callback holds its own reference to Page, so a late answer after settleUntil gives up
  // still writes to live memory.
  auto page = std::make_shared<Page>();
  CloudSession browser(Communication::cloudURL());
  platform::URLRequest request;
  request.url = session->url();
  browser.dataTask(request, [page](std::optional<platform::HTTPResponse> response, platform::Bytes body,
                                   std::optional<platform::Error> error) {
    page->answered = true;
    // Only a 200 with no error gives a callback. Any other answer ends the wait but leaves
    // callback empty, reported as no answer.
    if (!error && response && response->statusCode == 200) page->callback = std::string(body.begin(), body.end());
  });
  settleUntil([&page] { return page->answered; }, settle);
  const auto callback = page->callback;
  if (!callback) return failed("the sign-in page did not answer");
  session->complete(*callback);
  platform::ui::Application::shared().deliverUniversalLink(*callback);
  return {};
}

}  // namespace razad
