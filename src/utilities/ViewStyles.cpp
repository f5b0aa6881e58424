/*
 * Layer and view properties are set directly to give buttons, cards and tiles their shadows and
 * shapes, and a shake is added as a layer animation. Each function overwrites only the properties
 * it names, so anything else stays as set before, such as a button's shadow offset.
 */
#include "utilities/ViewStyles.hpp"

#include <memory>

#include "platform/ui/Animation.hpp"
#include "platform/ui/Label.hpp"

using namespace platform::ui;

Color shadowBlue() { return Color::rgb255(78, 97, 128); }

void applyShadowStyle(Button& button) {
  Layer& layer = button.layer();
  layer.shadowColor = shadowBlue();
  layer.shadowOpacity = 0.4;
  layer.shadowRadius = 6;
  if (const auto& title = button.titleLabel()) title->font = Font::systemFont(18, FontWeight::Medium);
}

void applyCardShadow(View& view) {
  Layer& layer = view.layer();
  layer.masksToBounds = false;
  layer.cornerRadius = 6;
  view.backgroundColor = Color::whiteColor();
  layer.shadowColor = shadowBlue();
  layer.shadowOpacity = 0.2;
  layer.shadowRadius = 6;
}

void applyTileStyle(View& tile) {
  Layer& layer = tile.layer();
  layer.masksToBounds = false;
  layer.cornerRadius = 8;
  tile.backgroundColor = Color::whiteColor();
  layer.shadowColor = Color::black();
  layer.shadowOpacity = 0.2;
  layer.shadowRadius = 5;
  layer.shadowOffset = {1, 1};
}

void shake(View& view) {
  auto translation = std::make_shared<KeyframeAnimation>("transform.translation.x");
  translation->timingFunction = TimingFunction::Linear;
  // The values shrink from 10 through 6 to 4 points and end at 0, so the view settles back at its
  // original place.
  for (double x : {-10.0, 10.0, -10.0, 10.0, -6.0, 6.0, -4.0, 4.0, 0.0}) translation->values.emplace_back(x);
  AnimationGroup group;
  group.duration = 1.6;
  group.animations = {translation};
  view.layer().add(group, "shakeIt");
}
