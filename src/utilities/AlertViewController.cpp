/*
 * Builds the alert card in code, fills it from alertContent once the view has loaded, and sends
 * both buttons through SelectionAlertManager's dismissal. loadView must run before viewDidLoad,
 * which reaches the card only through the weak outlets loadView sets. Only the action button goes
 * on to the weakly held delegate.
 */
#include "utilities/AlertViewController.hpp"

#include "platform/ui/Screen.hpp"
#include "platform/ui/Storyboard.hpp"
#include "utilities/SelectionAlertManager.hpp"

using namespace platform::ui;

std::shared_ptr<AlertViewController> AlertViewController::instantiate() {
  return Storyboard::main().instantiate<AlertViewController>(kSceneIdentifier);
}

// The scene: a card in the middle of the screen holding the image, the
// description, the action button and, in its corner, the close button.
void AlertViewController::loadView() {
  // The card is inset 24 points at each side and is 300 tall, centred on the screen's vertical
  // middle: on a 390 by 844 screen it sits at y 272 with width 342.
  const Rect screen = Screen::main().bounds();
  auto root = std::make_shared<View>(screen);
  auto card = std::make_shared<View>(Rect(24, screen.height() / 2 - 150, screen.width() - 48, 300));
  auto image = std::make_shared<ImageView>(Rect(card->bounds().width() / 2 - 40, 24, 80, 80));
  auto label = std::make_shared<Label>(Rect(16, 120, card->bounds().width() - 32, 80));
  label->numberOfLines = 0;
  label->textAlignment = TextAlignment::Center;
  auto action = std::make_shared<Button>(Rect(16, 220, card->bounds().width() - 32, 48));
  auto close = std::make_shared<Button>(Rect(card->bounds().width() - 40, 8, 32, 32));
  close->addTarget(this, [this](Control&) { closeAlertAction(); }, TouchUpInside);
  card->addSubview(image);
  card->addSubview(label);
  card->addSubview(action);
  card->addSubview(close);
  root->addSubview(card);
  customView = card;
  alertImageView = image;
  decpLabel = label;
  actionButton = action;
  closeButton = close;
  setView(root);
}

void AlertViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto card = customView.lock();
  auto image = alertImageView.lock();
  auto label = decpLabel.lock();
  auto action = actionButton.lock();
  auto close = closeButton.lock();
  // If any outlet no longer locks, nothing is styled or filled.
  if (!card || !image || !label || !action || !close) return;  // the scene is incomplete

  card->layer().cornerRadius = 15;
  view()->backgroundColor = Color::whiteColor().withAlphaComponent(0.4);
  const std::string imageName = alertContent && alertContent->image ? *alertContent->image : "";
  image->image = imageName.empty() ? nullptr : Image::named(imageName);
  label->setText(alertContent && alertContent->description ? *alertContent->description : "");
  // The action button is always shown, but only isButtonEnabled set to true gives it a title and a
  // tap target.
  action->setHidden(false);
  if (alertContent && alertContent->isButtonEnabled.value_or(false)) {
    action->setTitle(alertContent->buttonTitle.value_or(""), StateNormal);
    action->addTarget(this, [this](Control&) { didTapOnActionButton(); }, TouchUpInside);
  }
  close->setHidden(!(alertContent && alertContent->isError.value_or(false)));
}

void AlertViewController::closeAlertAction() {
  // `keep` holds this controller until the method returns, since the dismissal may drop its other
  // references.
  auto keep = shared_from_this();
  SelectionAlertManager::shared().dismissAlert();
}

void AlertViewController::didTapOnActionButton() {
  auto keep = shared_from_this();  // taking the alert away drops the last references to it
  SelectionAlertManager::shared().dismissAlert();
  // The delegate is looked up after the dismissal; if it is gone no action is reported, and an
  // absent isError counts as false.
  auto delegate = alertDelegate.lock();
  if (!delegate) return;
  if (alertContent && alertContent->isError.value_or(false)) {
    delegate->didTapOnAlertErrorAction();
  } else {
    delegate->didTapOnAlertAction();
  }
}
