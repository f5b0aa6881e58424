/*
 * Turns the cloud's installer-configuration status into the next screen. requestStatus reads the
 * stored "PlaceAuthUID", asks the cloud and parses the reply before handing it to the main queue.
 * decide maps that parsed dictionary to a Step, and open pushes the screen for the Step, passing
 * it the same reply. Functions keep no state of their own; the user defaults hold the uids and
 * view type that a new start reads.
 */
#include "screens/places/InstallerFlow.hpp"

#include "app/model/StoredKeys.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/CloudReplyReading.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/places/InstallerConfigSeam.hpp"
#include "utilities/GraphemeClusters.hpp"
#include "utilities/JsonConversion.hpp"

using namespace platform::ui;

namespace installer_flow {

std::optional<platform::Json> parseServerResponse(const CloudReply& reply) {
  // The status arrives as the reply's text; read it as a dictionary first.
  auto dictionary = jsonToDictionary(reply);
  if (!dictionary) return std::nullopt;
  // Only a 999 code that also carries a "message" text counts as a refusal; a 999 without a
  // message is still returned as a dictionary.
  if (integerOf(*dictionary, "code") == 999 && textOf(*dictionary, "message")) return std::nullopt;
  return dictionary;
}

Step decide(const std::optional<platform::Json>& reply, bool requireActive) {
  // The button path (requireActive true) falls back to proceed; the banner path falls back to
  // none. For example, with {"status":2,"active":0} the button path gets proceed, while the banner
  // path ignores "active" and gets configuration.
  const Step fallback = requireActive ? Step::proceed : Step::none;
  if (!reply) return fallback;
  const auto status = integerOf(*reply, "status");
  const bool active = !requireActive || integerOf(*reply, "active") == 1;
  // Statuses 0 or 5 fall through to the OTP check, and configuration wins when a reply has both a
  // status in range and an "otp".
  if (status && *status >= 1 && *status <= 4 && active) return Step::configuration;
  if (textOf(*reply, "otp") && active) return Step::otp;
  return fallback;
}

std::vector<std::string> otpCharacters(const std::string& otp) {
  std::vector<std::string> out;
  // Splitting by grapheme cluster keeps a character made of several code points as one entry;
  // "12a" gives {"1","2","a"}.
  for (auto c : GraphemeClusters::clusters(otp)) out.emplace_back(c);
  return out;
}

void requestStatus(std::function<void(std::optional<platform::Json>)> onMain) {
  auto uid = platform::UserDefaults::standard().stringIfPresent(user_default::kPlaceAuthUID);
  // Without a uid the callback runs at once on the caller's thread, not through the main queue.
  if (!uid) return onMain(std::nullopt);
  UserProfileNetworkInterface::shared().getPlaceConfigStatus(*uid, [onMain = std::move(onMain)](CloudReply reply) {
    // Parsing runs on the network callback's thread when the lambda is built; only the parsed
    // result crosses to the main queue.
    platform::DispatchQueue::main().async([onMain, parsed = parseServerResponse(reply)] { onMain(parsed); });
  });
}

bool open(ViewController& from, Step step, const platform::Json& reply) {
  auto* navigation = from.navigationController();
  if (!navigation || step == Step::none) return false;
  auto& defaults = platform::UserDefaults::standard();
  switch (step) {
    case Step::configuration: {
      PlaceAuthConfig config;
      config.placeUid = textOf(reply, "placeUid");
      // The uid is stored or cleared before the screen is made, so a stale uid from an earlier
      // reply never remains, even if the push fails.
      if (config.placeUid) {
        defaults.set(user_default::kInstallerPlaceUid, *config.placeUid);
      } else {
        defaults.remove(user_default::kInstallerPlaceUid);
      }
      return setup_screens::openInstallerConfiguration(
                 from, std::move(config), {.pushed = true, .animated = false, .style = ModalPresentationStyle::FullScreen}) !=
             nullptr;
    }
    case Step::otp: {
      // The screen gets the code as its argument; the stored view type only
      // marks the step a new start reopens, so a screen that could not be
      // made leaves it as it was.
      if (!setup_screens::openInstallerOtp(from, PlaceAuthConfig{}, otpCharacters(textOf(reply, "otp").value_or("")),
                                           {.pushed = true, .animated = true, .style = ModalPresentationStyle::FullScreen}))
        return false;
      defaults.set(user_default::kViewType, "verify");
      return true;
    }
    case Step::proceed:
      return setup_screens::openInstallerProceed(from) != nullptr;
    case Step::none:
      return false;
  }
  return false;
}

}  // namespace installer_flow
