/*
 * Builds the two rows of the new device entry in code. The hint row shows a DecpStruct's text and
 * icon; the re-configuration row shows an ApModeProgress's image, title and description. Each
 * configure() writes every view, so a reused cell carries nothing over.
 */
#include "setup/wifi/NewWifiDeviceCells.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/Nib.hpp"

using namespace platform::ui;

static const NibRegistration kEditApModeNib("EditApModeTableViewCell",
                                            [] { return std::make_shared<EditApModeTableViewCell>(); });

AddNewWifiDeviceTVCell::AddNewWifiDeviceTVCell() : TableViewCell(CellStyle::Default, kReuseIdentifier) {
  auto icon = std::make_shared<ImageView>();
  auto label = std::make_shared<Label>();
  contentView()->addSubview(icon);
  contentView()->addSubview(label);
  iconImageView = icon;
  decpLabel = label;
  selectionStyle = CellSelectionStyle::None;
}

void AddNewWifiDeviceTVCell::configure(const DecpStruct& hint) {
  if (auto label = decpLabel.lock()) label->setText(hint.name);
  // A hint without an icon still assigns the image, looked up with an empty name, so the previous
  // hint's icon is replaced rather than kept.
  if (auto icon = iconImageView.lock()) icon->image = Image::named(hint.icon.value_or(""));
}

EditApModeTableViewCell::EditApModeTableViewCell() : TableViewCell(CellStyle::Default, kReuseIdentifier) {
  auto image = std::make_shared<ImageView>();
  auto title = std::make_shared<Label>();
  auto description = std::make_shared<Label>();
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{image, title, description})
    contentView()->addSubview(v);
  statusImageView = image;
  titleLabel = title;
  descriptionLabel = description;
  selectionStyle = CellSelectionStyle::None;
}

void EditApModeTableViewCell::configure(const std::optional<ApModeProgress>& item) {
  // An absent item blanks the image and both labels, so a reused cell shows nothing of the device
  // it showed before.
  if (auto image = statusImageView.lock()) image->image = Image::named(item ? item->statusImage.value_or("") : "");
  if (auto label = titleLabel.lock()) label->setText(item ? item->title : std::nullopt);
  if (auto label = descriptionLabel.lock()) label->setText(item ? item->description : std::nullopt);
}
