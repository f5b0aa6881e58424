#pragma once
// Builds a model message from the catalogue's row for its opcode: the
// destination (2 bytes, little-endian), the opcode (1 byte, or 2 bytes high
// byte first), then one value per field of the row, in the row's order. The
// row fixes the order and the width of every number; a data field takes the
// bytes the model passes, whole (the model's own rules set their length).
// The TID is not part of the message: the transport appends it.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "platform/Bytes.hpp"

namespace mesh_models {

// One field's value: a number (its low bytes, as wide as the field), bytes,
// or absent (an absent number writes nothing at all).
struct FieldValue {
  enum class Kind : uint8_t { Absent, Number, Bytes };
  Kind kind = Kind::Absent;
  uint64_t number = 0;
  platform::Bytes bytes;

  FieldValue(std::nullopt_t) {}
  template <std::integral T>
  FieldValue(T value) : kind(Kind::Number), number(static_cast<uint64_t>(value)) {}
  template <std::integral T>
  FieldValue(std::optional<T> value) : kind(value ? Kind::Number : Kind::Absent), number(value ? static_cast<uint64_t>(*value) : 0) {}
  FieldValue(platform::Bytes value) : kind(Kind::Bytes), bytes(std::move(value)) {}
};

// The message of the row with `opcode`. A missing row or a count of values
// other than the row's fields is a programming error (std::logic_error).
platform::Bytes buildModelMessage(uint16_t opcode, uint32_t destination, std::initializer_list<FieldValue> values);

}  // namespace mesh_models
