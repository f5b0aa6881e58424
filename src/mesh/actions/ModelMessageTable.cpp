/*
 * Holds the static catalogue of model message layouts and the lookups over it. The helpers in the
 * anonymous namespace build MessageField values, so each row reads as a list of keys and widths.
 * buildLayouts returns the rows, messageLayouts builds them once into a function-local static, and
 * messageLayoutById and messageLayoutByOpcode search that vector. fixedLength and
 * hasVariableLength tell a codec how many bytes a message takes apart from its variable-length
 * fields.
 */
#include "mesh/actions/ModelMessageTable.hpp"

namespace mesh_actions {

namespace {

using E = Enumeration;

// Number fields leave table at its default, Boolean, which matters only for Name fields.
MessageField num(const char* key, uint8_t width) { return {key, FieldKind::Number, width}; }
// The width is the byte count the enumeration's number is written in; the bearer fields, for
// example, use 2 bytes.
MessageField name(const char* key, uint8_t width, Enumeration table) { return {key, FieldKind::Name, width, table}; }
// Data fields take a fixed width: DeviceHash, for example, uses the first 8 bytes of its value.
MessageField data(const char* key, uint8_t width) { return {key, FieldKind::Data, width}; }
// Width 0, because a sensor value's length depends on its type; the alternate spelling lets the
// writer also accept "value" for "Value".
MessageField sensor(const char* key, const char* alternate = nullptr) {
  return {key, FieldKind::SensorValue, 0, E::Boolean, alternate};
}
// Octets also have width 0 and run to the end of the message, so they add nothing to fixedLength.
MessageField octets(const char* key, const char* alternate = nullptr) {
  return {key, FieldKind::Octets, 0, E::Boolean, alternate};
}

// Each row's id equals its index, 0 to 66, which messageLayoutById relies on; inserting or
// removing a row shifts every later id. Rows are id, model, message, opcode, fields, transaction.
// The same message name can appear twice with different opcodes, as the transaction and
// non-transaction set_rgb forms do with 0x8A03 and 0x8A02.
std::vector<MessageLayout> buildLayouts() {
  // The actuator value and the data block's octets are kept under the keys
  // that the factories write ("Value", "DatagramOctets"); the writer also
  // takes the lower-case spellings that older dictionaries used.
  return {
      {0, "large_object_transfer", "announce", 0x1A,
       {num("CompanyCode", 2), num("TypeEncoding", 2), num("Size", 1), data("ObjectVersion", 3),
        num("TargetDestination", 2)}, false},
      {1, "beacon", "get_beacon_status", 0x62, {name("BeaconType", 1, E::BeaconType)}, true},
      {2, "beacon", "get_types", 0x64, {}, true},
      {3, "beacon", "set_status", 0x60,
       {name("BeaconType", 1, E::BeaconType), num("BeaconInterval", 1), num("MeshInterval", 2), num("MeshTime", 1),
        num("TXPower", 1)}, true},
      {4, "beacon", "get_payload", 0x68, {name("PayloadType", 1, E::BeaconType)}, false},
      {5, "beacon", "payload_ack", 0x67,
       {name("PayloadType", 1, E::BeaconType), num("AckOrNack", 2), num("PayloadID", 2)}, false},
      {6, "beacon_proxy", "get_devices", 0x6E, {}, true},
      {7, "sensor", "set_state", 0x22, {num("Type", 2), num("RepeatInterval", 1)}, true},
      {8, "sensor", "get_types", 0x20, {num("FirstType", 2)}, true},
      {9, "sensor", "write_value", 0x25, {sensor("value"), sensor("value1")}, true},
      {10, "sensor", "write_value", 0x26, {sensor("value"), sensor("value1")}, false},
      {11, "sensor", "get_state", 0x23, {num("Type", 2)}, true},
      {12, "sensor", "read_value", 0x27, {num("Type", 2), num("Type2", 2)}, true},
      {13, "actuator", "get_types", 0x30, {num("FirstType", 2)}, true},
      {14, "actuator", "get_value_ack", 0x34, {num("Type", 2)}, true},
      {15, "actuator", "set_value", 0x33, {sensor("Value", "value")}, true},
      {16, "actuator", "set_value", 0x32, {sensor("Value", "value")}, false},
      {17, "data", "block_send", 0x73, {octets("DatagramOctets", "datagramOctets")}, false},
      {18, "ping", "request", 0x8200, {data("ArbitraryData", 4), num("RspTTL", 1)}, false},
      {19, "tuning", "set_config", 0xEF05,
       {num("NumeratorHighTrafficNeighRatio", 1), num("NumeratorNormalTrafficNeighRatio", 1),
        num("DenominatorTrafficNeighRatio", 1), num("NormalGoalValue", 1), num("HighGoalValue", 1),
        num("CurrentScanDutyCycle", 1), name("AckRequest", 1, E::Boolean)}, true},
      {20, "tuning", "get_stats", 0xEF02, {num("MissingReplyParts", 4)}, false},
      {21, "tuning", "probe", 0xEF01,
       {num("TransmissionRateAndTxPower", 2), num("NumAudibleNeighbours", 1), num("AverageNumNeighbours", 1),
        num("ScanDutyCycle", 1), num("BatteryState", 1)}, false},
      {22, "extension", "request", 0xEF10,
       {data("ExtensionHash", 6), num("ProposedOpCode", 2), num("Range", 1)}, false},
      {23, "time", "set_state", 0x75, {num("Interval", 2)}, true},
      {24, "time", "get_state", 0x76, {}, true},
      {25, "attention", "set_state", 0x8400, {name("AttractAttention", 1, E::Boolean), num("Duration", 2)}, true},
      {26, "bearer", "set_state", 0x8100,
       {name("BearerRelayActive", 2, E::Bearer), name("BearerEnabled", 2, E::Bearer),
        name("BearerPromiscuous", 2, E::Bearer)}, true},
      {27, "bearer", "get_state", 0x8101, {}, true},
      {28, "group", "get_number_of_model_groupids", 0x0D, {num("Model", 1)}, true},
      {29, "group", "set_model_groupid", 0x0F,
       {num("Model", 1), num("GroupIndex", 1), num("Instance", 1), num("GroupID", 2)}, true},
      {30, "group", "get_model_groupid", 0x10, {num("Model", 1), num("GroupIndex", 1)}, true},
      {31, "battery", "get_state", 0x8300, {}, true},
      // The watchdog model sends its random data after the response size.
      {32, "watchdog", "message", 0x00, {num("RspSize", 1), octets("RandomData")}, false},
      {33, "watchdog", "set_interval", 0x01, {num("Interval", 2), num("ActiveAfterTime", 2)}, true},
      {34, "config", "get_message_params", 0x13, {}, true},
      {35, "config", "set_device_identifier", 0x05, {data("DeviceHash", 8), num("DeviceID", 2)}, false},
      {36, "config", "discover_device", 0x09, {}, true},
      {37, "config", "set_parameters", 0x06,
       {num("TxInterval", 2), num("TxDuration", 2), num("RxDutyCycle", 1), num("TxPower", 1), num("TimeToLive", 1)},
       true},
      {38, "config", "last_sequence_number", 0x03, {data("LastSequenceNumber", 3)}, false},
      {39, "config", "get_info", 0x0B, {name("Info", 1, E::DeviceInformation)}, true},
      {40, "config", "set_message_params", 0x12,
       {num("TxQueueSize", 1), num("RelayRepeatCount", 1), num("DeviceRepeatCount", 1)}, true},
      {41, "config", "reset_device", 0x04, {data("Signature", 8)}, false},
      {42, "config", "get_parameters", 0x07, {}, true},
      {43, "asset", "set_state", 0x40,
       {num("Interval", 2), name("SideEffects", 2, E::SideEffect), num("ToDestinationID", 2), num("TxPower", 1),
        num("NumAnnounces", 1), num("AnnounceInterval", 1)}, true},
      {44, "asset", "get_state", 0x41, {}, true},
      {45, "power", "toggle_state", 0x8903, {}, true},
      {46, "power", "toggle_state", 0x8902, {}, false},
      {47, "power", "set_state", 0x8901, {name("State", 1, E::PowerState)}, true},
      {48, "power", "set_state", 0x8900, {name("State", 1, E::PowerState)}, false},
      {49, "power", "get_state", 0x8904, {}, true},
      {50, "firmware", "get_version", 0x78, {}, true},
      {51, "firmware", "update_required", 0x7A, {}, true},
      {52, "tracker", "find", 0x44, {num("DeviceID", 2)}, true},
      {53, "tracker", "set_proximity_config", 0x48,
       {num("Zone0RssiThreshold", 1), num("Zone1RssiThreshold", 1), num("Zone2RssiThreshold", 1),
        num("CacheDeleteInterval", 2), num("DelayOffset", 1), num("DelayFactor", 1), num("ReportDest", 2)}, false},
      {54, "diagnostic", "state", 0xEF40, {num("Flag", 2), num("Mode", 1), num("RSSI", 1), num("RSSIBIN", 1)}, false},
      {55, "diagnostic", "get_stats", 0xEF41, {num("Flag", 2)}, true},
      {56, "light", "set_color_temp", 0x8A06, {num("ColorTemperature", 2), num("TempDuration", 2)}, true},
      {57, "light", "get_white", 0x8A0C, {}, true},
      {58, "light", "set_rgb", 0x8A03,
       {num("Level", 1), num("Red", 1), num("Green", 1), num("Blue", 1), num("ColorDuration", 2)}, true},
      {59, "light", "set_rgb", 0x8A02,
       {num("Level", 1), num("Red", 1), num("Green", 1), num("Blue", 1), num("ColorDuration", 2)}, false},
      {60, "light", "set_white", 0x8A0A, {num("Level", 1), num("Duration", 2)}, true},
      {61, "light", "set_white", 0x8A0B, {num("Level", 1), num("Duration", 2)}, false},
      {62, "light", "set_level", 0x8A01, {num("Level", 1)}, true},
      {63, "light", "set_level", 0x8A00, {num("Level", 1)}, false},
      {64, "light", "get_state", 0x8A07, {}, true},
      {65, "light", "set_power_level", 0x8A05,
       {name("Power", 1, E::PowerState), num("Level", 1), num("LevelDuration", 2), num("Sustain", 2),
        num("Decay", 2)}, true},
      {66, "light", "set_power_level", 0x8A04,
       {name("Power", 1, E::PowerState), num("Level", 1), num("LevelDuration", 2), num("Sustain", 2),
        num("Decay", 2)}, false},
  };
}

}  // namespace

// Example: sensor set_state (opcode 0x22, a 2-byte Type, a 1-byte RepeatInterval, transaction)
// gives 2 + 1 + 1 + 3 = 7; light set_color_temp (0x8A06) gives 2 + 2 + 1 + 4 = 9.
size_t MessageLayout::fixedLength() const {
  // Counts the 2 destination bytes, the opcode's 1 or 2 bytes, and the trailing transaction byte
  // when the row has one.
  size_t length = 2 + opcodeSize() + (transaction ? 1 : 0);
  // Variable-length fields have width 0, so they add nothing here.
  for (const auto& f : fields) length += f.width;
  return length;
}

// True when any field is a sensor value or octets; the message is then longer than fixedLength by
// those fields' bytes.
bool MessageLayout::hasVariableLength() const {
  for (const auto& f : fields)
    if (f.kind == FieldKind::SensorValue || f.kind == FieldKind::Octets) return true;
  return false;
}

const std::vector<MessageLayout>& messageLayouts() {
  // Built on the first call; C++ runs a function-local static's initialisation once, even with
  // concurrent callers, and the returned reference stays valid for the program's life.
  static const std::vector<MessageLayout> layouts = buildLayouts();
  return layouts;
}

const MessageLayout* messageLayoutById(int64_t id) {
  const auto& all = messageLayouts();
  // Negative or too-large ids give nullptr before indexing; 67, for example, is past the last row.
  if (id < 0 || id >= static_cast<int64_t>(all.size())) return nullptr;
  return &all[static_cast<size_t>(id)];
}

// A linear scan over the 67 rows that returns the first row whose opcode matches, or nullptr when
// none does.
const MessageLayout* messageLayoutByOpcode(uint16_t opcode) {
  for (const auto& layout : messageLayouts())
    if (layout.opcode == opcode) return &layout;
  return nullptr;
}

}  // namespace mesh_actions
