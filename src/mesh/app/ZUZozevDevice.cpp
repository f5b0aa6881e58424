/*
 * The three factories differ in setup. create resets fields and registers with the light-model
 * interface, the database path fills fields from a stored property map, and the area path marks
 * the area number as an associated id. The destructor drops the light-model registration only when
 * create made it. Association progress arrives from the registry and is read back as a status
 * text. The light setters change only the desired values under the lock, and the timed steps later
 * copy them to the actual values. Model bitmaps, whether stored or replied, are expanded into
 * model numbers, each of which starts a group-count query.
 */
#include "mesh/app/ZUZozevDevice.hpp"

#include <algorithm>

#include "mesh/app/DIZBridgeRoaming.hpp"
#include "mesh/app/DIZDatabaseManager.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/models/GroupModelApi.hpp"
#include "platform/Singletons.hpp"

namespace {

bool sameColor(const LightColor& a, const LightColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

LightColor withAlpha(LightColor color, double alpha) {
  color.alpha = alpha;
  return color;
}

const platform::Bytes* bytesAt(const platform::Value::Map& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second.asBytes();
}

}  // namespace

ZUZozevDevice::Ptr ZUZozevDevice::create() {
  Ptr device(new ZUZozevDevice());
  device->resetVars();
  // The delegate list holds a raw pointer, and lightDelegate_ records the registration so that the
  // destructor removes only what was added here.
  LightModelApi::sharedInstance().addDelegate(device.get());
  device->lightDelegate_ = true;
  return device;
}

ZUZozevDevice::Ptr ZUZozevDevice::createDatabaseDevice(const platform::Value::Map& properties) {
  Ptr device(new ZUZozevDevice());
  device->initDatabaseDevice(properties);
  return device;
}

ZUZozevDevice::Ptr ZUZozevDevice::createForArea(uint16_t areaNumber) {
  Ptr device(new ZUZozevDevice());
  device->resetVars();
  device->deviceId = areaNumber;
  device->isAssociated = true;
  return device;
}

ZUZozevDevice::~ZUZozevDevice() {
  // Removal is skipped once the light-model singleton no longer exists.
  if (lightDelegate_ && platform::ResettableSingleton<LightModelApi>::exists())
    LightModelApi::sharedInstance().removeDelegate(this);
  if (resetTimer) resetTimer->invalidate();
}

void ZUZozevDevice::initDatabaseDevice(const platform::Value::Map& p) {
  // Cleared first because model creation appends to modelsSet.
  modelsSet.clear();
  // Only an integer device number is taken, and it is narrowed to 16 bits.
  if (auto it = p.find(DIZDevicesManager::kDeviceNumber); it != p.end() && it->second.asInt())
    deviceId = static_cast<uint16_t>(*it->second.asInt());
  if (auto* hash = bytesAt(p, DIZDevicesManager::kDeviceHash)) deviceHash = *hash;
  if (auto* code = bytesAt(p, DIZDevicesManager::kDeviceAuthCode)) authCode = *code;
  if (auto it = p.find(DIZDevicesManager::kDeviceIsAssociated); it != p.end())
    isAssociated = it->second.boolOr(it->second.intOr(0) != 0);
  isAssociating_ = false;
  isPendingAssociation_ = false;
  actualPower_ = desiredPower_ = true;
  actualLevel_ = desiredLevel_ = 1.0;
  // Must come after the device number is read, because each model query needs deviceId and is
  // skipped without it.
  if (auto* low = bytesAt(p, DIZDevicesManager::kModelLow)) createModelsWithModelNumber(*low, kModelLowInfoType);
  if (auto* high = bytesAt(p, DIZDevicesManager::kModelHigh)) createModelsWithModelNumber(*high, kModelHighInfoType);
  if (auto it = p.find(DIZDevicesManager::kDeviceName); it != p.end() && it->second.asString())
    name = *it->second.asString();
  if (auto* dhm = bytesAt(p, DIZDevicesManager::kDeviceDhm)) dhmKey = *dhm;
}

// Leaves deviceHash, uuid, rssi, appearance, association step counts, models and colours
// untouched; didResetDevice clears the step counts itself.
void ZUZozevDevice::resetVars() {
  deviceId.reset();
  name.reset();
  authCode.reset();
  networkKey.reset();
  stateValue.reset();
  dhmKey.reset();
  isAssociated = isAssociating_ = isPendingAssociation_ = pendingRemoval = false;
  actualPower_ = desiredPower_ = true;
  actualLevel_ = desiredLevel_ = 1.0;
  failedToAssociate = false;
}

// --- Association ----------------------------------------------------------------

bool ZUZozevDevice::startAssociation() {
  // An associated device is left alone and false is returned.
  if (isAssociated) return false;
  auto& registry = DIZDevicesManager::sharedInstance();
  // Clearing the gateway flag makes the manager's association handler store the device and request
  // its information, instead of only notifying.
  registry.isDeviceTypeGateway = false;
  registry.associateDeviceFromDIZDeviceManager(deviceHash, authCode, deviceId);
  isAssociating_ = true;
  // With zero completed steps the status reads "Pending" until the first progress report.
  associationStepsCompleted = 0;
  associationStepsTotal = kAssociationSteps;
  return true;
}

void ZUZozevDevice::updateAssociationStatusWithNumberofStepsCompleted(int completed, int total) {
  associationStepsCompleted = completed;
  associationStepsTotal = total;
  isAssociating_ = true;
}

// Reading the status also sets or clears failedToAssociate. With 7 steps, 3 completed gives
// "Associating 3/7" and 8 gives "Failed"; an unset total counts as 0, so any progress then reads
// "Failed".
std::string ZUZozevDevice::getAssociationStatus() {
  if (isAssociated) return "Associated";
  if (isAssociating_) {
    failedToAssociate = false;
    const int completed = associationStepsCompleted.value_or(0);
    const int total = associationStepsTotal.value_or(0);
    if (completed == 0) return "Pending";
    if (completed > total) {
      failedToAssociate = true;
      return "Failed";
    }
    return "Associating " + std::to_string(completed) + "/" + std::to_string(total);
  }
  if (isPendingAssociation_) return "Pending";
  return " ";
}

void ZUZozevDevice::didAssociateDevice(uint16_t newDeviceId) {
  isAssociated = true;
  isAssociating_ = isPendingAssociation_ = false;
  deviceId = newDeviceId;
}

void ZUZozevDevice::didResetDevice() {
  isAssociated = isAssociating_ = isPendingAssociation_ = false;
  deviceId.reset();
  associationStepsCompleted.reset();
  associationStepsTotal.reset();
  name.reset();
  resetVars();
}

// --- Light state ----------------------------------------------------------------

void ZUZozevDevice::takeDesiredPower() {
  // Only turns power on: while the light is on, a pending setPower(false) stays pending.
  if (!actualPower_) actualPower_ = desiredPower_ = true;
}

void ZUZozevDevice::setLevel(double level) {
  std::lock_guard guard(lock_);
  // Only negative values are clamped; levels above 1 pass through.
  desiredLevel_ = level < 0 ? 0.0 : level;  // NaN stays NaN
  takeDesiredPower();
}

void ZUZozevDevice::setColorWithRed(double red, double green, double blue) {
  std::lock_guard guard(lock_);
  desiredColor_ = LightColor{red, green, blue, 1.0};
  stateValue = desiredColor_;
  takeDesiredPower();
}

void ZUZozevDevice::setPower(bool power) {
  std::lock_guard guard(lock_);
  desiredPower_ = power;
}

// Short-circuit: on a tick that sends a colour, the power step waits for the next tick.
bool ZUZozevDevice::timedMethods() { return timedSetColor() || timedSetPower(); }

bool ZUZozevDevice::timedSetColor() {
  std::lock_guard guard(lock_);
  // The colour path runs when the desired colour differs from the actual one; otherwise only a
  // level change goes on, and false means nothing changed.
  if (desiredColor_ && !(actualColor_ && sameColor(*desiredColor_, *actualColor_))) {
    actualColor_ = desiredColor_;
  } else if (desiredLevel_ == actualLevel_) {
    return false;
  }
  actualLevel_ = desiredLevel_;
  // The level travels in alpha: desired (1,0,0) at level 0.5 is sent as (1,0,0,0.5).
  if (desiredColor_) desiredColor_ = withAlpha(*desiredColor_, desiredLevel_);
  // A level change before any colour sends white, so level 0.4 gives (1,1,1,0.4).
  if (!actualColor_) {
    actualColor_ = LightColor{1.0, 1.0, 1.0, 1.0};
    desiredColor_ = actualColor_;
  }
  actualColor_ = withAlpha(*actualColor_, actualLevel_);
  // Without a device id the state still advances and true is returned, but nothing is sent.
  if (deviceId) DIZDevicesManager::sharedInstance().setColor(*deviceId, *actualColor_, 0);
  return true;
}

bool ZUZozevDevice::timedSetPower() {
  std::lock_guard guard(lock_);
  if (desiredPower_ == actualPower_) return false;
  // Power is only recorded; no message is sent for it.
  actualPower_ = desiredPower_;
  return true;
}

// --- Models ---------------------------------------------------------------------

void ZUZozevDevice::createModelsWithModelNumber(const platform::Bytes& bitmap, int infoType) {
  // Other info types are ignored; the high bitmap numbers its models from 64.
  if (infoType != kModelLowInfoType && infoType != kModelHighInfoType) return;
  const unsigned base = infoType == kModelLowInfoType ? 0 : 64;
  for (size_t k = 0; k < bitmap.size(); ++k)
    for (unsigned b = 0; b < 8; ++b)
      if (bitmap[k] & (1u << b)) {
        // Bit b of byte k is model base+8k+b, so bit 2 of byte 1 in a high bitmap is model 74.
        const auto model = static_cast<uint8_t>(base + 8 * k + b);
        createModelWithModelNumber(model);
        // Recorded even when the query is skipped, and not deduplicated.
        modelsSet.push_back(model);
      }
}

void ZUZozevDevice::createModelWithModelNumber(uint8_t modelNumber) {
  // No query is made without a connected bridge or a known device id.
  if (DIZBridgeRoaming::sharedInstance().numberOfConnectedBridges() == 0 || !deviceId) return;
  const uint16_t id = *deviceId;
  GroupModelApi::sharedInstance().getNumModelGroupIds(
      id, modelNumber,
      [id](uint16_t, uint8_t, uint8_t n) {
        auto& store = DIZDatabaseManager::sharedInstance();
        if (auto row = store.getDeviceEntityWithId(id)) {
          const int64_t c = row->valueForKey("nGroups").intOr(0);
          // With a stored count c, a reply n replaces it when n ≥ 1 and either c < 1 or n < c, and
          // groups is reset to 2n zero bytes. For example, c=4 and n=2 store 2 and four zero
          // bytes, while c=2 and n=4 change nothing.
          if ((c >= 1 && n >= 1 && n < c) || (c < 1 && n >= 1)) {
            row->setValue("nGroups", static_cast<int64_t>(n));
            row->setValue("groups", platform::Bytes(2 * static_cast<size_t>(n), 0));
          }
        }
        store.saveContext();
      },
      nullptr);
}
