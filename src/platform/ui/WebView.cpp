#include "platform/ui/WebView.hpp"

#include "platform/RunLoop.hpp"

namespace platform::ui {

void WebView::begin(Load load) {
  loads_.push_back(std::move(load));
  loading_ = true;
  if (auto d = navigationDelegate()) d->didStartProvisionalNavigation(*this);
}

void WebView::load(const WebRequest& request) { begin({Load::Kind::Request, request.url, request.timeoutInterval, {}}); }

void WebView::loadFileURL(const std::string& path, const std::string& readAccessFolder) {
  begin({Load::Kind::File, path, 60, readAccessFolder});
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  begin({Load::Kind::HTML, html, 60, baseURL});
}

std::optional<std::string> WebView::url() const {
  for (auto it = loads_.rbegin(); it != loads_.rend(); ++it) {
    if (it->kind != Load::Kind::HTML) return it->target;
  }
  return std::nullopt;
}

void WebView::evaluateJavaScript(const std::string& script, ScriptCompletion completion) {
  scripts_.push_back(script);
  if (!completion) return;
  Value answer = scriptAnswer ? scriptAnswer(script) : Value();
  RunLoop::main().post([completion = std::move(completion), answer] { completion(answer, std::nullopt); });
}

void WebView::finishLoading() {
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
