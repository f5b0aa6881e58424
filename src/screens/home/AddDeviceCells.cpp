/*
 * Builds the add-device list row and grid tile in code, keeping only weak pointers to their
 * subviews, which the content view's tree owns. Each configure locks those pointers before it
 * writes.
 */
#include "screens/home/AddDeviceCells.hpp"

#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"

using namespace platform::ui;

AddDeviceTVCell::AddDeviceTVCell() : TableViewCell(CellStyle::Default, kReuseIdentifier) {
  auto card = std::make_shared<View>();
  auto title = std::make_shared<Label>();
  card->addSubview(title);
  contentView()->addSubview(card);
  cardView = card;
  titleLabel = title;
}

void AddDeviceTVCell::configure(const std::string& title, bool selected) {
  auto label = titleLabel.lock();
  auto card = cardView.lock();
  // If either view has been released, the row is left as it was.
  if (!label || !card) return;
  label->setText(title);
  label->textColor = selected ? Color::black() : Color::systemGray();
  card->backgroundColor = selected ? Color::whiteColor() : Color::systemGroupedBackground();
}

AddDeviceCVCell::AddDeviceCVCell() {
  auto icon = std::make_shared<ImageView>();
  auto title = std::make_shared<Label>();
  contentView()->addSubview(icon);
  contentView()->addSubview(title);
  iconImageView = icon;
  titleLabel = title;
}

void AddDeviceCVCell::configure(const std::optional<std::string>& name, const std::optional<std::string>& icon) {
  // An empty optional name goes straight to the label, and a missing icon name looks up the empty
  // name.
  if (auto label = titleLabel.lock()) label->setText(name);
  if (auto image = iconImageView.lock()) image->image = Image::named(icon.value_or(""));
}
