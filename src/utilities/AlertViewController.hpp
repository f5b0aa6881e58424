#pragma once
// The custom alert screen: a card with an image, a description, an action
// button and a close button, over a dimmed backdrop. Scene "AlertViewController"
// of the storyboard "Main"; SelectionAlertManager shows and removes it.
//
// When its view loads: the card gets corner radius 15; the backdrop white at
// alpha 0.4; the image view the content's image (none when absent); the label
// the description (or ""); the action button is shown, and when
// isButtonEnabled is true it gets buttonTitle (or "") and its tap calls
// didTapOnActionButton; the close button shows only when isError is true.
// The close button takes the alert away without telling the delegate; the
// action button takes it away and then tells the delegate (the error action
// when isError is true, the plain one otherwise).
#include <memory>
#include <optional>

#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"
#include "utilities/AlertContent.hpp"
#include "utilities/AlertDelegate.hpp"

class AlertViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kSceneIdentifier = "AlertViewController";

  // A new alert screen from the storyboard "Main", or null.
  static std::shared_ptr<AlertViewController> instantiate();

  const char* kind() const override { return "AlertViewController"; }

  // Outlets, held weakly like the scene's.
  std::weak_ptr<platform::ui::View> customView;
  std::weak_ptr<platform::ui::ImageView> alertImageView;
  std::weak_ptr<platform::ui::Button> closeButton;
  std::weak_ptr<platform::ui::Button> actionButton;
  std::weak_ptr<platform::ui::Label> decpLabel;

  std::optional<AlertContent> alertContent;
  std::weak_ptr<AlertDelegate> alertDelegate;

  void loadView() override;
  void viewDidLoad() override;

  void closeAlertAction();
  void didTapOnActionButton();
};
