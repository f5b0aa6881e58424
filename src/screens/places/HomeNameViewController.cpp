/*
 * Lets the user name a new home and creates it in the cloud. The field's delegate filters each
 * keystroke, and validateHomeName checks the whole text before createPlace sends a Place through
 * UserProfileNetworkInterface. The reply is sorted by readReply; on success didCreatePlace stores
 * the place identifiers and the view type, then asks the cache to keep the parsed place, and opens
 * the home tabs on the main queue only after the cache has answered. Refused or unreadable replies
 * leave a toast and the user on this screen; storage failures lead to the login screen through
 * showPlaceNotKept.
 */
#include "screens/places/HomeNameViewController.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/Parser.hpp"
#include "app/model/Place.hpp"
#include "app/model/StoredKeys.hpp"
#include "cache/CacheManager.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/StoreWriteBatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/TextRange.hpp"
#include "screens/account/LoginViewController.hpp"
#include "screens/account/SignInReplyHandler.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/TextInputFilters.hpp"
#include "screens/common/TypedName.hpp"
#include "screens/places/NameFieldFilter.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/NWLog.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/ViewControllerExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

namespace {

// Seconds before the empty-name error is dismissed; only that branch of validateHomeName schedules
// a dismissal.
constexpr double kErrorSeconds = 0.8;
// The reason logged by showPlaceNotKept when the cache reports that it could not keep the place.
constexpr const char* kCacheCannotTakeIt = "the place could not be kept on this phone; the saved data cannot be opened";

}  // namespace

std::shared_ptr<HomeNameViewController> HomeNameViewController::instantiate() {
  return instantiateScene<HomeNameViewController>();
}

void HomeNameViewController::loadView() {
  ViewController::loadView();
  view()->addSubview(std::make_shared<Label>("Name your home"));
  auto field = std::make_shared<TextField>();
  field->placeholder = "Home name";
  auto create = std::make_shared<Button>();
  create->setTitle("Create");
  create->addTarget(this, [this](Control&) { createPlace(); }, TouchUpInside);
  view()->addSubview(field);
  view()->addSubview(create);
  homeNameTextField = field;
  createPlaceButton = create;
}

// Storing view.type "homeName" records this screen as where the user is; didCreatePlace overwrites
// it with "zone".
void HomeNameViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto field = homeNameTextField.lock()) {
    field->setDelegate(weakAs<TextFieldDelegate>());
    field->autocapitalizationType = AutocapitalizationType::Words;
  }
  if (auto create = createPlaceButton.lock()) {
    create->layer().cornerRadius = 5;
    applyShadowStyle(*create);
    create->setClipsToBounds(true);
  }
  platform::UserDefaults::standard().set(user_default::kViewType, "homeName");
}

void HomeNameViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  setNavigationBarHidden(*this, true);
  setWhiteStatusBar(*this);
  AnalyticsManager::shared().logScreenView("Config_CreatePlace", "HomeNameViewController");
}

void HomeNameViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  setNavigationBarHidden(*this, false);
}

// The edit is applied only when nameFieldAccepts allows it, with kLongestName as the length limit.
bool HomeNameViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                             const std::string& replacement) {
  return nameFieldAccepts(field, range, replacement, kLongestName);
}

bool HomeNameViewController::textFieldShouldReturn(TextField& field) {
  field.resignFirstResponder();
  return true;
}

// A touch outside the field ends editing and hides the keyboard.
void HomeNameViewController::touchesBegan(Point) { view()->endEditing(true); }

// Three checks in order: empty text, a blank name, then a first letter that is a single ASCII
// digit. For example, "3rd House" fails the third check. A missing field reads as "", so it fails
// the first check.
bool HomeNameViewController::validateHomeName() {
  auto field = homeNameTextField.lock();
  const std::string text = field ? field->text() : "";
  if (text.empty()) {
    ProgressView::showError("Enter your House name");
    platform::DispatchQueue::main().async([] { ProgressHUD::dismiss(kErrorSeconds); });
    return false;
  }
  if (isBlankName(text)) return ProgressView::showError("Enter your House name"), false;
  const auto first = firstLetter(text);
  if (first && first->size() == 1 && (*first)[0] >= '0' && (*first)[0] <= '9')
    return ProgressView::showError("First letter should be alphabet"), false;
  return true;
}

void HomeNameViewController::createPlace() {
  // Because a missing field fails validation, the `lock()` below finds the field.
  if (!validateHomeName()) return;
  if (!Reachability::isConnectedToNetwork()) return showConnectionUnsuccessfulAlert(*this);
  Place place;
  place.name = trimmedTypedName(homeNameTextField.lock()->text());
  ProgressView::showWithStatus("Creating Placece...");
  auto self = std::dynamic_pointer_cast<HomeNameViewController>(shared_from_this());
  // The reply handler holds `self` strongly, so the screen stays alive until the reply arrives.
  UserProfileNetworkInterface::shared().putPlace(place, [self](CloudReply reply) {
    self->handleCreatePlaceResponse(reply);
  });
}

// Only the failure cases hide the progress overlay; on success it stays up while didCreatePlace
// runs.
void HomeNameViewController::handleCreatePlaceResponse(const CloudReply& reply) {
  const ReadReply read = readReply(reply);
  switch (read.kind) {
    case ReadReply::Kind::unreadable:
    case ReadReply::Kind::refused:
      ProgressView::hide();
      return Helper::showToast(read.message);
    case ReadReply::Kind::success:
      didCreatePlace(read.dictionary);
      AnalyticsManager::shared().logEvent("create_place");
      return;
    case ReadReply::Kind::other:
      ProgressView::hide();
      return Helper::showToast(kFailedTryAgain);
  }
}

// The place's identifiers and view.type "zone" are stored first, together:
// a process killed before the cache holds the place starts on the home,
// which downloads the place again. The overlay stays until the home opens.
void HomeNameViewController::didCreatePlace(const platform::Json& reply) {
  auto entity = reply.find("entity");
  const auto entityUid = textOf(reply, "entityUid");
  // Without the new place's identifier nothing could find the place again.
  if (entity == reply.end() || !entity->is_object() || !entityUid) {
    ProgressView::hide();
    return Helper::showToast(kFailedTryAgain);
  }
  NWLog::log("Place created sucessfully with response: " + reply.dump(), LogCategory::createPlace);
  auto place = Parser::shared().parsePlace(*entity);
  // close() reports whether the writes made after the batch was opened were stored; false leads to
  // showPlaceNotKept before the cache is asked.
  platform::StoreWriteBatch settings;
  setCurrentPlaceUid(*entityUid);
  platform::UserDefaults::standard().set(user_default::kPlaceAuthUID, *entityUid);
  platform::UserDefaults::standard().set(user_default::kViewType, "zone");
  if (!settings.close()) return showPlaceNotKept("the settings of the new place could not be stored on this phone");
  CacheManager::shared().keepPlace(place, [](bool saved) {
    // The cache's answer is brought back to the main queue before anything is shown or stored.
    platform::DispatchQueue::main().async([saved] {
      if (!saved) return showPlaceNotKept(kCacheCannotTakeIt);
      ProgressView::hide();
      Helper::showToast("Place created successfully");
      // When the home tabs cannot open, the "zone" written above is replaced with "homeName", so
      // the stored view type again names this screen.
      if (!openHomeTabs()) platform::UserDefaults::standard().set(user_default::kViewType, "homeName");
    });
  });
}

// As a sign-in whose place cannot be kept: the login screen with the alert
// that the start shows for unusable saved data, never a home without its
// place. The place is in the cloud: the next sign-in brings it.
void HomeNameViewController::showPlaceNotKept(const char* why) {
  // The reason goes only to the log; the user sees the login screen and its alert for unusable
  // saved data.
  NWLog::log(std::string("Create Place: ") + why, LogCategory::createPlace);
  LoginViewController::openOverUnusableSavedData();
}
