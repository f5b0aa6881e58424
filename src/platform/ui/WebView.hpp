#pragma once
// A web view that records what it was asked to load and the scripts it was
// asked to run; nothing is fetched. A load ends on its own kPageSeconds after
// it began, as a page shown quickly would: it finishes, or fails with the
// URL-loading error a phone would give (a file that cannot be read, an
// address of a scheme it does not show, no network for a web address). A
// later load replaces one still in progress, whose end is then never heard.
// Tests may end the current load at once (finishLoading, failLoading), as
// the page. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/Value.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class WebView;

struct WebRequest {
  std::string url;
  double timeoutInterval = 60;  // seconds
};

class WebViewNavigationDelegate {
 public:
  virtual ~WebViewNavigationDelegate() = default;
  virtual void didStartProvisionalNavigation(WebView&) {}
  virtual void didFinishNavigation(WebView&) {}
  virtual void didFailNavigation(WebView&, const Error&) {}
};

class WebView : public View {
 public:
  using ScriptCompletion = std::function<void(const std::optional<Value>&, const std::optional<Error>&)>;

  using View::View;
  const char* kind() const override { return "WebView"; }

  static constexpr const char* kErrorDomain = "NSURLErrorDomain";
  static constexpr long long kUnsupportedURL = -1002;
  static constexpr long long kFileDoesNotExist = -1100;
  static constexpr long long kNotConnectedToInternet = -1009;
  static constexpr double kPageSeconds = 0.2;  // from the start of a load to its end

  struct Load {
    enum class Kind { Request, File, HTML };
    Kind kind;
    std::string target;  // the URL, the file path or the HTML text
    double timeoutInterval = 60;
    std::string baseURL;  // HTML loads; for files, the folder it may read
  };

  void load(const WebRequest& request);
  void loadFileURL(const std::string& path, const std::string& readAccessFolder);
  void loadHTMLString(const std::string& html, const std::string& baseURL = {});
  const std::vector<Load>& loads() const { return loads_; }
  std::optional<std::string> url() const;
  bool isLoading() const { return loading_; }

  // Records the script; the completion gets the page's answer (scriptAnswer,
  // null by default) on the main queue.
  void evaluateJavaScript(const std::string& script, ScriptCompletion completion = {});
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
  std::function<Value(const std::string&)> scriptAnswer;

  void setNavigationDelegate(std::weak_ptr<WebViewNavigationDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<WebViewNavigationDelegate> navigationDelegate() const { return delegate_.lock(); }

  // As the page: the current load ends.
  void finishLoading();
  void failLoading(const Error& error);

 private:
  void begin(Load load);
  // The error the current load ends with, or nothing when the page shows.
  std::optional<Error> outcome() const;

  std::vector<Load> loads_;
  std::vector<std::string> scripts_;
  bool loading_ = false;
  uint64_t generation_ = 0;  // counts loads, so that a replaced load's end is dropped
  std::weak_ptr<WebViewNavigationDelegate> delegate_;
};

// A browser screen showing one address (recorded, never fetched).
class SafariViewController : public ViewController {
 public:
  explicit SafariViewController(std::string url) : url_(std::move(url)) {}
  const char* kind() const override { return "SafariViewController"; }
  const std::string& url() const { return url_; }

 private:
  std::string url_;
};

}  // namespace platform::ui
