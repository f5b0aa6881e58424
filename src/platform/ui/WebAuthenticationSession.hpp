#pragma once
// A web sign-in session: a browser sheet on an address that ends by
// redirecting to a callback address. Sessions are recorded when started; the
// test (as the person and the web site) completes or fails them. cancel()
// closes the sheet without calling the completion, as on the phone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.hpp"

namespace platform::ui {

class Window;
class WebAuthenticationSession;

class WebAuthenticationPresentationContextProviding {
 public:
  virtual ~WebAuthenticationPresentationContextProviding() = default;
  virtual std::shared_ptr<Window> presentationAnchor(WebAuthenticationSession&) = 0;
};

class WebAuthenticationSession : public std::enable_shared_from_this<WebAuthenticationSession> {
 public:
  static constexpr const char* kErrorDomain = "com.apple.AuthenticationServices.WebAuthenticationSession";
  static constexpr long long kCanceledLogin = 1;

  // The two session kinds of the platform: the current one, and the older
  // one of the web-browser services.
  enum class Kind { AuthenticationServices, SafariServices };
  enum class State { Created, Started, Completed, Failed, Cancelled };
  using Completion = std::function<void(const std::optional<std::string>& callbackURL, const std::optional<Error>& error)>;

  WebAuthenticationSession(std::string url, std::optional<std::string> callbackURLScheme, Completion completion,
                           Kind kind = Kind::AuthenticationServices);

  const std::string& url() const { return url_; }
  const std::optional<std::string>& callbackURLScheme() const { return callbackScheme_; }
  Kind kind() const { return kind_; }
  State state() const { return state_; }
  bool prefersEphemeralWebBrowserSession = false;
  void setPresentationContextProvider(std::weak_ptr<WebAuthenticationPresentationContextProviding> provider) {
    provider_ = std::move(provider);
  }
  std::shared_ptr<WebAuthenticationPresentationContextProviding> presentationContextProvider() const {
    return provider_.lock();
  }

  // Shows the sheet; false when it was started before.
  bool start();
  void cancel();

  // As the web site and the person: the sign-in ends at `callbackURL`, or fails.
  void complete(const std::string& callbackURL);
  void fail(const Error& error);
  void fail() { fail(Error(kErrorDomain, kCanceledLogin)); }

 private:
  std::string url_;
  std::optional<std::string> callbackScheme_;
  Completion completion_;
  Kind kind_;
  State state_ = State::Created;
  std::weak_ptr<WebAuthenticationPresentationContextProviding> provider_;
};

// Every session started, oldest first.
class WebAuthenticationRecorder {
 public:
  static WebAuthenticationRecorder& shared();
  std::vector<std::shared_ptr<WebAuthenticationSession>> started;
  std::shared_ptr<WebAuthenticationSession> last() const { return started.empty() ? nullptr : started.back(); }
};

}  // namespace platform::ui
