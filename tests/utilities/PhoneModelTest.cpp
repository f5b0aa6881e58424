// Phone model names by hardware identifier.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstdlib>

#include "utilities/PhoneModel.hpp"

namespace {

class PhoneModelTest : public ::testing::Test {
 protected:
  // Tests set SIMULATOR_MODEL_IDENTIFIER, so it is cleared after each test and later tests start
  // without it.
  void TearDown() override { unsetenv("SIMULATOR_MODEL_IDENTIFIER"); }
};

TEST_F(PhoneModelTest, IdentifiersGiveTheirDisplayNames) {
  // Names must match exactly, including the trailing space in "iPad Air ". Identifiers missing
  // from the table, such as a newer phone or a machine name like "aarch64", give "?unrecognized?".
  const std::pair<const char*, const char*> cases[] = {
      {"iPhone13,4", "iPhone 12 Pro Max"}, {"iPhone7,2", "iPhone 6"},     {"iPhone7,1", "iPhone 6 Plus"},
      {"iPod7,1", "iPod 6"},               {"iPod9,1", "iPod 7"},         {"iPad7,11", "iPad 7"},
      {"iPad4,2", "iPad Air "},            {"iPad8,10", "iPad Pro 11\" 2nd gen"},
      {"iPad13,11", "iPad Pro 5 12.9\""},  {"Watch5,12", "Apple Watch Special Edition"},
      {"AppleTV11,1", "Apple TV 4K 2gen"}, {"iPhone14,2", "?unrecognized?"}, {"aarch64", "?unrecognized?"},
  };
  for (const auto& [identifier, name] : cases) EXPECT_EQ(rawValue(UIDevice::modelType(identifier)), name) << identifier;
}

TEST_F(PhoneModelTest, ThePCIsTheSimulatorUnlessItNamesADevice) {
  unsetenv("SIMULATOR_MODEL_IDENTIFIER");
  // "x86_64" and "i386" are the simulator's identifiers; with the variable unset they give the
  // simulator model.
  EXPECT_EQ(UIDevice::modelType("x86_64"), Model::simulator);
  EXPECT_EQ(rawValue(Model::simulator), "simulator/sandbox");
  // When the variable names a known device, that device's model replaces the simulator.
  setenv("SIMULATOR_MODEL_IDENTIFIER", "iPhone12,1", 1);
  EXPECT_EQ(UIDevice::modelType("i386"), Model::iPhone11);
  // An identifier in the variable that is not in the table falls back to the simulator.
  setenv("SIMULATOR_MODEL_IDENTIFIER", "iPhone99,1", 1);
  EXPECT_EQ(UIDevice::modelType("x86_64"), Model::simulator);
  // The variable only matters for the simulator's identifiers.
  EXPECT_EQ(UIDevice::modelType("iPod1,1"), Model::iPod1);

  unsetenv("SIMULATOR_MODEL_IDENTIFIER");
  // The overload with no argument reads uname's machine field, and the expected model is worked
  // out the same way so the check holds on any host.
  struct utsname name {};
  ASSERT_EQ(uname(&name), 0);
  std::string machine = name.machine;
  Model expected = (machine == "x86_64" || machine == "i386") ? Model::simulator : Model::unrecognized;
  EXPECT_EQ(UIDevice::modelType(), expected);
}

TEST_F(PhoneModelTest, DisplayNamesMatchExactly) {
  // Lookup by display name does no trimming, so the name without its trailing space is not found.
  EXPECT_FALSE(modelFromRawValue("iPad Air"));
  EXPECT_EQ(modelFromRawValue("iPad Air "), Model::iPadAir);
  EXPECT_EQ(modelFromRawValue("?unrecognized?"), Model::unrecognized);
  EXPECT_EQ(static_cast<int>(Model::unrecognized), 74);
  // Identifier lookup is case-sensitive.
  EXPECT_FALSE(modelForIdentifier("iphone13,4"));
}

}  // namespace
