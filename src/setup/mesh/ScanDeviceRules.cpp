/*
 * Applies the mesh association rules that need no screen. Raw name and key bytes are turned into
 * text with invalid bytes replaced, and scanned names are filtered by keyword. The next free mesh
 * address is found across both stores. An associated device's SmartDevice row is built first; its
 * type and reversed-UUID uid then decide whether a batten or fan row is built and how it links
 * back.
 */
#include "setup/mesh/ScanDeviceRules.hpp"

#include <algorithm>
#include <cctype>

#include "app/model/DeviceKinds.hpp"

namespace scan_rules {

namespace {

// Length of the valid UTF-8 sequence at `i`, 0 when there is none.
size_t sequenceLength(const platform::Bytes& b, size_t i) {
  const uint8_t lead = b[i];
  // The lead byte sets the length: below 0x80 gives 1, 110xxxxx gives 2, 1110xxxx gives 3,
  // 11110xxx gives 4, and any other lead byte gives 0. For example, 0xE2 gives 3.
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > b.size()) return 0;
  // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b[i + k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b[i + k] & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong encodings, values past 0x10FFFF and UTF-16 surrogates are rejected. For example, C0
  // 80 decodes to 0, below the two-byte minimum 0x80, so it returns 0.
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

template <typename Device>
std::shared_ptr<Device> makeLoad(const SmartDevice& device, const AssociationContext& context) {
  auto load = std::make_shared<Device>();
  load->name = device.name;
  load->deviceId = device.deviceId;
  load->uuid = context.uuid;
  load->roomUid = context.roomUid;
  load->floorUid = context.floorUid;
  load->userUid = context.userUid;
  load->placeUid = context.placeUid;
  load->smartDeviceUid = device.uid;
  return load;
}

}  // namespace

std::string utf8Lossy(const platform::Bytes& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = sequenceLength(bytes, i);
    // Each byte that starts no valid sequence becomes one replacement and scanning resumes at the
    // next byte. For example, C3 28 yields a replacement followed by "(".
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.begin() + static_cast<std::ptrdiff_t>(i + n));
      i += n;
    }
  }
  return out;
}

bool isListedDevice(const platform::Bytes& shortName) {
  std::string name = utf8Lossy(shortName);
  // Only ASCII letters change case, so multibyte UTF-8 bytes pass through as they are.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"light", "batten", "fan"}) {
    // This is a substring match: "Ceiling Light" is listed, and so is any name containing "fan",
    // such as "Fancy".
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

std::optional<int64_t> nextDeviceId(const std::vector<std::optional<int64_t>>& cacheIds,
                                    const std::vector<int64_t>& meshDatabaseIds) {
  // Starting at 32768 makes the first id 32769 when both stores are empty. For example, cache
  // {32770, none} with mesh {32771} gives 32772.
  int64_t highest = kFirstDeviceId - 1;
  for (const auto& id : cacheIds) highest = std::max(highest, id.value_or(0));
  for (auto id : meshDatabaseIds) highest = std::max(highest, id);
  // Once either store holds 65535 or more, no id is handed out.
  if (highest >= kLastDeviceId) return std::nullopt;
  return highest + 1;
}

std::optional<std::string> progressText(int64_t stepsCompleted, int64_t totalSteps) {
  if (stepsCompleted <= 0 || stepsCompleted > totalSteps) return std::nullopt;
  // The percentage is truncated, not rounded: 3 of 7 gives 42.857, shown as 42.
  const float percent = static_cast<float>(stepsCompleted) / static_cast<float>(totalSteps) * 100.0f;
  return "Completed " + std::to_string(static_cast<int>(percent)) + "%";
}

std::string reversedUuid(const std::string& uuid) { return {uuid.rbegin(), uuid.rend()}; }

std::shared_ptr<SmartDevice> makeSmartDevice(const AssociatedEntity& entity, const AssociationContext& context) {
  auto device = std::make_shared<SmartDevice>();
  device->deviceId = entity.deviceId;
  // makeBatten and makeFan compare this normalised type against "BATTEN" and "FAN".
  device->deviceType = normalizedDeviceTypeName(entity.name);
  device->name = entity.name;
  device->isAssociated = entity.isAssociated;
  device->roomUid = context.roomUid;
  device->floorUid = context.floorUid;
  device->placeUid = context.placeUid;
  device->uuid = context.uuid;
  // The reversed UUID becomes the device uid, which makeLoad copies into the batten or fan row's
  // smartDeviceUid.
  device->uid = reversedUuid(context.uuid);
  device->dmKey = entity.dhmKey;
  // The key is kept both as raw bytes and as lossy text, so invalid bytes in the text form become
  // replacements.
  device->strDmKey = utf8Lossy(entity.dhmKey);
  return device;
}

std::shared_ptr<SmartBatten> makeBatten(const SmartDevice& device, const AssociationContext& context) {
  if (device.deviceType != "BATTEN") return nullptr;
  return makeLoad<SmartBatten>(device, context);
}

std::shared_ptr<SmartFan> makeFan(const SmartDevice& device, const AssociationContext& context) {
  if (device.deviceType != "FAN") return nullptr;
  auto fan = makeLoad<SmartFan>(device, context);
  // A new fan starts at full speed, both the speed the user set and the current speed.
  fan->userSetSpeed = 100;
  fan->speed = 100;
  return fan;
}

}  // namespace scan_rules
