/*
 * Routes a cloud payload by its device type (DT 1 or 2; any other is ignored). For a mesh device
 * behind a gateway, a gateway state or delete code becomes a notification; otherwise a payload
 * with a device id, a hex frame and a timestamp still fresh goes to
 * ServiceUtility::processStateFrame with that timestamp. For a Wi-Fi device, a delete or reboot
 * code becomes a status notification, and a state frame goes to processStateFrame keyed by its
 * source id. Text fields that do not convert end as values that processStateFrame drops.
 */
#include "connectivity/PayloadDispatch.hpp"

#include <charconv>

#include "app/model/AppNotifications.hpp"
#include "connectivity/ServiceUtility.hpp"
#include "platform/NotificationCenter.hpp"
#include "utilities/JsonConversion.hpp"
#include "utilities/TimeUtil.hpp"

namespace {

constexpr int64_t kMeshBehindGateway = 1;
constexpr int64_t kWifiDevice = 2;
constexpr int64_t kGatewayState = 4;
constexpr int64_t kGatewayDelete = 8;
constexpr int64_t kWifiStateFrame = 11;
constexpr int64_t kWifiDelete = 15;
constexpr int64_t kWifiReboot = 17;
constexpr int64_t kFreshFrameSeconds = 31;  // a frame is used while younger than this

platform::Bytes frameBytes(const std::string& hex) {
  // Text that is not hex gives empty bytes, which processStateFrame drops before reading any byte.
  return ServiceUtility::hexStringToBytes(hex).value_or(platform::Bytes{});
}

void dispatchMeshPayload(const Payload& p) {
  auto& center = platform::NotificationCenter::defaultCenter();
  // A missing OC compares unequal to both codes, so such a payload falls through to the frame
  // checks.
  if (p.OC == kGatewayState) return center.post(AppNotification::updateGatewayUI);
  if (p.OC == kGatewayDelete) return center.post(AppNotification::deleteGateway);
  if (!p.DID || !p.PL || !p.TS) return;
  if (TimeUtil::secondsSince(*p.TS) >= kFreshFrameSeconds) return;
  // A DID that is not a whole decimal number becomes 0, and with no identifier passed,
  // processStateFrame drops that frame.
  ServiceUtility::processStateFrame(decimalValue(*p.DID).value_or(0), frameBytes(*p.PL), std::nullopt, *p.TS);
}

void dispatchWifiPayload(const Payload& p) {
  if (!p.OC) return;
  if (*p.OC == kWifiDelete || *p.OC == kWifiReboot) {
    platform::NotificationCenter::defaultCenter().post(AppNotification::wifiFanConfigurationStatus,
                                                       {{"sourceId", p.FSID.value_or("")}, {"opCode", *p.OC}});
  } else if (*p.OC == kWifiStateFrame && p.FSID && p.PL) {
    // Device id 0 with the source id as identifier: the sender's kind is looked up by identifier,
    // and with no heard-at time the frame is taken as a mesh frame would be.
    ServiceUtility::processStateFrame(0, frameBytes(*p.PL), p.FSID);
  }
}

}  // namespace

std::optional<int64_t> decimalValue(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // from_chars accepts a leading minus sign but no plus sign or spaces, so "12" gives 12 and "-3"
  // gives -3, while "12a" or " 12" give nothing.
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

void dispatchPayload(const Payload& payload) {
  if (payload.DT == kMeshBehindGateway) {
    dispatchMeshPayload(payload);
  } else if (payload.DT == kWifiDevice) {
    dispatchWifiPayload(payload);
  }
}

std::optional<platform::Json> commandAnswerObject(const std::optional<platform::Json>& reply) {
  auto object = jsonToDictionary(reply);
  if (!object) return std::nullopt;
  auto code = object->find("code");
  // Any non-null value of "code", even 0 or false, makes the object an answer.
  if (code == object->end() || code->is_null()) return std::nullopt;
  return object;
}
