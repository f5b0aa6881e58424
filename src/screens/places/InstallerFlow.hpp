#pragma once
// Where the add-device button of the zone screen and of an empty floor page
// leads, from the installer-configuration status the cloud gives for the
// user default "PlaceAuthUID":
//   "status" 1 to 4 and "active" 1            the configuration screen
//   else "otp" a text and "active" 1          the installer OTP screen (then view.type "verify")
//   else (also no reply)                      the proceed-configuration screen
// The banner's own request skips the "active" checks and opens nothing in the
// last case. Main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudReply.hpp"
#include "platform/ui/ViewController.hpp"

namespace installer_flow {

enum class Step { configuration, otp, proceed, none };

// The status reply as a dictionary; nothing for a refusal ("code" 999 with a
// "message" text) or a reply that is not a JSON object.
std::optional<platform::Json> parseServerResponse(const CloudReply& reply);

Step decide(const std::optional<platform::Json>& reply, bool requireActive);

// The OTP's characters, one text each.
std::vector<std::string> otpCharacters(const std::string& otp);

// Asks the cloud for the status of "PlaceAuthUID" and hands the parsed reply
// to the main queue (nothing at once when no uid is stored).
void requestStatus(std::function<void(std::optional<platform::Json>)> onMain);

// Pushes the screen of `step` on `from`'s navigation stack and says whether
// it did. Nothing when the screen cannot be made or there is no navigation
// controller.
bool open(platform::ui::ViewController& from, Step step, const platform::Json& reply);

}  // namespace installer_flow
