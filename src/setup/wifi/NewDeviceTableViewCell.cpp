/*
 * Builds the form's row cell in code, registered under its nib name so it can be made from that
 * name. configure() then fills it from a row item and hands its field to the screen's text
 * delegate.
 */
#include "setup/wifi/NewDeviceTableViewCell.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/Nib.hpp"

using namespace platform::ui;

static const NibRegistration kNewDeviceTableViewCellNib("NewDeviceTableViewCell",
                                                        [] { return std::make_shared<NewDeviceTableViewCell>(); });

NewDeviceTableViewCell::NewDeviceTableViewCell() : TableViewCell(CellStyle::Default, kReuseIdentifier) {
  auto title = std::make_shared<Label>();
  auto field = std::make_shared<TextField>();
  auto mark = std::make_shared<ImageView>(Image::named("dropdown_icon"));
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{title, field, mark})
    contentView()->addSubview(v);
  titleLabel = title;
  titleTextField = field;
  rightImageView = mark;
  selectionStyle = CellSelectionStyle::None;
}

void NewDeviceTableViewCell::configure(const std::optional<NewDeviceItem>& item,
                                       std::weak_ptr<TextFieldDelegate> delegate) {
  // An absent item counts as not text: the title, placeholder and text are blanked, the field is
  // disabled and the drop-down mark is shown.
  const bool isText = item && item->type == InputTypeEnum::text;
  if (auto label = titleLabel.lock()) label->setText(item ? std::optional<std::string>(item->title) : std::nullopt);
  if (auto field = titleTextField.lock()) {
    field->placeholder = item ? item->placeholder : std::nullopt;
    field->setText(item ? item->value.value_or("") : "");
    // The delegate is set on every configure, since a reused cell may still hold the delegate of
    // the row it showed before.
    field->setDelegate(std::move(delegate));
    field->setEnabled(isText);
  }
  if (auto mark = rightImageView.lock()) mark->setHidden(isText);
}
