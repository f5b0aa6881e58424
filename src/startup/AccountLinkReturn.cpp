/*
 * Handles the voice assistant's account-link return. A web-browsing activity's address is cut
 * after its first '?', and its query picks the path. A query naming client_id asks the cloud for
 * the assistant application's address and opens it, starting a web sign-in session when it cannot
 * be opened. A query naming code sends the whole address with a bearer token to the cloud and
 * toasts the outcome. Every asynchronous step is wrapped in whileAlive, so a reply that arrives
 * after the object is gone does nothing.
 */
#include "startup/AccountLinkReturn.hpp"

#include <utility>

#include "app/model/StoredKeys.hpp"
#include "cloud/CloudURL.hpp"
#include "cloud/Communication.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Keychain.hpp"
#include "screens/settings/AlexaNetworkInterface.hpp"
#include "screens/settings/WebSession.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/Toast.hpp"

namespace {

// The reply's text when it is an address.
std::optional<std::string> replyAddress(const CloudReply& value) {
  // An empty reply, a non-string reply or text that does not parse as an address all give nullopt,
  // so callers treat them alike as a failed link.
  if (!value || !value->is_string()) return std::nullopt;
  auto text = value->get<std::string>();
  if (!CloudURL::parse(text)) return std::nullopt;
  return text;
}

// Only a request that did not fail and came back with status 200 counts; a missing status counts
// as unanswered.
bool answered(std::optional<long> status, bool failed) { return !failed && status && *status == 200; }

}  // namespace

void AccountLinkReturn::handleUserActivity(const platform::ui::UserActivity& activity) {
  // Only web-browsing activities that carry an address reach the link handling; any other activity
  // is ignored.
  if (activity.activityType != platform::ui::UserActivity::kBrowsingWeb || !activity.webpageURL) return;
  handleAlexaLink(*activity.webpageURL);
}

void AccountLinkReturn::handleAlexaLink(const std::string& address) {
  auto& keychain = platform::Keychain::shared();
  // Both the stored user name and the password are needed; if either is missing, the sign-in toast
  // is shown before the address is looked at.
  if (!keychain.contains(keychain_item::kUserName) || !keychain.contains(keychain_item::kPassword)) {
    Helper::showToast(kSignInFirst);
    return;
  }
  const auto mark = address.find('?');
  if (mark == std::string::npos) return;
  const auto rest = address.substr(mark + 1);
  // The query ends at a second '?', if any: for x?a=1?b=2 the query is a=1; an address without any
  // '?' is ignored above.
  const auto query = rest.substr(0, rest.find('?'));
  // client_id is checked first, so a query holding both client_id and code takes this path.
  if (query.find("client_id") != std::string::npos) {
    if (!Reachability::isConnectedToNetwork()) {
      Toast::show(kNoInternetStatus);
      return;
    }
    ProgressView::showWithStatus(kLoading);
    AlexaNetworkInterface::shared().getAppUrl(
        query, whileAlive([](AccountLinkReturn& self, CloudReply value, std::optional<long> status, bool failed) {
          self.handleAlexaLinkResponse(std::move(value), status, failed);
        }));
  } else if (query.find("code") != std::string::npos) {
    // The whole address, not just the query, is passed on for completion.
    completeAlexaLink(address);
  }
}

void AccountLinkReturn::handleAlexaLinkResponse(CloudReply value, std::optional<long> status, bool failed) {
  ProgressView::hide();
  // A failed or non-200 reply returns quietly after the progress view is hidden: no toast and no
  // analytics event.
  if (!answered(status, failed)) return;
  if (auto address = replyAddress(value)) {
    openAlexaAppLink(*address);
  } else {
    Helper::showToast(kLinkFailed);
    AnalyticsManager::shared().logEvent("alexaLinking_failed");
  }
}

void AccountLinkReturn::openAlexaAppLink(const std::string& address) {
  platform::ui::Application::shared().open(
      address, true,
      whileAlive([address](AccountLinkReturn& self, bool opened) { self.openLinkFallback(opened, address); }));
}

void AccountLinkReturn::openLinkFallback(bool opened, const std::string& address) {
  // Only when the application link could not be opened does a web sign-in start, anchored on the
  // provider given to setPresentationContextProvider.
  if (opened) return;
  WebSession::startPresentedWebAuthenticationSession(address, anchor_);
}

std::shared_ptr<platform::ui::WebAuthenticationSession> AccountLinkReturn::session() { return WebSession::current(); }

bool AccountLinkReturn::isCloudAddress(const std::string& address) {
  const auto link = CloudURL::parse(address);
  const auto cloud = Communication::cloudURL();
  // Scheme and origin must both match; an address that does not parse, or no configured cloud
  // address, means refusal.
  return link && cloud && link->scheme == "https" && link->origin() == cloud->origin();
}

void AccountLinkReturn::completeAlexaLink(const std::string& address) {
  if (!Reachability::isConnectedToNetwork()) {
    Toast::show(kNoInternetStatus);
    return;
  }
  if (!isCloudAddress(address)) {
    // The bearer token goes to the cloud only: a link elsewhere is refused.
    Helper::showToast(kLinkFailed);
    return;
  }
  ProgressView::showWithStatus(kLoading);
  NetworkUtility::getAuthToken(false, whileAlive([address](AccountLinkReturn& self, NetworkUtility::Token token) {
    AlexaNetworkInterface::shared().utility().getString(
        std::move(token), address,
        self.whileAlive([](AccountLinkReturn& again, CloudReply value, std::optional<long> status) {
          // This reply has no failure flag of its own, so a missing status is what counts as
          // failure.
          again.handleAlexaCodeResponse(std::move(value), status, !status.has_value());
        }));
  }));
}

void AccountLinkReturn::handleAlexaCodeResponse(CloudReply value, std::optional<long> status, bool failed) {
  ProgressView::hide();
  if (!answered(status, failed)) return;
  // A 200 reply still toasts failure unless its text parses as an address.
  Helper::showToast(replyAddress(value) ? kLinkDone : kLinkFailed);
}
