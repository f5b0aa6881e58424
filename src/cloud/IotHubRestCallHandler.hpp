#pragma once
// The cloud client of the maker's IoT hub: device commands, one device's
// status, the live status of the user's gateway and Wi-Fi devices,
// provisioning of a device on the hub, and storing and deleting the device
// records of the current place. Each operation sends exactly one request
// through NetworkUtility and hands the reply to its completion unchanged.
//
// When no request can be formed (no endpoint table, a key that is missing or
// not text, no URL, no keychain PlaceUID for addDevice, a body that cannot be
// written) the completion runs at once with nothing and nothing is sent.
// Values put into addresses are percent-encoded, one segment each.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudReply.hpp"
#include "platform/Value.hpp"

class NetworkUtility;
struct SmartDevice;

class IotHubRestCallHandler {
 public:
  using Completion = CloudCompletion;
  using DeviceList = std::vector<std::shared_ptr<SmartDevice>>;

  static IotHubRestCallHandler& shared();
  IotHubRestCallHandler();

  NetworkUtility* utility;

  // "Communication.plist" read afresh; an empty dictionary when it is missing
  // or unreadable.
  static platform::Value::Map loadCommunication();

  // Posts the command envelope unchanged as the JSON body.
  void sendCommand(const platform::Json& envelope, Completion completion);
  // An absent uid or type puts the empty text in its place.
  void getDeviceStatus(const std::optional<std::string>& deviceUid, const std::optional<std::string>& entityType,
                       Completion completion);
  // Sends the live-status time mark, then sets it back to 0.
  void getLiveStatus(Completion completion);
  // A PUT carrying the device list (not an HTTP DELETE).
  void deleteDevice(const DeviceList& devices, Completion completion);
  void provisionDevice(const std::string& uuid, const std::string& entityType, Completion completion);
  // Stores the devices under the keychain's PlaceUID.
  void addDevice(const DeviceList& devices, Completion completion);

  // The live-status time mark (process-wide, main thread only).
  static int64_t liveStatusTimeMark;
};
