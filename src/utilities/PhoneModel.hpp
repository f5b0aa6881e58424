#pragma once
// Phone model names: the display name of the running device, looked up by its
// hardware identifier (the machine field of uname). A machine the table does
// not know gives `unrecognized` ("?unrecognized?"); a PC's "x86_64" is the
// `simulator` ("simulator/sandbox") unless SIMULATOR_MODEL_IDENTIFIER names a
// known device. So on Linux the device records say plainly that no phone set
// them up.
#include <optional>
#include <string_view>

enum class Model {
  simulator,
  iPod1,
  iPod2,
  iPod3,
  iPod4,
  iPod5,
  iPod6,
  iPod7,
  iPad2,
  iPad3,
  iPad4,
  iPadAir,
  iPadAir2,
  iPadAir3,
  iPadAir4,
  iPad5,
  iPad6,
  iPad7,
  iPad8,
  iPadMini,
  iPadMini2,
  iPadMini3,
  iPadMini4,
  iPadMini5,
  iPadPro9_7,
  iPadPro10_5,
  iPadPro11,
  iPadPro2_11,
  iPadPro3_11,
  iPadPro12_9,
  iPadPro2_12_9,
  iPadPro3_12_9,
  iPadPro4_12_9,
  iPadPro5_12_9,
  iPhone4,
  iPhone4S,
  iPhone5,
  iPhone5S,
  iPhone5C,
  iPhone6,
  iPhone6Plus,
  iPhone6S,
  iPhone6SPlus,
  iPhoneSE,
  iPhone7,
  iPhone7Plus,
  iPhone8,
  iPhone8Plus,
  iPhoneX,
  iPhoneXS,
  iPhoneXSMax,
  iPhoneXR,
  iPhone11,
  iPhone11Pro,
  iPhone11ProMax,
  iPhoneSE2,
  iPhone12Mini,
  iPhone12,
  iPhone12Pro,
  iPhone12ProMax,
  AppleWatch1,
  AppleWatchS1,
  AppleWatchS2,
  AppleWatchS3,
  AppleWatchS4,
  AppleWatchS5,
  AppleWatchSE,
  AppleWatchS6,
  AppleTV1,
  AppleTV2,
  AppleTV3,
  AppleTV4,
  AppleTV_4K,
  AppleTV2_4K,
  unrecognized,
};

// The display name of a case.
std::string_view rawValue(Model model);
// The case whose display name is exactly `raw`.
std::optional<Model> modelFromRawValue(std::string_view raw);
// The case of a hardware identifier, or nothing when the table lacks it.
std::optional<Model> modelForIdentifier(std::string_view identifier);

struct UIDevice {
  // The model of the running machine.
  static Model modelType();
  // The model for a given machine identifier (reads SIMULATOR_MODEL_IDENTIFIER
  // for the simulator's identifiers).
  static Model modelType(std::string_view machine);
};
