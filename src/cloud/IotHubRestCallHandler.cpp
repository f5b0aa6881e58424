/*
 * Forms and sends the requests of the IoT hub operations. Each operation resolves its endpoint
 * through CloudAddress and, for device lists, writes a JSON body. It then asks the shared
 * NetworkUtility for a non-public bearer token with withToken(false, …) and hands the request to
 * get, putRequest or postRequest. The completion travels inside the token lambda unchanged. Every
 * early exit answers it with nullopt before anything is sent. The only shared state is the static
 * live-status time mark.
 */
#include "cloud/IotHubRestCallHandler.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/ObjectMapper.hpp"
#include "app/model/SmartDevice.hpp"
#include "cloud/CloudAddress.hpp"
#include "cloud/Communication.hpp"
#include "cloud/NetworkUtility.hpp"
#include "platform/Log.hpp"
#include "platform/Singletons.hpp"

namespace {

using platform::Json;

// The device list as a pretty-printed JSON array, one object per device;
// nullopt when the writer fails.
std::optional<platform::Bytes> deviceListBody(const IotHubRestCallHandler::DeviceList& devices) {
  // Null device pointers are skipped, so the array can have fewer entries than the list.
  Json list = Json::array();
  for (const auto& device : devices)
    if (device) list.push_back(ObjectMapper::toJson(*device));
  try {
    // An exception thrown by the JSON writer is caught here and turned into nullopt. The operation
    // then answers its caller with nothing.
    return platform::bytesOf(list.dump(2));
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// Device records carry keys (authCode, dmKey): the console gets their count.
void traceDeviceList(const char* operation, const IotHubRestCallHandler::DeviceList& devices) {
  // Only the count is logged, never the records, because the records carry keys.
  platform::Log::write("cloud", std::string(operation) + ": " + std::to_string(devices.size()) + " device(s)");
}

}  // namespace

// Process-wide and starting at 0. getLiveStatus sends it and then resets it.
int64_t IotHubRestCallHandler::liveStatusTimeMark = 0;

IotHubRestCallHandler& IotHubRestCallHandler::shared() {
  return platform::ResettableSingleton<IotHubRestCallHandler>::get();
}

// Points at the shared NetworkUtility that every operation sends through.
IotHubRestCallHandler::IotHubRestCallHandler() : utility(&NetworkUtility::shared()) {}

platform::Value::Map IotHubRestCallHandler::loadCommunication() { return Communication::load(); }

void IotHubRestCallHandler::sendCommand(const Json& envelope, Completion completion) {
  auto url = CloudAddress{"operation"}.resolve();
  if (!url) return completion(std::nullopt);
  utility->withToken(false,
                     [url = *url, envelope, completion = std::move(completion)](NetworkUtility& pipeline, auto token) {
                       pipeline.postJSON(token, envelope, url, false, completion);
                     });
}

void IotHubRestCallHandler::getDeviceStatus(const std::optional<std::string>& deviceUid,
                                            const std::optional<std::string>& entityType, Completion completion) {
  CloudAddress address{"getDeviceStatus",
                       {{"{deviceUid}", deviceUid.value_or("")}, {"{entityType}", entityType.value_or("")}}};
  address.encodeWhole = true;
  auto url = address.resolve();
  if (!url) return completion(std::nullopt);
  utility->withToken(false, [url = *url, completion = std::move(completion)](NetworkUtility& pipeline, auto token) {
    pipeline.get(token, url, completion);
  });
}

void IotHubRestCallHandler::getLiveStatus(Completion completion) {
  // The mark is turned into text before it is reset, so the request carries the value it had on
  // entry.
  std::string timeMark = std::to_string(liveStatusTimeMark);
  auto url = CloudAddress{"getLiveStatus", {{"{time}", timeMark}}}.resolve();
  if (!url) return completion(std::nullopt);
  // The mark is reset only after the URL resolved. If the address is missing, the mark is kept for
  // the next call. Once the URL resolved, the mark stays at 0 whatever the request's outcome.
  liveStatusTimeMark = 0;
  utility->withToken(false, [url = *url, completion = std::move(completion)](NetworkUtility& pipeline, auto token) {
    pipeline.get(token, url, completion);
  });
}

void IotHubRestCallHandler::deleteDevice(const DeviceList& devices, Completion completion) {
  // Logged before the address is resolved, so the count is written even when nothing is sent.
  traceDeviceList("deleteDevice", devices);
  CloudAddress address{"deleteDevice"};
  address.encodeWhole = true;
  auto url = address.resolve();
  if (!url) return completion(std::nullopt);
  auto body = deviceListBody(devices);
  if (!body) return completion(std::nullopt);
  utility->withToken(false,
                     [url = *url, body = std::move(*body), completion = std::move(completion)](
                         NetworkUtility& pipeline, auto token) { pipeline.putRequest(token, url, body, completion); });
}

void IotHubRestCallHandler::provisionDevice(const std::string& uuid, const std::string& entityType,
                                            Completion completion) {
  CloudAddress address{"provisionDevice", {{"{uuid}", uuid}, {"{entityType}", entityType}}};
  address.encodeWhole = true;
  auto url = address.resolve();
  if (!url) return completion(std::nullopt);
  utility->withToken(false, [url = *url, completion = std::move(completion)](NetworkUtility& pipeline, auto token) {
    pipeline.get(token, url, completion);
  });
}

void IotHubRestCallHandler::addDevice(const DeviceList& devices, Completion completion) {
  // The endpoint is checked before the place is looked up, so a missing "addDevice" key answers
  // without reading the PlaceUID.
  if (!Communication::address("addDevice")) return completion(std::nullopt);
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return completion(std::nullopt);
  // Unlike deleteDevice, the count is logged only once a place is known.
  traceDeviceList("addDevice", devices);
  auto url = CloudAddress{"addDevice", {{"{uuid}", *placeUid}}}.resolve();
  if (!url) return completion(std::nullopt);
  auto body = deviceListBody(devices);
  if (!body) return completion(std::nullopt);
  utility->withToken(false,
                     [url = *url, body = std::move(*body), completion = std::move(completion)](
                         NetworkUtility& pipeline, auto token) { pipeline.postRequest(token, url, body, completion); });
}
