/*
 * Builds the add-device kind row: a card holding a title, owned through private shared pointers
 * and mirrored in public weak ones. configure recolours the text and the card by selection.
 */
#include "screens/home/AddDeviceTVCell.hpp"

using namespace platform::ui;

AddDeviceTVCell::AddDeviceTVCell()
    : TableViewCell(CellStyle::Default, kReuseIdentifier),
      title_(std::make_shared<Label>()),
      card_(std::make_shared<View>()) {
  card_->addSubview(title_);
  contentView()->addSubview(card_);
  titleLabel = title_;
  customView = card_;
  // The row starts with the unselected background until configure runs.
  card_->backgroundColor = Color::systemGroupedBackground();
}

void AddDeviceTVCell::configure(const std::string& title, bool selected) {
  title_->setText(title);
  title_->textColor = selected ? Color::black() : Color::gray();
  card_->backgroundColor = selected ? Color::whiteColor() : Color::systemGroupedBackground();
}
