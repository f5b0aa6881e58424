#pragma once
// The application's colour and styling rules.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Color.hpp"

namespace platform::ui {
class AlertController;
class GradientLayer;
}  // namespace platform::ui

// A colour from "#rrggbb": trims white space and line breaks at both ends,
// upper-cases, removes one leading "#". Anything but six characters left
// gives the system grey. Otherwise the leading hexadecimal digits are read
// (reading stops at the first other character; none read gives 0) as
// 0xRRGGBB, fully opaque.
platform::ui::Color colorFromHex(std::string_view hex);

// "#rrggbb" in lower case, each of red, green and blue multiplied by 255 and
// truncated toward zero (0.5 gives 7f).
std::string hexString(const platform::ui::Color& color);

// A left-to-right gradient, the main screen's width and 64 points high, from
// RGB (120, 173, 255) to RGB (26, 56, 209), for action buttons and headers.
std::shared_ptr<platform::ui::GradientLayer> navigationBarGradient();

// Restyles an alert before it is shown: a message that is there and not empty
// becomes attributed text in the 14-point system font and "#4a4a4a"; then,
// when the alert's view has a first subview whose first subview has a first
// subview, that innermost view turns white.
void applyStyle(platform::ui::AlertController& alert);
