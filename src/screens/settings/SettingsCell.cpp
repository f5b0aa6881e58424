/*
 * Draws the action card rows: a card inset in the row, holding an icon, two labels and a button
 * along its foot, with a shadow and a horizontal gradient behind the button. SettingsCell and
 * SettingsTVCell both build on SettingsActionCardCell. They differ in how wide the gradient is and
 * in SettingsCell's width constraint and rounded button foot.
 */
#include "screens/settings/SettingsCell.hpp"

#include "platform/ui/BezierPath.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Nib.hpp"
#include "platform/ui/Screen.hpp"
#include "screens/settings/RoundCorners.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

static const NibRegistration kSettingsCellNib(SettingsCell::kNibName, [] { return std::make_shared<SettingsCell>(); });
static const NibRegistration kSettingsTVCellNib(SettingsTVCell::kNibName,
                                                [] { return std::make_shared<SettingsTVCell>(); });

SettingsActionCardCell::SettingsActionCardCell()
    : cellView(std::make_shared<View>()),
      iconImage(std::make_shared<ImageView>()),
      descriptionLabel(std::make_shared<Label>()),
      dateTimeLabel(std::make_shared<Label>()),
      buttonTitle(std::make_shared<Button>()) {
  for (const std::shared_ptr<View>& v :
       std::initializer_list<std::shared_ptr<View>>{iconImage, descriptionLabel, dateTimeLabel, buttonTitle})
    cellView->addSubview(v);
  contentView()->addSubview(cellView);
  // The nib's layout: a 150-point row, its card inset by 10, the button along
  // the card's foot.
  setFrame({0, 0, 375, 150});
  contentView()->setFrame(bounds());
  cellView->setFrame({10, 10, 355, 130});
  buttonTitle->setFrame({0, 90, 355, 40});
  buttonTitle->addTarget(this, [this](Control&) { buttonSelected(); }, TouchUpInside);
}

// The gradient is a sublayer of the button, as tall as the button and as wide as given, running
// from the first colour at the left to the second at the right.
void SettingsActionCardCell::styleCard(double gradientWidth) {
  applyCardShadow(*cellView);
  cellView->layer().shadowOffset = {2.0, 2.0};
  auto gradient = std::make_shared<GradientLayer>();
  gradient->colors = {Color::rgb255(120, 173, 255), Color::rgb255(26, 56, 209)};
  gradient->startPoint = {0, 0.5};
  gradient->endPoint = {1, 0.5};
  gradient->frame = Rect{0, 0, gradientWidth, buttonTitle->frame().height()};
  buttonTitle->layer().addSublayer(gradient);
}

SettingsCell::SettingsCell()
    : widthCnstrnt(LayoutConstraint::make(buttonTitle.get(), LayoutAttribute::Width, LayoutRelation::Equal, nullptr,
                                          LayoutAttribute::NotAnAttribute, 1, 0)) {
  // The constraint starts with constant 0 and is added to the button here; awakeFromNib sets the
  // real width.
  buttonTitle->addConstraint(widthCnstrnt);
}

void SettingsCell::awakeFromNib() {
  SettingsActionCardCell::awakeFromNib();
  styleCard(buttonTitle->frame().width());
  // With the constructor's 375-point row this gives 355, the card's width.
  widthCnstrnt->constant = frame().width() - 20.0;
}

void SettingsCell::layoutSubviews() {
  SettingsActionCardCell::layoutSubviews();
  // Redone on every layout because the mask is cut from the button's bounds at that moment; a mask
  // kept from an earlier size would clip wrongly.
  roundCorners(BottomLeft | BottomRight, *buttonTitle, 3.0);
}

void SettingsTVCell::awakeFromNib() {
  SettingsActionCardCell::awakeFromNib();
  // Sized to the screen width minus 20 rather than to the button's own frame.
  styleCard(Screen::main().bounds().width() - 20.0);
}
