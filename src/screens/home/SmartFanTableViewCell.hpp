#pragma once
// The row of a mesh fan as laid out: its name, the switch, the five speed
// buttons (speeds 1 to 5), rename and delete, on a card. It carries no
// behaviour of its own: the table that shows it fills the name and wires the
// buttons. Main thread.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

class SmartFanTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SmartFanTableViewCell";
  SmartFanTableViewCell();
  const char* kind() const override { return "SmartFanTableViewCell"; }

  std::weak_ptr<platform::ui::Label> deviceNameLabel;
  std::weak_ptr<platform::ui::Button> switchActionButton;
  std::weak_ptr<platform::ui::Button> oneSpeedBtn, twoSpeedBtn, threeSpeedBtn, fourSpeedBtn, fiveSpeedBtn;
  std::weak_ptr<platform::ui::Button> renameButton, deleteButton;
  std::weak_ptr<platform::ui::View> seperatorView;
  std::weak_ptr<platform::ui::View> customeView;

 private:
  std::shared_ptr<platform::ui::View> card_;
};

