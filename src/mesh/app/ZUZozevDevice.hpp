#pragma once
// The in-memory object of one mesh node (or of an area's group address): its
// identity, its advertised appearance, the progress of its association, and a
// desired and an actual light state. The registry's light-sync timer calls
// timedMethods, which sends one changed colour or level per tick, the level
// travelling as the colour's alpha.
//
// Association states (status text):
//   unassociated " " -> associating  startAssociation, updateAssociationStatus...
//   any              -> associated   didAssociateDevice
//   any              -> unassociated didResetDevice (identity cleared)
// Light sync: desired != actual -> actual := desired, sent   timedSetColor
//
// Thread: the main thread. The light setters and timed steps hold the
// device's own lock, so a setter and a sync step never interleave.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mesh/models/DataModelApi.hpp"
#include "mesh/models/LightColor.hpp"
#include "mesh/models/LightModelApi.hpp"
#include "platform/Bytes.hpp"
#include "platform/RunLoop.hpp"
#include "platform/Value.hpp"

class ZUZozevDevice : public LightModelApiDelegate, public DataModelApiDelegate {
 public:
  using Ptr = std::shared_ptr<ZUZozevDevice>;
  static constexpr int kAssociationSteps = 7;
  static constexpr int kModelLowInfoType = 2;   // model numbers 0..63
  static constexpr int kModelHighInfoType = 3;  // model numbers 64..127

  // The normal initialiser: the device is a light-model delegate.
  static Ptr create();
  // From a device property dictionary; no light-model delegate.
  static Ptr createDatabaseDevice(const platform::Value::Map& properties);
  // The device that stands for an area: associated, id = the area number.
  static Ptr createForArea(uint16_t areaNumber);
  ~ZUZozevDevice() override;

  void initDatabaseDevice(const platform::Value::Map& properties);
  void resetVars();

  // --- Association ---
  bool startAssociation();
  void updateAssociationStatusWithNumberofStepsCompleted(int completed, int total);
  std::string getAssociationStatus();
  void didAssociateDevice(uint16_t deviceId);
  void didResetDevice();

  // --- Light state ---
  void setLevel(double level);
  void setColorWithRed(double red, double green, double blue);
  void setPower(bool power);
  double getLevel() const { return actualLevel_; }
  std::optional<LightColor> getColor() const { return actualColor_; }
  bool getPower() const { return actualPower_; }
  bool timedMethods();
  bool timedSetColor();
  bool timedSetPower();

  // --- Models ---
  void createModelsWithModelNumber(const platform::Bytes& bitmap, int infoType);
  void createModelWithModelNumber(uint8_t modelNumber);

  // Properties.
  bool isAssociated = false;
  bool pendingRemoval = false;
  int32_t resetRetriesRemaining = 0;
  std::optional<platform::Bytes> uuid;
  std::optional<platform::Bytes> authCode;
  std::optional<int> rssi;
  std::optional<uint16_t> deviceId;
  platform::Bytes deviceHash;
  std::optional<std::string> networkKey;
  std::optional<std::string> name;
  std::optional<uint32_t> appearanceValue;
  std::optional<platform::Bytes> appearanceShortname;
  std::optional<int> associationStepsCompleted;
  std::optional<int> associationStepsTotal;
  bool failedToAssociate = false;
  std::optional<platform::Bytes> dhmKey;
  std::shared_ptr<platform::Timer> resetTimer;
  std::optional<LightColor> stateValue;
  std::vector<uint8_t> modelsSet;

  bool isAssociating() const { return isAssociating_; }
  bool isPendingAssociation() const { return isPendingAssociation_; }
  void setPendingAssociation(bool on) { isPendingAssociation_ = on; }
  bool isLightModelDelegate() const { return lightDelegate_; }

 private:
  ZUZozevDevice() = default;
  void takeDesiredPower();

  mutable std::recursive_mutex lock_;
  bool lightDelegate_ = false;
  bool isAssociating_ = false;
  bool isPendingAssociation_ = false;
  bool actualPower_ = true;
  bool desiredPower_ = true;
  double desiredLevel_ = 1.0;
  double actualLevel_ = 1.0;
  std::optional<LightColor> desiredColor_;
  std::optional<LightColor> actualColor_;
};
