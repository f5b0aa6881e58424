// The enumeration types of the message objects' enumerated fields: every
// field of every class has its `<Class><Field>Enum`, whose constants are its
// descriptor's names in order, and no type stands for a field that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "mesh/client_restful/models/RIVOzavActionObjects.hpp"
#include "mesh/client_restful/models/RIVOzavEnumerations.hpp"
#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"
#include "mesh/client_restful/models/RIVOzavPowerLightObjects.hpp"

namespace {

// Constants are pinned at compile time to their positions in the descriptor names: Off is 0 and
// OnFromStandby 3, matching the State 3 the endpoint table sends as "OnFromStandby".
static_assert(RIVOzavPowerSetStateRequestStateEnumOff == 0);
static_assert(RIVOzavPowerSetStateRequestStateEnumOnFromStandby == 3);
static_assert(RIVOzavActionGetActionAckTimeTypeEnumRELATIVE_REPEAT == 3);
static_assert(RIVOzavLightStateResponseStatusEnumTimeOut == 2);

// Builds the enumeration type name from class and field, uppercasing the field's first letter:
// ("RIVOzavPowerSetStateRequest", "state") gives "RIVOzavPowerSetStateRequestStateEnum".
std::string typeOf(std::string_view className, std::string_view property) {
  std::string type(className);
  type += static_cast<char>(std::toupper(static_cast<unsigned char>(property.front())));
  type += property.substr(1);
  return type + "Enum";
}

// Checks both ways: each enumerated or enumerated-list field must find its type with the same
// names in the same order, and each type must be used by some field.
TEST(Enumerations, EveryEnumeratedFieldHasItsTypeWithItsDescriptorsNames) {
  std::set<std::string_view> used;
  for (const RIVOzavClassDescriptor* d : RIVOzavMessageClassRegistry::allClasses()) {
    for (const auto& field : d->fields) {
      if (field.kind != RIVOzavFieldKind::Enumerated && field.kind != RIVOzavFieldKind::EnumeratedList) continue;
      const std::string type = typeOf(d->className, field.property);
      const RIVOzavEnumeration* found = nullptr;
      for (const auto& e : rivozavEnumerations())
        if (e.type == type) found = &e;
      ASSERT_TRUE(found) << type;
      used.insert(found->type);
      EXPECT_TRUE(std::equal(found->names.begin(), found->names.end(), field.names.begin(), field.names.end()))
          << type;
    }
  }
  for (const auto& e : rivozavEnumerations()) EXPECT_TRUE(used.count(e.type)) << e.type << " has no field";
}

// Conversion goes both ways: a constant becomes its name as JSON, and the TimeType name in a JSON
// object becomes its constant.
TEST(Enumerations, TheConstantsConvertAsTheirNames) {
  EXPECT_EQ(RIVOzavPowerSetStateRequest::jsonFromRIVOzavPowerSetStateRequestStateEnumValue(
                RIVOzavPowerSetStateRequestStateEnumOnFromStandby),
            "OnFromStandby");
  EXPECT_EQ(RIVOzavActionGetActionAck::valueFromRIVOzavActionGetActionAckTimeTypeEnumJson(
                platform::Json{{"TimeType", "ABSOLUTE_REPEAT"}}),
            RIVOzavActionGetActionAckTimeTypeEnumABSOLUTE_REPEAT);
}

}  // namespace
