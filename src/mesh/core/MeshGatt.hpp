#pragma once
// The GATT layout of a mesh bridge. The service UUID text is written as the
// bridges' own documentation writes it; UUIDs compare by value.
#include "platform/ble/BleUUID.hpp"

namespace mesh_gatt {

inline constexpr const char* kMeshServiceUUID = "0000FEF1-0000-1000-8000-00805F9B34fB";
// First pair: a whole short packet, or the first 20 bytes of a longer one ...
inline constexpr const char* kMeshChar1UUID = "0000D011-D102-11E1-9B23-00025B00A5A5";
// ... and the rest, from byte 20 on.
inline constexpr const char* kMeshChar2UUID = "0000D012-D102-11E1-9B23-00025B00A5A5";
// Second pair: the first 20 bytes of a long packet, written or notified ...
inline constexpr const char* kMeshCharContUUID = "C4EDC000-9DAF-11E3-8003-00025B000B00";
// ... and a whole short packet or the completing part.
inline constexpr const char* kMeshCharCompUUID = "C4EDC000-9DAF-11E3-8004-00025B000B00";

// Bytes a bridge takes in one write.
inline constexpr size_t kPartLength = 20;

inline const platform::BleUUID& meshService() {
  static const platform::BleUUID uuid(kMeshServiceUUID);
  return uuid;
}
inline const platform::BleUUID& meshChar1() {
  static const platform::BleUUID uuid(kMeshChar1UUID);
  return uuid;
}
inline const platform::BleUUID& meshChar2() {
  static const platform::BleUUID uuid(kMeshChar2UUID);
  return uuid;
}
inline const platform::BleUUID& meshCharCont() {
  static const platform::BleUUID uuid(kMeshCharContUUID);
  return uuid;
}
inline const platform::BleUUID& meshCharComp() {
  static const platform::BleUUID uuid(kMeshCharCompUUID);
  return uuid;
}

}  // namespace mesh_gatt
