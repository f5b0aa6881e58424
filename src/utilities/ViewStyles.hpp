#pragma once
// The application's one look for buttons, cards and grid tiles, and the shake of a field
// whose input was refused. Main thread only.
#include "platform/ui/Button.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/View.hpp"

// RGB (78, 97, 128): the shadow of buttons and cards.
platform::ui::Color shadowBlue();

// Shadow blue at opacity 0.4, radius 6 (the offset stays as it is); the title
// in the 18-point medium system font.
void applyShadowStyle(platform::ui::Button& button);

// No clipping, corner radius 6, white background, shadow blue at opacity 0.2,
// radius 6.
void applyCardShadow(platform::ui::View& view);

// The tiles of the place, room and device grids: no clipping, corner radius
// 8, white background, black shadow at opacity 0.2, radius 5, offset (1, 1).
void applyTileStyle(platform::ui::View& tile);

// Under the layer key "shakeIt", a 1.6-second group holding one linear
// key-frame animation of "transform.translation.x" through -10, 10, -10, 10,
// -6, 6, -4, 4, 0 points. Shaking again replaces a shake still running.
void shake(platform::ui::View& view);
