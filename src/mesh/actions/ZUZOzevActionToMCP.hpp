#pragma once
// Converts a model message between its dictionary form (ZUZOzevAction) and
// the binary form that a device keeps in an action record:
//   destination (2 bytes LE) | opcode (1 byte below 0x80, else 2 bytes, high
//   byte first) | parameters LE in the order of the message table | a 0
//   transaction byte in the variants that carry one.
// The writer picks the layout by "ID" alone; the reader by the opcode. Both
// report failure by giving no object.
#include <optional>

#include "mesh/actions/EnumerationTable.hpp"
#include "mesh/actions/ZUZOzevAction.hpp"
#include "platform/Bytes.hpp"

class ZUZOzevActionToMCP {
 public:
  // The binary message of the action's "ID", or nullopt when "ID" names no
  // layout or a field cannot be written (wrong kind, data shorter than its
  // field, an enumeration name the table lacks, an over-long free-form
  // message). A missing number field, destination included, is written as 0.
  static std::optional<platform::Bytes> buildMCP(const ZUZOzevAction& action);
  // The action held in one binary message, or nullopt for an opcode outside
  // the table or a message shorter than its layout.
  static std::optional<ZUZOzevAction> decodeMeshActionMCP(platform::ByteView mcp);

  static const mesh_actions::EnumerationTable& getDIZbeacon_type();
  static const mesh_actions::EnumerationTable& getDIZboolean();
  static const mesh_actions::EnumerationTable& getDIZbearer_bitfield();
  static const mesh_actions::EnumerationTable& getDIZdevice_information();
  static const mesh_actions::EnumerationTable& getDIZside_effect_bitfield();
  static const mesh_actions::EnumerationTable& getDIZpower_state();
};
