// fuzz-deps: mesh_actions
// A sensor or actuator value as devices send it (type, 2 bytes LE, then the
// encoded value), through both of its decoders: DIZsensorValue's payload
// reader with getValue, and RangeCheck::decodeSensorActuatorType by the type
// table resource. A value read from a payload must give back the payload's
// own bytes, and survive its dictionary form unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "FuzzEnvironment.hpp"
#include "mesh/actions/DIZsensorValue.hpp"
#include "mesh/actions/RangeCheck.hpp"

namespace {

using platform::ByteView;

bool startsWith(ByteView bytes, const platform::Bytes& prefix) {
  return prefix.size() <= bytes.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

uint16_t typeAt(ByteView bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

void checkDictionaryForm(const DIZsensorValue& sensor) {
  (void)sensor.getValue();
  if (DIZsensorValue::fromValue(sensor.toValue()) != sensor)
    razad_fuzz::violated("a value does not survive its dictionary form");
}

void decodeByPayload(ByteView input) {
  std::optional<DIZsensorValue> first, second;
  DIZsensorValue::initWithPayload(input, first, second);
  if (input.size() < 2) return;
  if (first) {
    checkDictionaryForm(*first);
    if (!startsWith(input, first->getPayload()))
      razad_fuzz::violated("the first value does not give its payload bytes back");
  }
  if (second) {
    checkDictionaryForm(*second);
    // The second value starts right after the first type, or after the
    // first value's bytes when its type has a size.
    auto firstSize = DIZsensorValue::getValueSizeByType(typeAt(input));
    bool found = startsWith(input.subspan(2), second->getPayload()) ||
                 (firstSize && 2 + *firstSize <= input.size() &&
                  startsWith(input.subspan(2 + *firstSize), second->getPayload()));
    if (!found) razad_fuzz::violated("the second value does not give its payload bytes back");
  }
  // The same bytes taken as one value of any length.
  (void)DIZsensorValue::initWithEncodedValue(typeAt(input), input.subspan(2)).getValue();
}

void decodeByTypeTable(ByteView input) {
  platform::Value type, value, size;
  auto rest = RangeCheck::decodeSensorActuatorType(input, &type, &value, &size);
  if (!rest) return;
  auto length = size.asInt();
  if (rest->size() + 2 != input.size() || !length || *length < 1 || *length > 4 ||
      static_cast<size_t>(*length) > rest->size())
    razad_fuzz::violated("decodeSensorActuatorType gave a value it could not have read");
  (void)RangeCheck::encodeSensorActuatorType(type, value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::prepareEnvironment(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView input(data, size);
  decodeByPayload(input);
  decodeByTypeTable(input);
  return 0;
}
