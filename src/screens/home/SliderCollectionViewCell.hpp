#pragma once
// One bar of the bar level slider. Its owner sets `selectedColor`, the bar's
// colour and the cell's size on each dequeue. Main thread.
#include <memory>
#include <string>

#include "platform/ui/CollectionView.hpp"

class SliderCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SliderCollectionViewCell";
  SliderCollectionViewCell();
  const char* kind() const override { return "SliderCollectionViewCell"; }

  std::weak_ptr<platform::ui::View> barView;
  std::string unSelectedColor = "#ececec";
  std::string selectedColor = "#4c84ff";

  // Shares the pan with the slider's own gestures.
  static bool shouldRecognizeSimultaneously() { return true; }
};
