#pragma once
// The row cell of a device form: the row's title, a text field holding its
// value (editable only for a text row) and the drop-down mark at the right
// edge (hidden for a text row). The form's screen sets the field's tag to the
// row index before configure(). Reuse identifier and nib
// "NewDeviceTableViewCell". Main thread only.
#include <memory>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TextField.hpp"
#include "app/model/NewDeviceItem.hpp"

class NewDeviceTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "NewDeviceTableViewCell";
  NewDeviceTableViewCell();
  const char* kind() const override { return "NewDeviceTableViewCell"; }

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::TextField> titleTextField;
  std::weak_ptr<platform::ui::ImageView> rightImageView;

  void configure(const std::optional<NewDeviceItem>& item, std::weak_ptr<platform::ui::TextFieldDelegate> delegate);
};
