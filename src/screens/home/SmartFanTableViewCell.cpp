/*
 * Builds the fan row: a card holding the name label, eight titled buttons and a separator, placed
 * in the content view with a shadow. The cell owns the card through card_ and keeps only weak
 * pointers to the other views.
 */
#include "screens/home/SmartFanTableViewCell.hpp"

#include <string>

#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

SmartFanTableViewCell::SmartFanTableViewCell()
    : TableViewCell(CellStyle::Default, kReuseIdentifier), card_(std::make_shared<View>()) {
  auto name = std::make_shared<Label>();
  card_->addSubview(name);
  deviceNameLabel = name;
  // Makes a titled button, adds it to the card and returns the shared pointer, which the weak
  // fields below are assigned from.
  auto button = [this](const std::string& title) {
    auto b = std::make_shared<Button>();
    b->setTitle(title);
    card_->addSubview(b);
    return b;
  };
  switchActionButton = button("Power");
  oneSpeedBtn = button("1");
  twoSpeedBtn = button("2");
  threeSpeedBtn = button("3");
  fourSpeedBtn = button("4");
  fiveSpeedBtn = button("5");
  renameButton = button("Rename");
  deleteButton = button("Delete");
  auto separator = std::make_shared<View>();
  card_->addSubview(separator);
  seperatorView = separator;
  contentView()->addSubview(card_);
  customeView = card_;
  applyCardShadow(*card_);
}
