#pragma once
// Naming the first home: a signed-in user without a place types its name and
// the place is created in the cloud, stored in the local cache, and the home
// tab becomes the window's root. view.type is "homeName" from the moment the
// screen loads until the place exists ("zone"), so an interrupted step comes
// back here at the next start. Scene "HomeNameViewController". Main thread.
//
// A reply without the new place's "entityUid" is a failure: nothing is stored
// and the user stays on the screen. The overlay of the request stays until
// the home opens with its place in the cache; a place the cache cannot take
// (even when tried again), or settings that cannot be stored, leave the login
// screen with the saved-data alert instead, as a sign-in does.
#include <memory>
#include <string>

#include "cloud/CloudReply.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"

class HomeNameViewController : public platform::ui::ViewController, public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "HomeNameViewController";
  static constexpr size_t kLongestName = 18;  // UTF-16 units
  static std::shared_ptr<HomeNameViewController> instantiate();
  const char* kind() const override { return "HomeNameViewController"; }

  std::weak_ptr<platform::ui::TextField> homeNameTextField;
  std::weak_ptr<platform::ui::Button> createPlaceButton;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  bool validateHomeName();
  void createPlace();
  void handleCreatePlaceResponse(const CloudReply& reply);

  bool textFieldShouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;
  void touchesBegan(platform::ui::Point) override;

 private:
  void didCreatePlace(const platform::Json& reply);
  static void showPlaceNotKept(const char* why);
};
