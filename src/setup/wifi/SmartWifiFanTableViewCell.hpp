#pragma once
// The row of one Wi-Fi fan as the storyboard lays it out: name, MAC address,
// the on/off and five speed buttons, rename, delete and menu buttons, and the
// connection and configuration status. Loaded from the nib of its name, it
// draws its card; it has no behaviour of its own. Main thread.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

class SmartWifiFanTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "SmartWifiFanTableViewCell";
  SmartWifiFanTableViewCell();
  const char* kind() const override { return "SmartWifiFanTableViewCell"; }

  std::shared_ptr<platform::ui::Label> deviceNameLabel, macAddressLable, configStatusLabel, connectedStatusLable;
  std::shared_ptr<platform::ui::Button> switchActionButton, oneSpeedBtn, twoSpeedBtn, threeSpeedBtn, fourSpeedBtn,
      fiveSpeedBtn, renameButton, deleteButton, menuButton;
  std::shared_ptr<platform::ui::View> seperatorView, statusView, connectedStatusView, customeView;

  // `customeView` takes the application's card style.
  void awakeFromNib() override;
};
