/*
 * Runs the pending-device upload as a chain. run checks the cache and fetches the unsynced
 * records; upload sends them to the cloud and, when isSuccess accepts the reply, marks the same
 * records synced. Every branch ends in onMain, which hands exactly one outcome to done on the main
 * queue.
 */
#include "setup/wifi/UnsyncedDevicesUpload.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/SmartDevice.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Log.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/JsonConversion.hpp"
#include "utilities/NWLog.hpp"

namespace {

using Outcome = UnsyncedDevicesUpload::Outcome;
using Devices = CacheManager::SmartDevices;

// Comma-joined hardware identifiers for the log lines. A device without one adds empty text, so
// two devices where the second lacks one give "A,".
std::string hardwareIds(const Devices& devices) {
  std::string joined;
  for (size_t i = 0; i < devices.size(); ++i) {
    if (i) joined += ",";
    joined += devices[i]->hardwareUid.value_or("");
  }
  return joined;
}

bool isSuccess(const CloudReply& reply) {
  auto dictionary = jsonToDictionary(reply);
  if (!dictionary) return false;
  auto code = dictionary->find("code");
  // Only a JSON object whose "code" is the string "200" counts. A numeric 200, any other code, or
  // a reply that is not an object is a failure.
  return code != dictionary->end() && code->is_string() && code->get<std::string>() == "200";
}

void onMain(std::function<void(Outcome)> done, Outcome outcome) {
  platform::DispatchQueue::main().async([done = std::move(done), outcome] {
    // An empty done is allowed and skipped.
    if (done) done(outcome);
  });
}

void upload(const Devices& devices, const std::string& where, LogCategory category,
            std::function<void(Outcome)> done) {
  const std::string ids = hardwareIds(devices);
  NWLog::log("Uploading " + ids + " smartdevices to server in " + where + " ", category);
  IotHubRestCallHandler::shared().addDevice(devices, [devices, ids, category, done](CloudReply reply) {
    if (!isSuccess(reply)) {
      NWLog::log("Failed to upload " + ids, category);
      return onMain(done, Outcome::failed);
    }
    platform::Log::write("wifi", "Uploaded to cloud");
    auto finish = [ids, category, done](bool) {
      AnalyticsManager::shared().logEvent("auto_sync");
      NWLog::log("Uploaded " + ids + " successfully", category);
      onMain(done, Outcome::uploaded);
    };
    // With the cache closed the records cannot be marked, but the upload still succeeded, so the
    // outcome is uploaded.
    if (!CacheManager::shared().isOpen()) return finish(false);
    CacheManager::shared().markDevicesSynced(devices, finish);
  });
}

}  // namespace

void UnsyncedDevicesUpload::run(const std::string& where, LogCategory category, std::function<void(Outcome)> done) {
  const std::string placeUid = currentPlaceUid();
  if (!CacheManager::shared().isOpen()) return onMain(std::move(done), Outcome::nothingPending);
  CacheManager::shared().fetchUnsyncedDevices(placeUid, [where, category, done](Devices devices) {
    if (devices.empty()) return onMain(done, Outcome::nothingPending);
    platform::DispatchQueue::main().async(
        [devices, where, category, done] { upload(devices, where, category, done); });
  });
}
