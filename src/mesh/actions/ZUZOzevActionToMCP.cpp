/*
 * Encodes an action's dictionary into its binary record and decodes a record back into a
 * dictionary. Both directions are driven by the message table. buildMCP finds a layout by "ID" and
 * appends destination, opcode and each field through appendField. decodeMeshActionMCP finds the
 * layout by opcode and reads the fields at running offsets. Free-form messages bypass the table:
 * they are built by buildFreeForm, and only their "Opcode" and "Message" keys are used.
 */
#include "mesh/actions/ZUZOzevActionToMCP.hpp"

#include "mesh/actions/LittleEndian.hpp"
#include "mesh/actions/ModelMessageTable.hpp"
#include "mesh/actions/NumberValue.hpp"

using mesh_actions::appendLittleEndian;
using mesh_actions::Enumeration;
using mesh_actions::enumerationTable;
using mesh_actions::FieldKind;
using mesh_actions::MessageField;
using mesh_actions::MessageLayout;
using mesh_actions::readLittleEndian;
using platform::Bytes;
using platform::Value;

namespace {

// The "ID" of a free-form message. It has no table row and is built by buildFreeForm instead.
constexpr int64_t kFreeFormId = 1000;
// Opcode and parameters of a free-form message fit in 11 bytes.
constexpr size_t kFreeFormMaxBody = 11;
// A free-form "Message" shorter than two bytes is refused.
constexpr size_t kFreeFormMinMessage = 2;

// Returns a static null Value for a missing key, so callers can test isNull() instead of handling
// the end iterator. The reference stays valid after return because the null is static.
const Value& lookup(const Value::Map& p, const char* key) {
  static const Value null;
  auto it = p.find(key);
  return it == p.end() ? null : it->second;
}

// The field's value under its key, or under its other spelling.
const Value& fieldValue(const Value::Map& p, const MessageField& field) {
  const Value& v = lookup(p, field.key);
  // The alternate key is tried only when the primary key is missing or null, so a value under the
  // primary key wins.
  if (v.isNull() && field.alternateKey) return lookup(p, field.alternateKey);
  return v;
}

// A number field; missing counts as 0, any other kind is refused.
bool appendNumber(Bytes& out, const Value& value, size_t width) {
  // A missing number is written as width zero bytes. For example, a missing destination becomes 00
  // 00.
  if (value.isNull()) {
    appendLittleEndian(out, 0, width);
    return true;
  }
  auto n = mesh_actions::unsignedValue(value);
  // A value that unsignedValue cannot read as an unsigned number (for example a string) fails the
  // whole build.
  if (!n) return false;
  appendLittleEndian(out, *n, width);
  return true;
}

void appendOpcode(Bytes& out, uint16_t opcode) {
  // Opcodes from 0x80 upward take two bytes, high byte first, unlike the little-endian parameters.
  // For example, 0xC012 becomes C0 12 and 0x45 becomes 45. The decoder recognises the two-byte
  // form by the 0x80 bit of the first opcode byte.
  if (opcode >= 0x80) out.push_back(static_cast<uint8_t>(opcode >> 8));
  out.push_back(static_cast<uint8_t>(opcode & 0xFF));
}

bool appendField(Bytes& out, const Value& value, const MessageField& field) {
  switch (field.kind) {
    case FieldKind::Number:
      return appendNumber(out, value, field.width);
    case FieldKind::Name: {
      // Only a name of the field's table has a number to write.
      const auto* text = value.asString();
      // A value that is not a string, or a name the field's table lacks, has no number, so unlike
      // a number field there is no default.
      auto number = text ? enumerationTable(field.table).number(*text) : std::nullopt;
      if (!number) return false;
      appendLittleEndian(out, static_cast<uint32_t>(*number), field.width);
      return true;
    }
    case FieldKind::Data: {
      const auto* bytes = value.asBytes();
      // Data longer than the field is cut to its width: 6 bytes into a 4-byte field writes the
      // first 4. Data that is shorter is refused.
      if (!bytes || bytes->size() < field.width) return false;
      out.insert(out.end(), bytes->begin(), bytes->begin() + field.width);
      return true;
    }
    case FieldKind::SensorValue: {
      // A missing sensor value writes nothing, so the message simply ends earlier.
      if (value.isNull()) return true;
      auto sensor = DIZsensorValue::fromValue(value);
      if (!sensor) return false;
      Bytes payload = sensor->getPayload();
      out.insert(out.end(), payload.begin(), payload.end());
      return true;
    }
    case FieldKind::Octets: {
      // Octets run to the end of the message, so missing octets add no bytes.
      if (value.isNull()) return true;
      const auto* bytes = value.asBytes();
      if (!bytes) return false;
      out.insert(out.end(), bytes->begin(), bytes->end());
      return true;
    }
  }
  // Only reached by a field kind outside the cases above, which is refused.
  return false;
}

std::optional<Bytes> buildFreeForm(const Value::Map& p) {
  Bytes out;
  if (!appendNumber(out, lookup(p, "destinationDeviceId"), 2)) return std::nullopt;
  const Value& opcodeValue = lookup(p, "Opcode");
  auto opcode = opcodeValue.isNull() ? std::optional<uint32_t>(0) : mesh_actions::unsignedValue(opcodeValue);
  if (!opcode) return std::nullopt;
  appendOpcode(out, static_cast<uint16_t>(*opcode));
  const auto* message = lookup(p, "Message").asBytes();
  // Counts the opcode bytes after the 2-byte destination. Opcode 0x1234 gives 2 and leaves up to 9
  // message bytes; opcode 0x12 gives 1 and leaves up to 10.
  size_t opcodeSize = out.size() - 2;
  if (!message || message->size() < kFreeFormMinMessage || opcodeSize + message->size() > kFreeFormMaxBody)
    return std::nullopt;
  out.insert(out.end(), message->begin(), message->end());
  return out;
}

}  // namespace

std::optional<Bytes> ZUZOzevActionToMCP::buildMCP(const ZUZOzevAction& action) {
  const auto& p = action.parameters();
  // "ID" is taken whole: a number past 16 bits is refused, never cut to its
  // low 16 bits, which would build another row's message than the one asked
  // for (65583 would become row 47).
  auto id = lookup(p, "ID").asInt();
  if (!id) return std::nullopt;
  if (*id == kFreeFormId) return buildFreeForm(p);
  const MessageLayout* layout = mesh_actions::messageLayoutById(*id);
  if (!layout) return std::nullopt;

  Bytes out;
  if (!appendNumber(out, lookup(p, "destinationDeviceId"), 2)) return std::nullopt;
  appendOpcode(out, layout->opcode);
  // Fields are written in layout order, and the first one that cannot be written abandons the
  // whole message.
  for (const auto& field : layout->fields)
    if (!appendField(out, fieldValue(p, field), field)) return std::nullopt;
  // The transaction byte is always written as 0.
  if (layout->transaction) out.push_back(0);
  return out;
}

std::optional<ZUZOzevAction> ZUZOzevActionToMCP::decodeMeshActionMCP(platform::ByteView mcp) {
  // Three bytes is the shortest possible record: 2 bytes of destination and a one-byte opcode.
  if (mcp.size() < 3) return std::nullopt;
  uint16_t opcode = mcp[2];
  size_t offset = 3;
  if (opcode & 0x80) {
    if (mcp.size() < 4) return std::nullopt;
    opcode = static_cast<uint16_t>(opcode << 8 | mcp[3]);
    offset = 4;
  }
  const MessageLayout* layout = mesh_actions::messageLayoutByOpcode(opcode);
  // Every fixed field, and the transaction byte, must be there to be read.
  if (!layout || mcp.size() < layout->fixedLength()) return std::nullopt;

  Value::Map p;
  // Bytes 0 and 1 are the destination, read little-endian.
  p["destinationDeviceId"] = readLittleEndian(mcp, 0, 2);
  p["ID"] = layout->id;
  p["modelname"] = layout->modelName;
  p["messagename"] = layout->messageName;
  const auto& fields = layout->fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    const MessageField& field = fields[i];
    switch (field.kind) {
      case FieldKind::Number:
        p[field.key] = readLittleEndian(mcp, offset, field.width);
        break;
      case FieldKind::Name:
        // A number the table has no name for leaves the key out, and the remaining fields are
        // still read.
        if (const auto* name = enumerationTable(field.table).name(readLittleEndian(mcp, offset, field.width)))
          p[field.key] = *name;
        break;
      case FieldKind::Data:
        p[field.key] = Bytes(mcp.begin() + offset, mcp.begin() + offset + field.width);
        break;
      case FieldKind::SensorValue: {
        // The values run to the end of the message; a following sensor field
        // takes the second value of the same payload.
        std::optional<DIZsensorValue> first, second;
        DIZsensorValue::initWithPayload(mcp.subspan(offset), first, second);
        if (first) p[field.key] = first->toValue();
        if (i + 1 < fields.size() && fields[i + 1].kind == FieldKind::SensorValue) {
          ++i;
          if (second) p[fields[i].key] = second->toValue();
        }
        // Moving the offset to the end means no later field reads past the payload. The continue
        // skips the width step at the bottom of the loop.
        offset = mcp.size();
        continue;
      }
      case FieldKind::Octets:
        p[field.key] = Bytes(mcp.begin() + offset, mcp.end());
        offset = mcp.size();
        continue;
    }
    offset += field.width;
  }
  ZUZOzevAction action;
  action.setParameters(std::move(p));
  return action;
}

// Each accessor returns the shared table of its enumeration, the same table appendField and the
// decoder use for name fields.
const mesh_actions::EnumerationTable& ZUZOzevActionToMCP::getDIZbeacon_type() {
  return enumerationTable(Enumeration::BeaconType);
}
const mesh_actions::EnumerationTable& ZUZOzevActionToMCP::getDIZboolean() {
  return enumerationTable(Enumeration::Boolean);
}
const mesh_actions::EnumerationTable& ZUZOzevActionToMCP::getDIZbearer_bitfield() {
  return enumerationTable(Enumeration::Bearer);
}
const mesh_actions::EnumerationTable& ZUZOzevActionToMCP::getDIZdevice_information() {
  return enumerationTable(Enumeration::DeviceInformation);
}
const mesh_actions::EnumerationTable& ZUZOzevActionToMCP::getDIZside_effect_bitfield() {
  return enumerationTable(Enumeration::SideEffect);
}
const mesh_actions::EnumerationTable& ZUZOzevActionToMCP::getDIZpower_state() {
  return enumerationTable(Enumeration::PowerState);
}
