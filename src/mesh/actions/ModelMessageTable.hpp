#pragma once
// The layouts of the model messages that a device can keep in an action
// record: one row per message variant, shared by the catalogue's factories
// (which keys, in which order) and the binary codec (opcode, widths, order,
// transaction byte). A binary message is
//   destination (2 bytes LE) | opcode (1 byte, or 2 bytes high first when
//   >= 0x80) | fields in row order, little-endian | 0 transaction byte if any.
#include <cstdint>
#include <vector>

#include "mesh/actions/EnumerationTable.hpp"

namespace mesh_actions {

enum class FieldKind : uint8_t {
  Number,       // an unsigned integer of `width` bytes
  Name,         // an enumeration name, written as its number in `width` bytes
  Data,         // the first `width` bytes of a data value
  SensorValue,  // a sensor value's payload; consecutive ones share one parse
  Octets,       // every byte of a data value; always last, runs to the end
};

struct MessageField {
  const char* key;
  FieldKind kind;
  uint8_t width = 0;  // bytes; 0 for the variable-length kinds
  Enumeration table = Enumeration::Boolean;  // Name fields only
  // A second spelling of the key that the writer also accepts (nullptr: none).
  const char* alternateKey = nullptr;
};

struct MessageLayout {
  int32_t id;  // the catalogue number, "ID"
  const char* modelName;
  const char* messageName;
  uint16_t opcode;
  std::vector<MessageField> fields;
  bool transaction;  // ends with a 0 transaction byte

  size_t opcodeSize() const { return opcode >= 0x80 ? 2 : 1; }
  // Bytes of the message without its variable-length fields.
  size_t fixedLength() const;
  bool hasVariableLength() const;
};

// The row of a catalogue number 0 to 66, or nullptr.
const MessageLayout* messageLayoutById(int64_t id);
// The row of an opcode, or nullptr when no row has it.
const MessageLayout* messageLayoutByOpcode(uint16_t opcode);
// Every row, in catalogue order.
const std::vector<MessageLayout>& messageLayouts();

}  // namespace mesh_actions
