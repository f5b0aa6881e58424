#pragma once
// The mesh app layer's listener on the mesh library: a delegate of the
// service and of twelve model interfaces that turns the library's reports
// into named notifications (the layer's notification vocabulary, observed
// above all by the scan-and-associate screen), writes the outcome of an
// association and the device information that follows it into the place
// store, and keeps the device registry in step. It holds no state.
//
// After an association of anything but a controller (appearance 4191) it
// asks the device for its model masks (information types 2 and 3) and, when
// the appearance is still unknown, for that (type 5), 0.3 s apart. The pauses
// run on run-loop timers, so the main thread never stalls; the association
// notification and the registry's refresh come first, as the replies always
// came after them.
//
// Thread: the main thread; the library reports there (the service through
// the main queue, the models where the Bluetooth data arrives).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "mesh/core/MeshServiceApiDelegate.hpp"
#include "mesh/models/ActuatorModelApi.hpp"
#include "mesh/models/AttentionModelApi.hpp"
#include "mesh/models/BatteryModelApi.hpp"
#include "mesh/models/BearerModelApi.hpp"
#include "mesh/models/ConfigModelApi.hpp"
#include "mesh/models/DataModelApi.hpp"
#include "mesh/models/FirmwareModelApi.hpp"
#include "mesh/models/GroupModelApi.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "mesh/models/PingModelApi.hpp"
#include "mesh/models/PowerModelApi.hpp"
#include "mesh/models/SensorModelApi.hpp"
#include "platform/Value.hpp"

class ZUZozevManager : public MeshServiceApiDelegate,
                       public AttentionModelApiDelegate,
                       public BearerModelApiDelegate,
                       public ConfigModelApiDelegate,
                       public FirmwareModelApiDelegate,
                       public GroupModelApiDelegate,
                       public LightModelApiDelegate,
                       public PowerModelApiDelegate,
                       public PingModelApiDelegate,
                       public BatteryModelApiDelegate,
                       public SensorModelApiDelegate,
                       public ActuatorModelApiDelegate,
                       public DataModelApiDelegate {
 public:
  // Notifications, each posted on the default centre with this object.
  static constexpr const char* kWillSetScannerEnabledNotification = "ZUZozevManagerWillSetScannerEnabledNotification";
  static constexpr const char* kDidDiscoverDeviceNotification = "ZUZozevManagerDidDiscoverDeviceNotification";
  static constexpr const char* kDidUpdateAppearanceNotification = "ZUZozevManagerDidUpdateAppearanceNotification";
  static constexpr const char* kIsAssociatingDeviceNotification = "ZUZozevManagerIsAssociatingDeviceNotification";
  static constexpr const char* kDidAssociateDeviceNotification = "ZUZozevManagerDidAssociateDeviceNotification";
  static constexpr const char* kDidGetDeviceInfoNotification = "ZUZozevManagerDidGetDeviceInfoNotification";
  static constexpr const char* kDidTimeoutMessageNotification = "ZUZozevManagerDidTimeoutMessageNotification";
  static constexpr const char* kDidGetNumberOfModelGroupIdsNotification =
      "ZUZozevManagerDidGetNumberOfModelGroupIdsNotification";
  // userInfo keys.
  static constexpr const char* kScannerEnabledKey = "scannerEnabledString";
  static constexpr const char* kDeviceUuidKey = "deviceUuidString";
  static constexpr const char* kDeviceRssiKey = "deviceRssiString";
  static constexpr const char* kDeviceHashKey = "deviceHashString";
  static constexpr const char* kAppearanceValueKey = "appearanceValueString";
  static constexpr const char* kShortNameKey = "shortNameString";
  static constexpr const char* kStepsCompletedKey = "kStepsCompletedString";
  static constexpr const char* kTotalStepsKey = "kTotalStepsString";
  static constexpr const char* kMeshRequestIdKey = "kMeshRequestIdString";
  static constexpr const char* kDeviceIdKey = "kDeviceIdString";
  static constexpr const char* kDeviceDhmKey = "kDeviceDHMString";
  static constexpr const char* kInfoTypeKey = "kInfoTypeString";
  static constexpr const char* kGroupDeviceNumberKey = "DEVICE_NUMBER";
  static constexpr const char* kModelNoKey = "modelNoString";
  static constexpr const char* kNumberOfModelGroupIdsKey = "numberOfModelGroupIdsString";
  static constexpr const char* kGroupMeshRequestIdKey = "meshRequestIdString";

  static constexpr uint32_t kControllerAppearance = 4191;
  static constexpr double kInfoRequestPause = 0.3;  // seconds between information requests

  static ZUZozevManager& sharedInstance();
  ZUZozevManager() = default;
  ~ZUZozevManager() override;
  ZUZozevManager(const ZUZozevManager&) = delete;
  ZUZozevManager& operator=(const ZUZozevManager&) = delete;

  // Becomes a delegate of the service and of the twelve model interfaces.
  void setUpDelegates();

  // The information key of an info type (0 to 6) mapped to the data; nothing
  // for another type.
  static std::optional<platform::Value::Map> infoDictionary(const platform::Bytes& data, int64_t type);
  // "Controller 1", "Light 2"... for appearances 4191 to 4195 (the number is
  // the device id without bit 15); nothing for any other appearance.
  static std::optional<std::string> nameForAppearance(uint64_t appearance, uint16_t deviceId);

  // MeshServiceApiDelegate
  void setScannerEnabled(bool enabled) override;
  bool respondsToSetScannerEnabled() const override { return true; }
  void didDiscoverDevice(const platform::Bytes& uuid, std::optional<int> rssi) override;
  using ConfigModelApiDelegate::didDiscoverDevice;  // the configuration model's report keeps its own form
  void didUpdateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                           const platform::Bytes& shortName) override;
  void isAssociatingDevice(const platform::Bytes& deviceHash, int stepsCompleted, int totalSteps,
                           std::optional<int> meshRequestId) override;
  void didAssociateDevice(uint16_t deviceId, const platform::Bytes& deviceHash, const platform::Bytes& dhmKey,
                          std::optional<int> meshRequestId) override;
  void didTimeoutMessage(std::optional<int> meshRequestId) override;
  // ConfigModelApiDelegate
  void didGetDeviceInfo(uint16_t deviceId, uint8_t infoType, const platform::Bytes& information,
                        std::optional<int> meshRequestId) override;
  // GroupModelApiDelegate
  void didGetNumModelGroupIds(uint16_t deviceId, uint8_t modelNo, uint8_t numberOfModelGroupIds,
                              std::optional<int> meshRequestId) override;

 private:
  void requestInformation(uint16_t deviceId);
};
