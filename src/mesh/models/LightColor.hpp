#pragma once
// The colour object the light model takes and delivers: red, green, blue and
// alpha between 0 and 1, alpha carrying the light's level. Components are
// doubles, as the platform's colour keeps them; from bytes each is made as
// byte / 255 in single precision, and read back as component x 255
// truncated, which gives back every byte 0 to 255.
#include <cmath>
#include <cstdint>

struct LightColor {
  double red = 0, green = 0, blue = 0, alpha = 0;

  static LightColor fromBytes(long long red, long long green, long long blue, long long level) {
    return {component(red), component(green), component(blue), component(level)};
  }
  // A component as the cloud bearer and the delegates take it: x 255, truncated.
  static long long truncated(double component) { return static_cast<long long>(component * 255.0); }
  // A component as the Bluetooth bearer sends it: x 255 in single precision,
  // rounded half away from zero, low 8 bits.
  static uint8_t rounded(double component) {
    return static_cast<uint8_t>(std::lround(static_cast<float>(component * 255.0)));
  }

 private:
  static double component(long long byte) { return static_cast<float>(byte) / 255.0f; }
};
