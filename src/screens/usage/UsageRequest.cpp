/*
 * Builds the request bodies for the room-wise and device-wise usage calls and handles their
 * replies. Each body starts from baseBody: the current user, the place and the period's duration
 * mode. Without a user or place the result is an empty object. send checks reachability, shows the
 * loading overlay and passes the body to the usage REST handler. read hides the overlay, turns the
 * reply into a dictionary and parses it into a UsageSummary, showing a toast on failure.
 */
#include "screens/usage/UsageRequest.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/Parser.hpp"
#include "cloud/UsageMonitorRestCallHandler.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/Helper.hpp"
#include "utilities/JsonConversion.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"

namespace usage_request {
namespace {

using platform::Json;

const char* durationMode(std::optional<DisplayTypeEnum> period) {
  // An unset period gives an empty mode string.
  if (!period) return "";
  switch (*period) {
    case DisplayTypeEnum::day: return "DAY_WISE";
    case DisplayTypeEnum::week: return "WEEK_WISE";
    case DisplayTypeEnum::month: return "MONTH_WISE";
    case DisplayTypeEnum::year: return "YEAR_WISE";
  }
  // Reached only for a value outside the four cases.
  return "";
}

// The user and place, or nothing when either is missing.
std::optional<Json> baseBody(std::optional<DisplayTypeEnum> period) {
  auto user = currentUserUid();
  auto place = currentPlaceUidIfPresent();
  if (!user || !place) return std::nullopt;
  Json body = Json::object();
  body["userUid"] = *user;
  body["placeUid"] = *place;
  body["durationMode"] = durationMode(period);
  return body;
}

}  // namespace

Json summaryBody(DisplayTypeEnum period) { return baseBody(period).value_or(Json::object()); }

Json detailsBody(DisplayTypeEnum period, LoadTypeEnum load) {
  auto body = baseBody(period);
  if (!body) return Json::object();
  // Indexed by the enum's integer value, so this order must follow LoadTypeEnum: total 0, light 1,
  // heavy 2. For example, heavyLoads gives index 2, ROOM_WISE_HEAVY_LOADS.
  static const char* kTypes[] = {"ROOM_WISE_TOTAL_CONSUMPTION", "ROOM_WISE_LIGHT_LOADS", "ROOM_WISE_HEAVY_LOADS"};
  (*body)["type"] = kTypes[static_cast<int>(load)];
  return *body;
}

Json roomBody(std::optional<DisplayTypeEnum> period, std::optional<LoadTypeEnum> load,
              const std::optional<std::string>& roomUid) {
  auto body = baseBody(period);
  if (!body) return Json::object();
  static const char* kTypes[] = {"DEVICE_WISE_LOADS", "DEVICE_WISE_LIGHT_LOADS", "DEVICE_WISE_HEAVY_LOADS"};
  (*body)["type"] = kTypes[static_cast<int>(load.value_or(LoadTypeEnum::total))];
  if (roomUid) (*body)["roomUid"] = *roomUid;
  return *body;
}

std::optional<UsageSummary> read(const CloudReply& reply, bool pageExists) {
  // The overlay is hidden before any check, so success and failure both remove it.
  if (pageExists) ProgressView::hide();
  auto dictionary = jsonToDictionary(reply);
  if (!dictionary) {
    Helper::showToast(kSomethingWentWrong);
    return std::nullopt;
  }
  auto code = dictionary->find("code");
  auto message = dictionary->find("message");
  // A reply with the integer code 999 and a string message shows that message instead of being
  // parsed.
  if (code != dictionary->end() && code->is_number_integer() && code->get<int64_t>() == 999 && message != dictionary->end() &&
      message->is_string()) {
    Helper::showToast(message->get<std::string>());
    return std::nullopt;
  }
  // Any other dictionary goes to the parser, whose result may still be empty.
  return Parser().parseUsageSummary(*dictionary);
}

bool send(const Json& body, bool pageExists, CloudCompletion completion) {
  // When offline, this returns false before any overlay is shown, and the completion is never
  // called.
  if (!Reachability::isConnectedToNetwork()) return false;
  if (pageExists) ProgressView::showWithStatus("Loading...");
  UsageMonitorRestCallHandler::shared().getUsageSummary(body, std::move(completion));
  return true;
}

}  // namespace usage_request
