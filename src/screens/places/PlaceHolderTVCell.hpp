#pragma once
// The plain empty row of a list (the gateway association list uses it): a
// clear row with nothing in it. Class and nib "PlaceHolderTVCell". Main thread.
#include "platform/ui/TableViewCell.hpp"

class PlaceHolderTVCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PlaceHolderTVCell";
  PlaceHolderTVCell();
  const char* kind() const override { return "PlaceHolderTVCell"; }

  // The row and its content view get a clear background.
  void awakeFromNib() override;
};
