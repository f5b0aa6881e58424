#pragma once
// The summary page's footer: the saving tip in an orange frame. Nib
// "UsageFooterTableViewCell". Main thread.
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

class UsageFooterTableViewCell : public platform::ui::TableViewCell {
 public:
  UsageFooterTableViewCell();
  const char* kind() const override { return "UsageFooterTableViewCell"; }

  std::shared_ptr<platform::ui::Label> headingLabel;
  std::shared_ptr<platform::ui::View> messageView;
  std::shared_ptr<platform::ui::Label> messageLabel;

  void awakeFromNib() override;
};
