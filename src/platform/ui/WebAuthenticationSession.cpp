/*
 * Runs a sign-in session as a small state machine. start() moves Created to Started and records
 * the session in the shared recorder; complete() or fail() then ends a Started session once,
 * calling the completion. cancel() moves Created or Started to Cancelled without calling it.
 */
#include "platform/ui/WebAuthenticationSession.hpp"

#include "platform/Singletons.hpp"

namespace platform::ui {

WebAuthenticationRecorder& WebAuthenticationRecorder::shared() {
  return ResettableSingleton<WebAuthenticationRecorder>::get();
}

WebAuthenticationSession::WebAuthenticationSession(std::string url, std::optional<std::string> callbackURLScheme,
                                                   Completion completion, Kind kind)
    : url_(std::move(url)), callbackScheme_(std::move(callbackURLScheme)), completion_(std::move(completion)),
      kind_(kind) {}

bool WebAuthenticationSession::start() {
  if (state_ != State::Created) return false;
  state_ = State::Started;
  // A session not owned by a shared_ptr is still started but is not recorded.
  if (auto self = weak_from_this().lock()) WebAuthenticationRecorder::shared().started.push_back(self);
  return true;
}

void WebAuthenticationSession::cancel() {
  if (state_ == State::Started || state_ == State::Created) state_ = State::Cancelled;
}

void WebAuthenticationSession::complete(const std::string& callbackURL) {
  if (state_ != State::Started) return;
  state_ = State::Completed;
  // keep holds the session alive while the completion runs, in case the completion drops the last
  // reference to it.
  auto keep = weak_from_this().lock();
  if (completion_) completion_(callbackURL, std::nullopt);
}

void WebAuthenticationSession::fail(const Error& error) {
  if (state_ != State::Started) return;
  state_ = State::Failed;
  auto keep = weak_from_this().lock();
  if (completion_) completion_(std::nullopt, error);
}

}  // namespace platform::ui
