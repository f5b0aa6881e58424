/*
 * Builds the add-device grid tile. The constructor owns the card, icon and title through private
 * shared pointers, mirrors them in the public weak pointers and styles the cell's layer. configure
 * only rewrites the text and the image.
 */
#include "screens/home/AddDeviceCVCell.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"

using namespace platform::ui;

AddDeviceCVCell::AddDeviceCVCell()
    : title_(std::make_shared<Label>()), card_(std::make_shared<View>()), icon_(std::make_shared<ImageView>()) {
  setReuseIdentifier(kReuseIdentifier);
  card_->addSubview(icon_);
  card_->addSubview(title_);
  contentView()->addSubview(card_);
  titleLabel = title_;
  customView = card_;
  iconImageView = icon_;
  // Left unmasked so the shadow can draw outside the rounded bounds.
  layer().masksToBounds = false;
  layer().cornerRadius = 8.0;
  backgroundColor = Color::whiteColor();
  layer().shadowColor = Color::black();
  layer().shadowOpacity = 0.1;
  layer().shadowRadius = 3.0;
  layer().shadowOffset = {0.5, 0.5};
}

void AddDeviceCVCell::configure(const std::optional<std::string>& title, const std::optional<std::string>& imageName) {
  title_->setText(title.value_or(""));
  icon_->image = Image::named(imageName.value_or(""));
}
