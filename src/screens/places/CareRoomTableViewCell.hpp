#pragma once
// The rows of the Care pages: a Care room (icon, name, how many of its loads
// are on, menu button) and the empty-state row. Main thread.
#include <memory>

#include "app/model/Place.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

class CareRoomTableViewCell;

class MenuButtonPressedDelegate {
 public:
  virtual ~MenuButtonPressedDelegate() = default;
  virtual void menuButtonPressed(CareRoomTableViewCell& cell) = 0;
};

class CareRoomTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CareRoomTableViewCell";
  CareRoomTableViewCell();
  const char* kind() const override { return "CareRoomTableViewCell"; }

  std::shared_ptr<platform::ui::View> cellView;
  std::shared_ptr<platform::ui::Label> roomNameLabel;
  std::shared_ptr<platform::ui::ImageView> roomPic;
  std::shared_ptr<platform::ui::View> roomStatusView;
  std::shared_ptr<platform::ui::Label> statusLabel;
  std::shared_ptr<platform::ui::Button> configButton;
  std::weak_ptr<MenuButtonPressedDelegate> menuButtonDelegate;

  void awakeFromNib() override;
  // Fills the row; `loadsOn` is the room's count of loads that are on.
  void configure(const Room& room, int64_t loadsOn);

  // "1 Devices On, 2 Devices Off", "3 Devices On" or "3 Devices Off".
  static std::string statusText(int64_t loadsOn, int64_t loads);
};

class CarePlaceholderTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CarePlaceholderTableViewCell";
  CarePlaceholderTableViewCell();
  const char* kind() const override { return "CarePlaceholderTableViewCell"; }

  std::shared_ptr<platform::ui::ImageView> placeHolderImageView;
  std::shared_ptr<platform::ui::Label> placeHolderLabel;
  std::shared_ptr<platform::ui::Button> addButton;
};
