#pragma once
// One row of the add-device kind list: the kind's title on a card that is
// white with black text when the row is the chosen one, else grey text on the
// grouped background. The add-device screen fills it on each dequeue. Main
// thread.
#include <memory>
#include <string>

#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

class AddDeviceTVCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AddDeviceTVCell";
  AddDeviceTVCell();
  const char* kind() const override { return "AddDeviceTVCell"; }

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::View> customView;

  void configure(const std::string& title, bool selected);

 private:
  std::shared_ptr<platform::ui::Label> title_;
  std::shared_ptr<platform::ui::View> card_;
};
