/*
 * Builds the drop-down option cell and fills it from a DropdownItem: the title becomes the label's
 * text, and the item's selected flag picks one of two check-mark images.
 */
#include "screens/settings/DropdownTableViewCell.hpp"

#include "platform/ui/Image.hpp"

using namespace platform::ui;

DropdownTableViewCell::DropdownTableViewCell()
    : titleLabel(std::make_shared<Label>()), checkMarkImageView(std::make_shared<ImageView>()) {
  contentView()->addSubview(titleLabel);
  contentView()->addSubview(checkMarkImageView);
}

void DropdownTableViewCell::configure(const std::optional<DropdownItem>& item) {
  // With no item the title is cleared and the unselected mark is shown, so a reused cell carries
  // no stale choice.
  titleLabel->setText(item ? std::optional<std::string>(item->title) : std::nullopt);
  checkMarkImageView->image =
      Image::named(item && item->selected ? "check_mark_selected" : "check_mark_not_selected");
}
