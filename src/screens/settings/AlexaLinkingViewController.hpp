#pragma once
// The voice-assistant linking screen with two buttons: link through the
// assistant application (falling back to the web sign-in when no application
// takes its address) or through the web sign-in at once. Without a network
// the buttons do nothing. Scene "AlexaLinkingViewController" of storyboard
// "Main". Main thread only.
#include <memory>

#include "platform/ui/Button.hpp"
#include "screens/settings/AlexaLinkScreen.hpp"

class AlexaLinkingViewController : public AlexaLinkScreen {
 public:
  static constexpr const char* kSceneIdentifier = "AlexaLinkingViewController";
  static std::shared_ptr<AlexaLinkingViewController> instantiate();
  const char* kind() const override { return "AlexaLinkingViewController"; }

  std::weak_ptr<platform::ui::Button> linkButton, lwaLinkButton;

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void didTapOnLink();
  void didTapOnLwa();
};
