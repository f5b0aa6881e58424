/*
 * Turns the hardware identifier the system reports into a Model, and a Model into its display
 * text. kIdentifiers maps each known identifier, several per model, to a Model. kRawValues holds
 * the display text at the position of each Model's underlying value. UIDevice::modelType reads the
 * identifier through uname and looks it up; for a simulator identifier it prefers the identifier
 * named in the environment. rawValue and modelFromRawValue go between a Model and its text through
 * kRawValues alone, so they share no state with the identifier lookup and need no call order.
 */
#include "utilities/PhoneModel.hpp"

#include <sys/utsname.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace {

// Indexed by the Model's underlying value: entry i is the text of the Model whose value is i. The
// order must therefore follow the enum's, and the last entry "?unrecognized?" belongs to
// Model::unrecognized. Texts are compared exactly, so "iPad Air " only matches with its trailing
// space.
constexpr std::array<std::string_view, 75> kRawValues{
    "simulator/sandbox",  // simulator
    "iPod 1",  // iPod1
    "iPod 2",  // iPod2
    "iPod 3",  // iPod3
    "iPod 4",  // iPod4
    "iPod 5",  // iPod5
    "iPod 6",  // iPod6
    "iPod 7",  // iPod7
    "iPad 2",  // iPad2
    "iPad 3",  // iPad3
    "iPad 4",  // iPad4
    "iPad Air ",  // iPadAir
    "iPad Air 2",  // iPadAir2
    "iPad Air 3",  // iPadAir3
    "iPad Air 4",  // iPadAir4
    "iPad 5",  // iPad5
    "iPad 6",  // iPad6
    "iPad 7",  // iPad7
    "iPad 8",  // iPad8
    "iPad Mini",  // iPadMini
    "iPad Mini 2",  // iPadMini2
    "iPad Mini 3",  // iPadMini3
    "iPad Mini 4",  // iPadMini4
    "iPad Mini 5",  // iPadMini5
    "iPad Pro 9.7\"",  // iPadPro9_7
    "iPad Pro 10.5\"",  // iPadPro10_5
    "iPad Pro 11\"",  // iPadPro11
    "iPad Pro 11\" 2nd gen",  // iPadPro2_11
    "iPad Pro 11\" 3nd gen",  // iPadPro3_11
    "iPad Pro 12.9\"",  // iPadPro12_9
    "iPad Pro 2 12.9\"",  // iPadPro2_12_9
    "iPad Pro 3 12.9\"",  // iPadPro3_12_9
    "iPad Pro 4 12.9\"",  // iPadPro4_12_9
    "iPad Pro 5 12.9\"",  // iPadPro5_12_9
    "iPhone 4",  // iPhone4
    "iPhone 4S",  // iPhone4S
    "iPhone 5",  // iPhone5
    "iPhone 5S",  // iPhone5S
    "iPhone 5C",  // iPhone5C
    "iPhone 6",  // iPhone6
    "iPhone 6 Plus",  // iPhone6Plus
    "iPhone 6S",  // iPhone6S
    "iPhone 6S Plus",  // iPhone6SPlus
    "iPhone SE",  // iPhoneSE
    "iPhone 7",  // iPhone7
    "iPhone 7 Plus",  // iPhone7Plus
    "iPhone 8",  // iPhone8
    "iPhone 8 Plus",  // iPhone8Plus
    "iPhone X",  // iPhoneX
    "iPhone XS",  // iPhoneXS
    "iPhone XS Max",  // iPhoneXSMax
    "iPhone XR",  // iPhoneXR
    "iPhone 11",  // iPhone11
    "iPhone 11 Pro",  // iPhone11Pro
    "iPhone 11 Pro Max",  // iPhone11ProMax
    "iPhone SE 2nd gen",  // iPhoneSE2
    "iPhone 12 Mini",  // iPhone12Mini
    "iPhone 12",  // iPhone12
    "iPhone 12 Pro",  // iPhone12Pro
    "iPhone 12 Pro Max",  // iPhone12ProMax
    "Apple Watch 1gen",  // AppleWatch1
    "Apple Watch Series 1",  // AppleWatchS1
    "Apple Watch Series 2",  // AppleWatchS2
    "Apple Watch Series 3",  // AppleWatchS3
    "Apple Watch Series 4",  // AppleWatchS4
    "Apple Watch Series 5",  // AppleWatchS5
    "Apple Watch Special Edition",  // AppleWatchSE
    "Apple Watch Series 6",  // AppleWatchS6
    "Apple TV 1gen",  // AppleTV1
    "Apple TV 2gen",  // AppleTV2
    "Apple TV 3gen",  // AppleTV3
    "Apple TV 4gen",  // AppleTV4
    "Apple TV 4K",  // AppleTV_4K
    "Apple TV 4K 2gen",  // AppleTV2_4K
    "?unrecognized?",  // unrecognized
};

// Identifiers are matched as whole strings, and their numbers do not follow the Model names. For
// example, "iPad3,3" is Model::iPad3 but "iPad3,4" is Model::iPad4, and "iPod7,1" is Model::iPod6.
// Several identifiers may share one model; "i386" and "x86_64" both give Model::simulator.
constexpr std::array<std::pair<std::string_view, Model>, 147> kIdentifiers{{
    {"i386", Model::simulator},
    {"x86_64", Model::simulator},
    {"iPod1,1", Model::iPod1},
    {"iPod2,1", Model::iPod2},
    {"iPod3,1", Model::iPod3},
    {"iPod4,1", Model::iPod4},
    {"iPod5,1", Model::iPod5},
    {"iPod7,1", Model::iPod6},
    {"iPod9,1", Model::iPod7},
    {"iPad2,1", Model::iPad2},
    {"iPad2,2", Model::iPad2},
    {"iPad2,3", Model::iPad2},
    {"iPad2,4", Model::iPad2},
    {"iPad3,1", Model::iPad3},
    {"iPad3,2", Model::iPad3},
    {"iPad3,3", Model::iPad3},
    {"iPad3,4", Model::iPad4},
    {"iPad3,5", Model::iPad4},
    {"iPad3,6", Model::iPad4},
    {"iPad4,1", Model::iPadAir},
    {"iPad4,2", Model::iPadAir},
    {"iPad4,3", Model::iPadAir},
    {"iPad5,3", Model::iPadAir2},
    {"iPad5,4", Model::iPadAir2},
    {"iPad11,3", Model::iPadAir3},
    {"iPad11,4", Model::iPadAir3},
    {"iPad13,1", Model::iPadAir4},
    {"iPad13,2", Model::iPadAir4},
    {"iPad6,11", Model::iPad5},
    {"iPad6,12", Model::iPad5},
    {"iPad7,5", Model::iPad6},
    {"iPad7,6", Model::iPad6},
    {"iPad7,11", Model::iPad7},
    {"iPad7,12", Model::iPad7},
    {"iPad11,6", Model::iPad8},
    {"iPad11,7", Model::iPad8},
    {"iPad2,5", Model::iPadMini},
    {"iPad2,6", Model::iPadMini},
    {"iPad2,7", Model::iPadMini},
    {"iPad4,4", Model::iPadMini2},
    {"iPad4,5", Model::iPadMini2},
    {"iPad4,6", Model::iPadMini2},
    {"iPad4,7", Model::iPadMini3},
    {"iPad4,8", Model::iPadMini3},
    {"iPad4,9", Model::iPadMini3},
    {"iPad5,1", Model::iPadMini4},
    {"iPad5,2", Model::iPadMini4},
    {"iPad11,1", Model::iPadMini5},
    {"iPad11,2", Model::iPadMini5},
    {"iPad6,3", Model::iPadPro9_7},
    {"iPad6,4", Model::iPadPro9_7},
    {"iPad7,3", Model::iPadPro10_5},
    {"iPad7,4", Model::iPadPro10_5},
    {"iPad8,1", Model::iPadPro11},
    {"iPad8,2", Model::iPadPro11},
    {"iPad8,3", Model::iPadPro11},
    {"iPad8,4", Model::iPadPro11},
    {"iPad8,9", Model::iPadPro2_11},
    {"iPad8,10", Model::iPadPro2_11},
    {"iPad13,4", Model::iPadPro3_11},
    {"iPad13,5", Model::iPadPro3_11},
    {"iPad13,6", Model::iPadPro3_11},
    {"iPad13,7", Model::iPadPro3_11},
    {"iPad6,7", Model::iPadPro12_9},
    {"iPad6,8", Model::iPadPro12_9},
    {"iPad7,1", Model::iPadPro2_12_9},
    {"iPad7,2", Model::iPadPro2_12_9},
    {"iPad8,5", Model::iPadPro3_12_9},
    {"iPad8,6", Model::iPadPro3_12_9},
    {"iPad8,7", Model::iPadPro3_12_9},
    {"iPad8,8", Model::iPadPro3_12_9},
    {"iPad8,11", Model::iPadPro4_12_9},
    {"iPad8,12", Model::iPadPro4_12_9},
    {"iPad13,8", Model::iPadPro5_12_9},
    {"iPad13,9", Model::iPadPro5_12_9},
    {"iPad13,10", Model::iPadPro5_12_9},
    {"iPad13,11", Model::iPadPro5_12_9},
    {"iPhone3,1", Model::iPhone4},
    {"iPhone3,2", Model::iPhone4},
    {"iPhone3,3", Model::iPhone4},
    {"iPhone4,1", Model::iPhone4S},
    {"iPhone5,1", Model::iPhone5},
    {"iPhone5,2", Model::iPhone5},
    {"iPhone6,1", Model::iPhone5S},
    {"iPhone6,2", Model::iPhone5S},
    {"iPhone5,3", Model::iPhone5C},
    {"iPhone5,4", Model::iPhone5C},
    {"iPhone7,2", Model::iPhone6},
    {"iPhone7,1", Model::iPhone6Plus},
    {"iPhone8,1", Model::iPhone6S},
    {"iPhone8,2", Model::iPhone6SPlus},
    {"iPhone8,4", Model::iPhoneSE},
    {"iPhone9,1", Model::iPhone7},
    {"iPhone9,3", Model::iPhone7},
    {"iPhone9,2", Model::iPhone7Plus},
    {"iPhone9,4", Model::iPhone7Plus},
    {"iPhone10,1", Model::iPhone8},
    {"iPhone10,4", Model::iPhone8},
    {"iPhone10,2", Model::iPhone8Plus},
    {"iPhone10,5", Model::iPhone8Plus},
    {"iPhone10,3", Model::iPhoneX},
    {"iPhone10,6", Model::iPhoneX},
    {"iPhone11,2", Model::iPhoneXS},
    {"iPhone11,4", Model::iPhoneXSMax},
    {"iPhone11,6", Model::iPhoneXSMax},
    {"iPhone11,8", Model::iPhoneXR},
    {"iPhone12,1", Model::iPhone11},
    {"iPhone12,3", Model::iPhone11Pro},
    {"iPhone12,5", Model::iPhone11ProMax},
    {"iPhone12,8", Model::iPhoneSE2},
    {"iPhone13,1", Model::iPhone12Mini},
    {"iPhone13,2", Model::iPhone12},
    {"iPhone13,3", Model::iPhone12Pro},
    {"iPhone13,4", Model::iPhone12ProMax},
    {"Watch1,1", Model::AppleWatch1},
    {"Watch1,2", Model::AppleWatch1},
    {"Watch2,6", Model::AppleWatchS1},
    {"Watch2,7", Model::AppleWatchS1},
    {"Watch2,3", Model::AppleWatchS2},
    {"Watch2,4", Model::AppleWatchS2},
    {"Watch3,1", Model::AppleWatchS3},
    {"Watch3,2", Model::AppleWatchS3},
    {"Watch3,3", Model::AppleWatchS3},
    {"Watch3,4", Model::AppleWatchS3},
    {"Watch4,1", Model::AppleWatchS4},
    {"Watch4,2", Model::AppleWatchS4},
    {"Watch4,3", Model::AppleWatchS4},
    {"Watch4,4", Model::AppleWatchS4},
    {"Watch5,1", Model::AppleWatchS5},
    {"Watch5,2", Model::AppleWatchS5},
    {"Watch5,3", Model::AppleWatchS5},
    {"Watch5,4", Model::AppleWatchS5},
    {"Watch5,9", Model::AppleWatchSE},
    {"Watch5,10", Model::AppleWatchSE},
    {"Watch5,11", Model::AppleWatchSE},
    {"Watch5,12", Model::AppleWatchSE},
    {"Watch6,1", Model::AppleWatchS6},
    {"Watch6,2", Model::AppleWatchS6},
    {"Watch6,3", Model::AppleWatchS6},
    {"Watch6,4", Model::AppleWatchS6},
    {"AppleTV1,1", Model::AppleTV1},
    {"AppleTV2,1", Model::AppleTV2},
    {"AppleTV3,1", Model::AppleTV3},
    {"AppleTV3,2", Model::AppleTV3},
    {"AppleTV5,3", Model::AppleTV4},
    {"AppleTV6,2", Model::AppleTV_4K},
    {"AppleTV11,1", Model::AppleTV2_4K},
}};

}  // namespace

// An underlying value past the table's end gives an empty view instead of reading out of range.
std::string_view rawValue(Model model) {
  auto index = static_cast<size_t>(model);
  return index < kRawValues.size() ? kRawValues[index] : std::string_view{};
}

// The inverse of rawValue, by exact comparison. The first matching position wins, and unknown text
// gives nullopt.
std::optional<Model> modelFromRawValue(std::string_view raw) {
  for (size_t i = 0; i < kRawValues.size(); ++i)
    if (kRawValues[i] == raw) return static_cast<Model>(i);
  return std::nullopt;
}

// A linear scan in table order, so the first pair with the identifier decides. An unknown
// identifier gives nullopt.
std::optional<Model> modelForIdentifier(std::string_view identifier) {
  for (const auto& [id, model] : kIdentifiers)
    if (id == identifier) return model;
  return std::nullopt;
}

// An identifier missing from the table becomes Model::unrecognized instead of nullopt.
Model UIDevice::modelType(std::string_view machine) {
  auto found = modelForIdentifier(machine);
  if (!found) return Model::unrecognized;
  // Only a simulator identifier consults the environment, so a real device's identifier is never
  // overridden.
  if (*found == Model::simulator) {
    // With the variable unset, or naming an unknown identifier, the result stays Model::simulator.
    // For example, "x86_64" with the variable set to "iPod7,1" gives Model::iPod6.
    if (const char* simulated = std::getenv("SIMULATOR_MODEL_IDENTIFIER")) {
      if (auto model = modelForIdentifier(simulated)) return *model;
    }
  }
  return *found;
}

// Reads the machine field of uname for this device.
Model UIDevice::modelType() {
  struct utsname name {};
  // A failing uname gives Model::unrecognized. Otherwise the NUL-terminated machine field becomes
  // the identifier passed to the lookup above.
  if (uname(&name) != 0) return Model::unrecognized;
  return modelType(name.machine);
}
