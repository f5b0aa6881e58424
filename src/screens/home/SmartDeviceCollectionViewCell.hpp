#pragma once
// The tile of a smart device as laid out; the collection that shows it fills
// it. Main thread.
#include "platform/ui/CollectionView.hpp"

class SmartDeviceCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SmartDeviceCollectionViewCell";
  SmartDeviceCollectionViewCell() { setReuseIdentifier(kReuseIdentifier); }
  const char* kind() const override { return "SmartDeviceCollectionViewCell"; }
};
