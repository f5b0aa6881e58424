#include "apps/razad/CommandInterpreter.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "apps/razad/WebSignIn.hpp"
#include "apps/razad/PeerCommand.hpp"
#include "apps/razad/PrintableText.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Reachability.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/TextView.hpp"
#include "platform/ui/Window.hpp"

namespace razad {

using platform::ui::RenderedElement;
using platform::ui::Renderer;
using platform::ui::Rendering;

namespace {

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Splits off the first word (or quoted words) of `text`.
std::pair<std::string, std::string> firstWord(const std::string& text) {
  const std::string t = trim(text);
  if (t.empty()) return {};
  if (t[0] == '"') {
    const auto close = t.find('"', 1);
    if (close != std::string::npos) return {t.substr(1, close - 1), trim(t.substr(close + 1))};
  }
  const auto space = t.find_first_of(" \t");
  if (space == std::string::npos) return {t, {}};
  return {t.substr(0, space), trim(t.substr(space + 1))};
}

// The whole of `text` as one reference (quotes removed).
std::string wholeReference(const std::string& text) {
  std::string t = trim(text);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t;
}

// A finite number written out in full; nothing for any other text, "inf",
// "nan" and a number too large for a double (1e400) among them.
std::optional<double> number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The longest wait. Once the demo homeowner is signed in, the simulated
// radio and the mesh library's timers keep the test clock busy: an hour of it
// takes some seconds to pass, a day minutes, and a longer wait (a slip of the
// keys as often as not) would hold the launcher for hours or years. A wait of
// more is refused on either clock, so a script and a session take the same
// lines; waits in a row go further.
constexpr double kLongestWaitSeconds = 3600;

// Seconds as a person writes them: "10", "0.5".
std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

CommandResult failure(std::string message) {
  CommandResult r;
  r.ok = false;
  r.message = std::move(message);
  return r;
}

bool isTouch(const std::string& command) {
  for (const char* c : {"tap", "type", "erase", "slide", "toggle", "select", "back", "edge", "tab", "swipe"}) {
    if (command == c) return true;
  }
  return false;
}

// Shows the storyboard scene `identifier`: pushed on the navigation the person
// looks at (the window's root, or its selected tab), else in a new navigation
// controller as the key window's root.
CommandResult openScene(const std::string& identifier) {
  using namespace platform::ui;
  if (identifier.empty()) return failure("open needs a scene identifier");
  auto scene = Storyboard::main().instantiateViewController(identifier);
  if (!scene) return failure("the storyboard has no scene " + identifier);
  auto window = Application::shared().keyWindow();
  if (!window) return failure("there is no window to show " + identifier + " in");
  ViewControllerPtr top = window->rootViewController();
  if (auto tabs = std::dynamic_pointer_cast<TabBarController>(top)) top = tabs->selectedViewController();
  if (auto navigation = std::dynamic_pointer_cast<NavigationController>(top);
      navigation && !window->rootViewController()->presentedViewController()) {
    navigation->pushViewController(scene, false);
  } else {
    window->setRootViewController(std::make_shared<NavigationController>(scene));
    window->makeKeyAndVisible();
  }
  return {};
}

// The phone joins a network by hand, as in the system settings; a phone
// whose location permission was never asked for is allowed it, as the
// network name is only readable with it.
CommandResult joinWifi(const std::string& rest) {
  auto [name, bssid] = firstWord(rest);
  if (name.empty()) return failure("wifi needs a network name");
  auto& phone = platform::Reachability::shared();
  platform::NetworkState state = phone.current();
  state.reachable = true;
  state.kind = platform::ConnectionKind::WiFi;
  state.flags |= platform::Reachability::kReachable;
  state.ssid = name;
  state.bssid = trim(bssid).empty() ? std::nullopt : std::optional<std::string>(trim(bssid));
  phone.setState(state);
  CommandResult r;
  r.answer = "wifi: the phone is on " + name + (state.bssid ? " (" + *state.bssid + ")" : "");
  r.answerAlways = true;
  if (phone.locationAuthorization() == platform::LocationAuthorization::NotDetermined) {
    phone.setLocationAuthorization(platform::LocationAuthorization::AuthorizedWhenInUse);
    r.answer += "; location allowed";
  }
  return r;
}

// Why the element `ref` cannot be acted on, when the screen has none in reach.
CommandResult notInReach(const Rendering& shown, const std::string& ref) {
  if (const std::string* label = shown.findDisabled(ref)) return failure(*label + " is disabled");
  return failure("nothing on the screen is called " + ref);
}

}  // namespace

std::string helpText() {
  size_t width = 0;
  for (const auto& c : kCommands) width = std::max(width, std::string_view(c.usage).size());
  std::string text = "Commands:\n";
  for (const auto& c : kCommands) {
    text += "  " + std::string(c.usage) + std::string(width - std::string_view(c.usage).size() + 2, ' ') + c.what + "\n";
  }
  text += "REF is a handle shown on the screen (b1, f2, r3, ...) or the element's text, quoted if need be.\n";
  return text;
}

void CommandInterpreter::settle() {
  if (clock_ == Clock::Test) {
    platform::drainAllQueues();
  } else {
    platform::RunLoop::main().drain();
  }
}

void CommandInterpreter::advanceTestClock(double seconds) {
  // The clock moves in short steps and every queue and exchange in flight
  // settles between them, so a cloud reply is back at the moment its request
  // left rather than at the end of the wait, as on a quick network. Once all
  // has settled nothing can run before the next timer falls due, so the
  // steps that would fire nothing are passed over in one move: a wait costs
  // what it fires, not its length, and every step after a move ends where
  // single steps would have ended it.
  constexpr double kStepSeconds = 0.1;
  // The longest move: its length comes out in whole nanoseconds exactly.
  constexpr double kLongestMoveSteps = 1e6;
  auto& loop = platform::RunLoop::main();
  settle();
  // Counted in doubles: a long wait (however long) is never cast to an
  // integer it does not fit.
  const double steps = std::floor(seconds / kStepSeconds);
  for (double done = 0; done < steps;) {
    // The steps that end before the next due item fire nothing. A move
    // taken one step too far, as the time to it is rounded, ends with the
    // step that fires it, as a single step would.
    double idle = kLongestMoveSteps;
    if (auto next = loop.secondsToNextDue()) idle = std::min(idle, std::ceil(*next / kStepSeconds) - 1);
    const double move = std::clamp(idle, 1.0, steps - done);
    loop.runFor(move * kStepSeconds);
    settle();
    done += move;
  }
  const double rest = seconds - steps * kStepSeconds;
  if (rest > 0) {
    loop.runFor(rest);
    settle();
  }
}

std::string CommandInterpreter::screen() {
  settle();
  return printable(Renderer::render().text);
}

CommandResult CommandInterpreter::execute(const std::string& line) {
  const std::string text = trim(line);
  if (text.empty() || text[0] == '#') return {};
  auto [command, rest] = firstWord(text);
  for (char& c : command) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  CommandResult result = act(command, rest);
  settle();
  if (result.ok && result.answer.empty() && result.message.empty() && !result.quit && !result.printScreen)
    result.answer = "nothing changed on the screen";  // what a touch did shows on the screen, when it does
  return result;
}

CommandResult CommandInterpreter::act(const std::string& command, const std::string& rest) {
  if (command == "quit" || command == "exit") {
    CommandResult r;
    r.quit = true;
    return r;
  }
  if (command == "screen") {
    CommandResult r;
    r.printScreen = true;
    return r;
  }
  if (command == "help") {
    CommandResult r;
    r.message = helpText();
    return r;
  }
  if (command == "wait") {
    auto seconds = number(rest);
    if (!seconds || *seconds < 0) return failure("wait needs a finite number of seconds, 0 or more");
    if (*seconds > kLongestWaitSeconds) return failure("wait takes an hour at most (3600 seconds)");
    CommandResult r;
    if (clock_ == Clock::Test) {
      advanceTestClock(*seconds);
    } else {
      r.waitSeconds = *seconds;
    }
    r.answer = "waited " + secondsText(*seconds) + " s";
    return r;
  }
  if (command == "expect") {
    const std::string wanted = wholeReference(rest);
    if (wanted.empty()) return failure("expect needs a text");
    if (screen().find(wanted) == std::string::npos) return failure("expected to see: " + wanted);
    CommandResult r;
    r.answer = "on the screen: " + wanted;
    return r;
  }
  if (command == "open") return openScene(wholeReference(rest));
  if (command == "peer") return peerCommand(rest);
  if (command == "link") {
    const std::string url = wholeReference(rest);
    if (url.empty()) return failure("link needs an address");
    platform::ui::Application::shared().deliverUniversalLink(url);
    settle();
    // A link may ask the cloud first, under the overlay, and open a web
    // sign-in sheet with its answer (a voice assistant's linking request).
    // On the test clock the settle above has that answer back; on the real
    // clock it comes on the network's thread later, so the answer to the
    // link waits for the overlay to go.
    if (clock_ == Clock::Real) settleUntil([] { return !Renderer::render().blockedByOverlay; }, [this] { settle(); });
    // A web sign-in sheet (one the link opened, or one open before) is not on
    // the screen: what it waits for is said before any screen.
    CommandResult r;
    if (webSignInOpen()) {
      r.answer = "web sign-in: waiting for signin allow|cancel";
      r.answerAlways = true;
    }
    return r;
  }
  if (command == "signin") {
    return finishWebSignIn(wholeReference(rest), [this] { settle(); });
  }
  if (command == "wifi") return joinWifi(rest);
  if (!isTouch(command)) return failure("unknown command: " + command + " (type help for the list)");

  settle();
  const Rendering shown = Renderer::render();
  if (shown.blockedByOverlay) return failure("the progress overlay covers the screen");

  if (command == "back") {
    for (const auto& e : shown.elements) {
      if (e.isBackButton() && e.tap) return e.tap() ? CommandResult{} : failure("back did nothing");
    }
    return failure("there is no back button");
  }
  if (command == "edge") {
    if (!shown.edgeSwipe) return failure("there is no screen to go back to");
    return shown.edgeSwipe() ? CommandResult{} : failure("the edge swipe did nothing");
  }
  if (command == "tab") {
    const std::string ref = wholeReference(rest);
    std::vector<const RenderedElement*> tabs;
    for (const auto& e : shown.elements) {
      if (e.kind == RenderedElement::Kind::Tab) tabs.push_back(&e);
    }
    const RenderedElement* target = nullptr;
    if (auto n = number(ref); n && *n >= 1 && *n <= static_cast<double>(tabs.size())) {
      target = tabs[static_cast<size_t>(*n) - 1];
    } else if (const RenderedElement* e = shown.find(ref); e && e->kind == RenderedElement::Kind::Tab) {
      target = e;
    }
    if (!target) return failure("no such tab: " + ref);
    return target->tap() ? CommandResult{} : failure("the tab did not take the tap");
  }

  // Commands on one element.
  const bool wholeLine = command == "tap" || command == "select" || command == "toggle";
  auto [ref, argument] = wholeLine ? std::pair<std::string, std::string>{wholeReference(rest), ""} : firstWord(rest);
  if (ref.empty()) return failure(command + " needs what to act on");
  const RenderedElement* e = shown.find(ref);
  if (!e) return notInReach(shown, ref);
  auto view = e->view.lock();

  if (command == "tap" || command == "select") {
    if (!e->tap) return failure(ref + " cannot be tapped");
    return e->tap() ? CommandResult{} : failure(ref + " did not take the tap");
  }
  if (command == "toggle") {
    auto toggle = std::dynamic_pointer_cast<platform::ui::Switch>(view);
    if (!toggle) return failure(ref + " is not a switch");
    return toggle->toggle() ? CommandResult{} : failure(ref + " did not flip");
  }
  if (command == "slide") {
    auto slider = std::dynamic_pointer_cast<platform::ui::Slider>(view);
    auto value = number(argument);
    if (!slider) return failure(ref + " is not a slider");
    if (!value) return failure("slide needs a value");
    return slider->slide(static_cast<float>(*value)) ? CommandResult{} : failure(ref + " did not move");
  }
  if (command == "swipe") {
    if (!e->swipe) return failure(ref + " does not swipe");
    if (argument != "left" && argument != "right") return failure("swipe needs left or right");
    return e->swipe(argument == "left") ? CommandResult{} : failure("no page that way");
  }
  if (command == "type") {
    std::string text = argument;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view)) {
      return field->typeText(text) ? CommandResult{} : failure(ref + " does not take typing");
    }
    if (auto area = std::dynamic_pointer_cast<platform::ui::TextView>(view)) {
      return area->typeText(text) ? CommandResult{} : failure(ref + " does not take typing");
    }
    return failure(ref + " is not a text field");
  }
  if (command == "erase") {
    auto field = std::dynamic_pointer_cast<platform::ui::TextField>(view);
    auto area = std::dynamic_pointer_cast<platform::ui::TextView>(view);
    if (!field && !area) return failure(ref + " is not a text field");
    if (!view->isInteractable()) return failure(ref + " does not take typing");
    const std::string& current = field ? field->text() : area->text();
    // Each press takes at least one unit of the text: a count past its
    // length (however large) takes all of it, in as many presses.
    size_t times = platform::ui::utf16Length(current);
    if (!argument.empty()) {
      auto n = number(argument);
      if (!n || *n < 0) return failure("erase needs a count");
      if (*n < static_cast<double>(times)) times = static_cast<size_t>(*n);
    }
    if (field ? !field->becomeFirstResponder() : !area->becomeFirstResponder()) return failure(ref + " does not take typing");
    for (size_t i = 0; i < times; ++i) {
      if (field) {
        field->deleteBackward();
      } else {
        area->deleteBackward();
      }
    }
    return {};
  }
  return failure("unknown command: " + command + " (type help for the list)");
}

}  // namespace razad
