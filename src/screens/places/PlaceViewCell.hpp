#pragma once
// The tile of one room on a floor page: icon, name capitalised word by word,
// "n Active / m Devices" with a green dot while a load is on, and the room
// menu button. A reused tile keeps the texts and images a call does not
// overwrite; which of the menu, the dot and the status line show, every call
// sets. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"

class PlaceViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "placeViewCell";
  static constexpr const char* kActiveDot = "#00D04B";

  PlaceViewCell();
  const char* kind() const override { return "PlaceViewCell"; }

  std::shared_ptr<platform::ui::ImageView> imageView;
  std::weak_ptr<platform::ui::View> statusView;
  std::shared_ptr<platform::ui::Label> textLabel;
  std::shared_ptr<platform::ui::Label> statusLabel;
  std::shared_ptr<platform::ui::Button> menuButton;
  std::shared_ptr<platform::ui::LayoutConstraint> statusWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> statusLblLeadingCnstrnt;
  std::optional<std::string> roomUid;

  void awakeFromNib() override;
  void configure(const std::string& iconBaseName, const std::string& roomName, int64_t loadsOn, int64_t loads);
  void setRoomName(const std::string& imageName, const std::string& roomName);

  // Splits at whitespace and upper-cases each word's first letter, keeping
  // the rest and the empty words between blanks in a row.
  static std::string tileName(const std::string& name);

 private:
  std::shared_ptr<platform::ui::View> statusDot_;
};
