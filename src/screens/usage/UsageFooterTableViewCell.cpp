/*
 * Builds the footer's views in code: a heading label, and a message label inside a bordered box.
 * awakeFromNib then styles them in orange. The cell is registered under its nib name so a table
 * can dequeue it.
 */
#include "screens/usage/UsageFooterTableViewCell.hpp"

#include "platform/ui/Nib.hpp"

using namespace platform::ui;

static const NibRegistration kUsageFooterNib("UsageFooterTableViewCell",
                                             [] { return std::make_shared<UsageFooterTableViewCell>(); });

UsageFooterTableViewCell::UsageFooterTableViewCell() {
  headingLabel = std::make_shared<Label>();
  messageView = std::make_shared<View>();
  messageLabel = std::make_shared<Label>();
  messageView->addSubview(messageLabel);
  contentView()->addSubview(headingLabel);
  contentView()->addSubview(messageView);
}

void UsageFooterTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The message box gets rounded 4-point corners and a 2-point orange border. Clipping keeps the
  // label inside the rounded corners.
  messageView->layer().cornerRadius = 4;
  messageView->layer().borderColor = Color::systemOrange();
  messageView->layer().borderWidth = 2;
  messageView->setClipsToBounds(true);
  headingLabel->textColor = Color::systemOrange();
}
