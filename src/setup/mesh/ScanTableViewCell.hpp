#pragma once
// A row of the association wizard's list: the device's short name and a
// round check-box. Reuse identifier "ScanTableViewCell". Main thread only.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

class ScanTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ScanTableViewCell";
  ScanTableViewCell();
  const char* kind() const override { return "ScanTableViewCell"; }

  std::weak_ptr<platform::ui::Label> nameLabel;
  std::weak_ptr<platform::ui::Button> selectionButton;
  std::weak_ptr<platform::ui::View> customView;

  // The check-box of the ticked row, or of any other row.
  void showSelected(bool selected);
};
