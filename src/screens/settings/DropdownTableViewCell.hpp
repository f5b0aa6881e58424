#pragma once
// One option of a drop-down list: its title and a check mark that is filled
// for the chosen option. Main thread only.
#include <memory>
#include <optional>

#include "app/model/NewDeviceItem.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"

class DropdownTableViewCell : public platform::ui::TableViewCell {
 public:
  const char* kind() const override { return "DropdownTableViewCell"; }
  DropdownTableViewCell();

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::ImageView> checkMarkImageView;

  void configure(const std::optional<DropdownItem>& item);
};
