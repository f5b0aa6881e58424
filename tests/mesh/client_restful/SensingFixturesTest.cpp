// The sensor, actuator, beacon, beacon-proxy and tracker message objects
// against their JSON fixtures: each case names a class, the JSON it is read
// from, the fields it must hold (or that it is refused) and what it writes.
#include <gtest/gtest.h>

#include <string>

#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"
#include "SensingFixtures.hpp"

namespace {

using platform::Json;

// One field of `object` in fixture form: an ordinal, a list of ordinals, the
// value (null when absent) or the number of payload elements.
Json fieldAsFixture(const RIVOzavBaseObject& object, std::string_view property) {
  const auto& fields = object.classDescriptor().fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].property != property) continue;
    const auto& slot = object.slot(i);
    if (const auto* n = std::get_if<int64_t>(&slot)) return *n;
    if (const auto* list = std::get_if<std::vector<int64_t>>(&slot)) return *list;
    if (const auto* json = std::get_if<Json>(&slot)) return *json;
    if (const auto* elements = std::get_if<RIVOzavMessageList>(&slot)) return elements->size();
    return nullptr;
  }
  ADD_FAILURE() << object.className() << " has no field " << property;
  return nullptr;
}

class SensingFixtures : public ::testing::TestWithParam<const char*> {};

TEST_P(SensingFixtures, EachCaseReadsHoldsAndWritesAsGiven) {
  const Json cases = rest_test::sensingFixture(GetParam())["cases"];
  ASSERT_FALSE(cases.empty());
  for (const Json& c : cases) {
    const std::string className = c["class"];
    const std::string label = className + " " + c["input"].dump();
    auto object = RIVOzavMessageClassRegistry::make(className, c["input"]);
    if (c.value("refused", false)) {
      EXPECT_FALSE(object) << label;
      continue;
    }
    ASSERT_TRUE(object) << label;
    const Json fields = c.value("fields", Json::object());
    for (const auto& [property, expected] : fields.items())
      EXPECT_EQ(fieldAsFixture(*object, property), expected) << label << " ." << property;
    const Json written = object->asDictionary();
    EXPECT_EQ(rest_test::unordered(written), rest_test::unordered(c["output"])) << label;
    auto again = RIVOzavMessageClassRegistry::make(className, written);
    ASSERT_TRUE(again) << label;
    EXPECT_EQ(again->asDictionary(), written) << label;
  }
}

INSTANTIATE_TEST_SUITE_P(Families, SensingFixtures,
                         ::testing::Values("sensor", "actuator", "beacon", "beacon_proxy", "tracker"));

}  // namespace
