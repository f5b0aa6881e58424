// The strict reading rules every mapper of the Parser follows, as one table:
// what each JSON value gives an integer, real, text and flag field.
#include <gtest/gtest.h>

#include "app/model/JsonFields.hpp"
#include "platform/Json.hpp"

namespace jf = json_fields;
using platform::Json;

namespace {

struct KindCase {
  const char* json;  // the value under the key, or nullptr for a missing key
  std::optional<int64_t> integer;
  std::optional<double> real;
  std::optional<std::string> text;
  std::optional<bool> flag;
};

TEST(ReadingRules, EachKindTakesOnlyItsOwnValues) {
  const KindCase cases[] = {
      {nullptr, {}, {}, {}, {}},
      {"null", {}, {}, {}, {}},
      {"5", 5, 5.0, {}, {}},
      {"-3", -3, -3.0, {}, {}},
      {"12.0", 12, 12.0, {}, {}},
      {"1.5", {}, 1.5, {}, {}},
      {"1", 1, 1.0, {}, true},
      {"0", 0, 0.0, {}, false},
      {"1.0", 1, 1.0, {}, true},
      {"2", 2, 2.0, {}, {}},
      {"true", {}, {}, {}, true},
      {"false", {}, {}, {}, false},
      {"\"32769\"", {}, {}, "32769", {}},
      {"\"true\"", {}, {}, "true", {}},
      {"\"\"", {}, {}, "", {}},
      {"[1]", {}, {}, {}, {}},
      {"{\"a\": 1}", {}, {}, {}, {}},
      {"9223372036854775807", INT64_MAX, 9223372036854775807.0, {}, {}},
      {"18446744073709551615", {}, 18446744073709551615.0, {}, {}},  // beyond 64-bit signed
      {"1e300", {}, 1e300, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json ? c.json : "(missing)");
    Json object = Json::object();
    if (c.json) object["k"] = *platform::parseJson(c.json);
    EXPECT_EQ(jf::integer(object, "k"), c.integer);
    EXPECT_EQ(jf::real(object, "k"), c.real);
    EXPECT_EQ(jf::text(object, "k"), c.text);
    EXPECT_EQ(jf::flag(object, "k"), c.flag);
  }
}

TEST(ReadingRules, AListIsUsableOnlyWhenEveryElementIsAnObject) {
  const std::pair<const char*, bool> cases[] = {
      {"[]", true}, {"[{}]", true}, {"[{}, {}]", true}, {"[{}, 5]", false},
      {"[null]", false}, {"{}", false}, {"null", false}, {"\"[]\"", false},
  };
  for (const auto& [text, usable] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(jf::isObjectList(*platform::parseJson(text)), usable);
  }
}

TEST(ReadingRules, KeysAreExactAndCaseSensitive) {
  Json object = *platform::parseJson(R"({"DeviceId": 1, "deviceid": 2})");
  EXPECT_FALSE(jf::integer(object, "deviceId"));
  EXPECT_FALSE(jf::integer(Json::array(), "deviceId"));  // not an object at all
}

}  // namespace
