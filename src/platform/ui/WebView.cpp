/*
 * Imitates page loads. Each load call appends a Load, sets loading_, tells the delegate, and posts
 * a check kPageSeconds later; the check asks outcome() whether to fail or finish. Scripts are
 * recorded and answered through the scriptAnswer hook on the main run loop.
 */
#include "platform/ui/WebView.hpp"

#include <fstream>

#include "platform/Reachability.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"

namespace platform::ui {
namespace {

Error urlError(long long code, const char* description) {
  return Error(WebView::kErrorDomain, code, {{"NSLocalizedDescription", Value(description)}});
}

bool readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

}  // namespace

void WebView::begin(Load load) {
  loads_.push_back(std::move(load));
  loading_ = true;
  // Only the newest load's check acts. Two loads in a row get generations 1 and 2; the first
  // posted check sees generation_ 2 and returns, so only the second load finishes or fails.
  const uint64_t generation = ++generation_;
  if (auto d = navigationDelegate()) d->didStartProvisionalNavigation(*this);
  std::weak_ptr<View> weak = weak_from_this();
  RunLoop::main().postAfter(kPageSeconds, [weak, generation] {
    // The weak pointer lets the check do nothing once the view is gone.
    auto web = std::dynamic_pointer_cast<WebView>(weak.lock());
    if (!web || web->generation_ != generation || !web->loading_) return;
    if (auto error = web->outcome()) {
      web->failLoading(*error);
    } else {
      web->finishLoading();
    }
  });
}

std::optional<Error> WebView::outcome() const {
  // Only the latest load is judged. HTML always succeeds, a file must be readable, and a request
  // is judged by its URL scheme.
  if (loads_.empty()) return std::nullopt;
  const Load& load = loads_.back();
  switch (load.kind) {
    case Load::Kind::HTML:
      return std::nullopt;
    case Load::Kind::File:
      if (readable(load.target)) return std::nullopt;
      return urlError(kFileDoesNotExist, "The requested URL was not found on this server.");
    case Load::Kind::Request: {
      const std::string scheme = urlScheme(load.target);
      if (scheme == "file") {
        const std::string path = load.target.substr(load.target.rfind("file://", 0) == 0 ? 7 : 5);
        if (readable(path)) return std::nullopt;
        return urlError(kFileDoesNotExist, "The requested URL was not found on this server.");
      }
      if (scheme != "http" && scheme != "https") return urlError(kUnsupportedURL, "unsupported URL");
      if (!Reachability::shared().current().reachable)
        return urlError(kNotConnectedToInternet, "The Internet connection appears to be offline.");
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void WebView::load(const WebRequest& request) { begin({Load::Kind::Request, request.url, request.timeoutInterval, {}}); }

void WebView::loadFileURL(const std::string& path, const std::string& readAccessFolder) {
  begin({Load::Kind::File, path, 60, readAccessFolder});
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  begin({Load::Kind::HTML, html, 60, baseURL});
}

std::optional<std::string> WebView::url() const {
  // HTML loads do not change the URL: the target of the newest File or Request load is returned.
  for (auto it = loads_.rbegin(); it != loads_.rend(); ++it) {
    if (it->kind != Load::Kind::HTML) return it->target;
  }
  return std::nullopt;
}

void WebView::evaluateJavaScript(const std::string& script, ScriptCompletion completion) {
  // The script is recorded even without a completion. The answer is computed now, from
  // scriptAnswer or a default Value, and delivered later with no error.
  scripts_.push_back(script);
  if (!completion) return;
  Value answer = scriptAnswer ? scriptAnswer(script) : Value();
  RunLoop::main().post([completion = std::move(completion), answer] { completion(answer, std::nullopt); });
}

void WebView::finishLoading() {
  // Both end paths check loading_, so once a load has finished or failed, a second finish or fail
  // does nothing.
  if (!loading_) return;
  loading_ = false;
  if (auto d = navigationDelegate()) d->didFinishNavigation(*this);
}

void WebView::failLoading(const Error& error) {
  if (!loading_) return;
  loading_ = false;
  if (auto d = navigationDelegate()) d->didFailNavigation(*this, error);
}

}  // namespace platform::ui
