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

  // The card's look; a moment later, once the nib's layout has settled, the
  // status band gets its rounded bottom corners (shapeStatusView).
  void awakeFromNib() override;
  // The content view sits 10 points inside the row on every side.
  void layoutSubviews() override;
  // A mask on the status band: its frame with the bottom corners rounded (6).
  void shapeStatusView();
  // Fills the row; `loadsOn` is the room's count of loads that are on.
  void configure(const Room& room, int64_t loadsOn);

  // "1 Devices On, 2 Devices Off", "3 Devices On" or "3 Devices Off".
  static std::string statusText(int64_t loadsOn, int64_t loads);

  // Delay between awakeFromNib and shapeStatusView, in seconds.
  static constexpr double kStatusShapeDelaySeconds = 0.3;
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
