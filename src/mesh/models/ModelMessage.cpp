/*
 * Turns an opcode and its field values into a message. It looks up the catalogue row, starts the
 * packet with the destination and the opcode at the row's opcode size, and then appends each value
 * at the width its field specifies.
 */
#include "mesh/models/ModelMessage.hpp"

#include <stdexcept>
#include <string>

#include "mesh/actions/ModelMessageTable.hpp"
#include "mesh/core/DIZWrite.hpp"
#include "mesh/core/ZUZozevApi.hpp"

namespace mesh_models {

platform::Bytes buildModelMessage(uint16_t opcode, uint32_t destination, std::initializer_list<FieldValue> values) {
  const mesh_actions::MessageLayout* row = mesh_actions::messageLayoutByOpcode(opcode);
  // The values are matched to the row's fields by position, so the counts must agree exactly.
  if (!row || row->fields.size() != values.size())
    throw std::logic_error("no catalogue row takes these values for opcode " + std::to_string(opcode));
  platform::Bytes message = ZUZozevApi::createPacket(destination, opcode, static_cast<int>(row->opcodeSize()));
  auto field = row->fields.begin();
  for (const FieldValue& value : values) {
    switch (value.kind) {
      // The field iterator still advances for an absent value, which keeps each later value paired
      // with its own field.
      case FieldValue::Kind::Absent:
        break;
      case FieldValue::Kind::Number:
        DIZWrite::appendNSUInteger(message, value.number, field->width);
        break;
      case FieldValue::Kind::Bytes:
        DIZWrite::writeBytes(message, value.bytes);
        break;
    }
    ++field;
  }
  return message;
}

}  // namespace mesh_models
