#include "apps/razad/Crawler.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "apps/razad/ApplicationEntry.hpp"
#include "apps/razad/CommandInterpreter.hpp"
#include "apps/razad/CrawlScreens.hpp"
#include "apps/razad/PrintableText.hpp"
#include "apps/razad/SignalStop.hpp"
#include "platform/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Console.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/TabBarController.hpp"

namespace razad {

using crawl::Control;
using platform::ui::ProgressHUD;
using platform::ui::Renderer;
using platform::ui::Rendering;
using platform::ui::ViewController;
using platform::ui::ViewControllerPtr;

std::string CrawlFinding::text() const {
  std::string t = kind + ": " + screen;
  if (!control.empty()) t += " -> " + control;
  if (!detail.empty()) t += ": " + detail;
  return t;
}

bool CrawlEdge::operator<(const CrawlEdge& o) const {
  return std::tie(from, control, to) < std::tie(o.from, o.control, o.to);
}

std::string CrawlReport::map() const {
  std::string text;
  for (const auto& answer : heldBack) text += "held back: " + answer + "\n";
  for (const auto& screen : screens) {
    text += screen + "\n";
    for (const auto& e : edges) {
      if (e.from == screen) text += "  [" + e.control + "] -> " + e.to + "\n";
    }
  }
  return text;
}

namespace {

// Where a tap leaves the application, as the walk sees it.
struct Shot {
  std::weak_ptr<ViewController> screen;
  std::string name;
  std::string text;  // the rendering
};

class Walk {
 public:
  Walk(const CrawlRoad& road, const CrawlOptions& options, CrawlReport& report)
      : road_(road), options_(options), report_(report) {}

  void run() {
    start_ = platform::RunLoop::main().now();
    for (const auto* commands : {&road_.signIn, &road_.prelude}) {
      if (!play(*commands, "start")) return;
    }
    auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(crawl::windowRoot());
    if (!tabs) {
      find("stuck", "start", "", "the road did not reach the home tabs");
      return;
    }
    const int count = static_cast<int>(tabs->viewControllers().size());
    for (int tab = 0; tab < count && !stopped_; ++tab) {
      tab_ = tab;
      path_.clear();
      trail_.clear();
      if (!reset()) break;
      explore();
    }
    report_.bounded = stopped_;
  }

 private:
  struct Step {
    std::string screen;
    std::string signature;
    std::string label;
  };

  // A screen as the walk tells screens apart: its name and, when the walk saw
  // it opened, the name of the screen it was opened from.
  struct ScreenKey {
    std::string screen;
    std::optional<std::string> openedFrom;
    auto operator<=>(const ScreenKey&) const = default;
  };

  // What the walk did on one screen (by ScreenKey); controls by signature.
  struct ScreenTaps {
    std::set<std::string> tapped;
    std::set<std::string> heldBack;    // not tapped: they would destroy what the rest of the walk needs
    std::set<std::string> seen;        // every control seen on the screen
    std::set<std::string> inPlace;     // buttons that kept their screen
    std::set<std::string> shownAgain;  // of those, tapped a second time
    int rowsTapped = 0;
    int rowsInPlace = 0;
    bool wayBack = false;  // one of its controls left it
  };

  struct Opener {
    std::weak_ptr<ViewController> opened;  // a dead screen's address may be taken again
    std::string screen;
    std::string control;
  };

  const Opener* openerOf(const ViewControllerPtr& screen) const {
    if (!screen) return nullptr;
    auto it = openers_.find(screen.get());
    return it != openers_.end() && it->second.opened.lock() == screen ? &it->second : nullptr;
  }

  // The screen's name; an alert's names the screen it was opened over, as
  // menus of different screens share their (empty) title.
  std::string nameOf(const ViewControllerPtr& screen) const {
    if (!screen) return "no screen";
    std::string name = crawl::screenName(*screen);
    const Opener* opener = openerOf(screen);
    if (!opener || !crawl::isAlert(*screen)) return name;
    // Over the screen beneath every alert: an alert opened from an alert
    // (a retry) is the same alert again.
    const auto over = opener->screen.rfind(" over ");
    return name + " over " + (over == std::string::npos ? opener->screen : opener->screen.substr(over + 6));
  }

  // What the walk keeps its taps under: the screen and the screen it was
  // opened from, as a screen may behave differently by where it was opened
  // (its inputs come from there).
  ScreenKey keyOf(const ViewControllerPtr& screen) const {
    const Opener* opener = openerOf(screen);
    return {nameOf(screen), opener ? std::optional<std::string>(opener->screen) : std::nullopt};
  }

  // The screen's name and what opened it, for findings.
  std::string describe(const ViewControllerPtr& screen) const {
    const Opener* opener = openerOf(screen);
    if (!opener) return nameOf(screen);
    return crawl::screenName(*screen) + " (from " + opener->screen + " [" + opener->control + "])";
  }

  void noteOpener(const ViewControllerPtr& screen, const std::string& from, const std::string& control) {
    if (screen && !onTrail(screen) && !openerOf(screen)) openers_[screen.get()] = {screen, from, control};
  }

  void trace(const std::string& from, const std::string& control, const std::string& to) const {
    if (options_.trace) *options_.trace << printable(from + " [" + control + "] -> " + to) << std::endl;
  }

  bool play(const std::vector<std::string>& commands, const std::string& where) {
    for (const auto& command : commands) {
      const CommandResult result = interpreter_.execute(command);
      if (!result.ok) {
        find("stuck", where, command, result.message);
        return false;
      }
    }
    return true;
  }

  void find(std::string kind, std::string screen, std::string control, std::string detail) {
    for (const auto& f : report_.findings) {
      if (f.kind == kind && f.screen == screen && f.control == control) return;
    }
    report_.findings.push_back({std::move(kind), std::move(screen), std::move(control), std::move(detail)});
  }

  bool outOfBounds() {
    const double spent = platform::RunLoop::main().now() - start_;
    report_.virtualSeconds = spent;
    if (report_.taps >= options_.maxTaps || spent >= options_.maxVirtualSeconds || stopRequested()) stopped_ = true;
    return stopped_;
  }

  Shot shoot() {
    interpreter_.settle();
    auto screen = crawl::topScreen();
    return {screen, nameOf(screen), Renderer::render().text};
  }

  // Lets the tap's work finish; an overlay may stay up as long as its kind
  // allows (a message its display time, a busy spinner the time-out).
  void settleAfterTap(const std::string& screen, const std::string& control) {
    interpreter_.advanceTestClock(options_.settleSeconds);
    const auto& hud = ProgressHUD::state();
    const bool message = hud.kind == ProgressHUD::Kind::Success || hud.kind == ProgressHUD::Kind::Error ||
                         hud.kind == ProgressHUD::Kind::Info || hud.kind == ProgressHUD::Kind::Image;
    const double allowed = message ? ProgressHUD::displayDuration(hud.status) + hud.fadeOutAnimationDuration + 1
                                   : options_.overlayTimeoutSeconds;
    for (double waited = 0; ProgressHUD::isVisible() && waited < allowed; waited += 1) interpreter_.advanceTestClock(1);
    if (ProgressHUD::isVisible()) {
      find("overlay", screen, control,
           "still up after " + std::to_string(static_cast<int>(allowed)) +
               " s: " + ProgressHUD::state().status.value_or(""));
      ProgressHUD::dismiss();
      interpreter_.advanceTestClock(1);
    }
  }

  // Touches the control and lets its work finish; what went wrong on the way
  // is a finding.
  void press(const std::string& screen, const Control& control, const platform::ui::RenderedElement& element) {
    ++report_.taps;
    const size_t consoleBefore = platform::ui::Console::shared().lines().size();
    try {
      crawl::touch(element);
      settleAfterTap(screen, control.label);
    } catch (const std::exception& e) {
      find("crash", screen, control.label, e.what());
    }
    const auto lines = platform::ui::Console::shared().lines();
    for (size_t i = consoleBefore; i < lines.size(); ++i) {
      if (lines[i].rfind("Attempt to present", 0) == 0 || lines[i].rfind("Pushing a ", 0) == 0)
        find("refused", screen, control.label, lines[i]);
    }
  }

  // Rows are tapped up to a bound, and only a few of those that select in
  // place (a list of icons) rather than open something.
  bool rowsLeft(const ScreenTaps& taps) const {
    return taps.rowsTapped < options_.maxRowsPerScreen && taps.rowsInPlace < options_.maxRowsInPlace;
  }

  bool untapped(const ScreenKey& screen, const Control& c) {
    const ScreenTaps& taps = screens_[screen];
    if (taps.tapped.count(c.signature) || taps.heldBack.count(c.signature)) return false;
    return c.kind != platform::ui::RenderedElement::Kind::Row || rowsLeft(taps);
  }

  // Controls seen on the screen that are still to be tapped but not shown.
  bool hidden(const ScreenKey& screen) {
    const ScreenTaps& taps = screens_[screen];
    for (const auto& signature : taps.seen) {
      if (taps.tapped.count(signature)) continue;
      const bool row = signature.rfind("r ", 0) == 0;
      if (row && !rowsLeft(taps)) continue;
      if (taps.heldBack.count(signature)) continue;
      return true;
    }
    return false;
  }

  bool leftBefore(const ScreenKey& screen) const {
    auto it = screens_.find(screen);
    return it != screens_.end() && it->second.wayBack;
  }

  bool hasUntapped(const ScreenKey& screen, const Rendering& shown) {
    for (const auto& c : crawl::controlsOf(shown)) {
      if (untapped(screen, c)) return true;
    }
    return false;
  }

  bool onTrail(const ViewControllerPtr& screen) const {
    for (const auto& s : trail_) {
      if (s.lock() == screen) return true;
    }
    return false;
  }

  // Taps every untapped control of the screen on top of the trail, one at a
  // time: picks the control, taps it, then looks at where the tap led.
  void explore() {
    const size_t depth = trail_.size() - 1;
    while (!outOfBounds()) {
      if (trail_.size() <= depth) return;
      auto here = trail_[depth].lock();
      if (!here || crawl::topScreen() != here) return;
      const std::string name = nameOf(here);
      const ScreenKey key = keyOf(here);
      report_.screens.insert(name);
      const Rendering shown = Renderer::render();
      const auto control = nextControl(here, key, crawl::controlsOf(shown));
      if (!control) return;
      const int hudShows = ProgressHUD::state().showCount;
      const Shot after = tap(here, key, name, *control, shown);
      if (after.screen.lock() == here) {
        keptScreen(here, key, *control, shown, after, hudShows);
        continue;
      }
      if (!followed(here, key, name, depth, *control, after, hudShows)) return;
    }
  }

  // The control of `here` to tap next: the first one not tapped yet (one that
  // would destroy is held back instead), else one that kept the screen before
  // and may show again what it hid; nothing once the screen is done.
  std::optional<Control> nextControl(const ViewControllerPtr& here, const ScreenKey& key,
                                     const std::vector<Control>& controls) {
    ScreenTaps& taps = screens_[key];
    for (;;) {
      const Control* next = nullptr;
      for (const auto& c : controls) {
        if (untapped(key, c)) {
          next = &c;
          break;
        }
      }
      for (const auto& c : controls) taps.seen.insert(c.signature);
      if (!next) return showAgain(key, controls);
      if (!crawl::looksLikeCancel(next->label) && crawl::asksToDestroy(*here, describe(here))) {
        taps.heldBack.insert(next->signature);
        report_.heldBack.insert(describe(here) + " [" + next->label + "]");
        continue;
      }
      taps.tapped.insert(next->signature);
      if (next->kind == platform::ui::RenderedElement::Kind::Row) ++taps.rowsTapped;
      return *next;
    }
  }

  // A control that kept this screen (a page, a floor, a segment) may have
  // hidden others that were seen and not tapped yet: each is tapped once more
  // to show them again.
  std::optional<Control> showAgain(const ScreenKey& key, const std::vector<Control>& controls) {
    if (!hidden(key)) return std::nullopt;
    ScreenTaps& taps = screens_[key];
    for (const auto& c : controls) {
      if (taps.inPlace.count(c.signature) && !taps.shownAgain.count(c.signature)) {
        taps.shownAgain.insert(c.signature);
        return c;
      }
    }
    return std::nullopt;
  }

  // Taps `control` of `here`; what is on top once its work is done.
  Shot tap(const ViewControllerPtr& here, const ScreenKey& key, const std::string& name, const Control& control,
           const Rendering& shown) {
    const ViewControllerPtr rootBefore = crawl::windowRoot();
    press(describe(here), control, shown.elements[control.element]);
    // A new root (home after a set-up) leaves the screen as a way back does.
    if (crawl::windowRoot() != rootBefore) screens_[key].wayBack = true;
    noteOpener(crawl::topScreen(), name, control.label);
    Shot after = shoot();
    trace(name, control.label, after.screen.lock() == here ? "(same)" : after.name);
    return after;
  }

  // The tap kept the screen: a save that changed and said nothing, or a way
  // back that does nothing, is a finding.
  void keptScreen(const ViewControllerPtr& here, const ScreenKey& key, const Control& control, const Rendering& shown,
                  const Shot& after, int hudShows) {
    const bool unchanged = after.text == shown.text && ProgressHUD::state().showCount == hudShows;
    if (unchanged && crawl::looksLikeSave(control.label))
      find("silent save", describe(here), control.label, "nothing changed and nothing was said");
    const auto& element = shown.elements[control.element];
    if (unchanged && (element.isBackButton() || crawl::looksLikeClose(control.label)))
      find("dead end", describe(here), control.label, "the button does nothing");
    const bool selector = control.kind == platform::ui::RenderedElement::Kind::Button ||
                          control.kind == platform::ui::RenderedElement::Kind::Pages;
    ScreenTaps& taps = screens_[key];
    if (selector) taps.inPlace.insert(control.signature);
    if (control.kind == platform::ui::RenderedElement::Kind::Row) ++taps.rowsInPlace;
  }

  // The tap led to another screen: the way is noted, a new screen is walked
  // below this one, and the walk comes back to `depth`; false when it cannot.
  bool followed(const ViewControllerPtr& here, const ScreenKey& key, const std::string& name, size_t depth,
                const Control& control, const Shot& after, int hudShows) {
    auto now = after.screen.lock();
    report_.edges.insert({name, control.label, after.name});
    if (now && now->kind() == std::string("ScenePlaceholderViewController"))
      find("placeholder", describe(here), control.label, after.name + " is not part of this build");
    if (onTrail(now)) {
      screens_[key].wayBack = true;
      checkAlertOutcome(*here, control, hudShows, now);
    } else if (now && depth < static_cast<size_t>(options_.maxDepth) && hasUntapped(keyOf(now), Renderer::render())) {
      path_.push_back({name, control.signature, control.label});
      trail_.push_back(now);
      explore();
      trail_.resize(depth + 1);
      path_.resize(depth);
    }
    return returnTo(depth);
  }

  // An alert that asks whether to save: its answer must save (and go on) or say why
  // not, not leave the person where they were with nothing said.
  void checkAlertOutcome(const ViewController& here, const Control& control, int hudShows,
                         const ViewControllerPtr& now) {
    if (!crawl::asksQuestion(here) || crawl::looksLikeCancel(control.label)) return;
    const std::string name = crawl::screenName(here);
    if (!crawl::looksLikeSave(name) || trail_.size() < 2 || trail_[trail_.size() - 2].lock() != now) return;
    const std::string shown = "\n" + Renderer::render().text;
    if (ProgressHUD::state().showCount != hudShows || shown.find("\n~ ") != std::string::npos) return;
    find("silent save", name + " (from " + nameOf(now) + ")", control.label,
         "back where it was opened with nothing saved or said");
  }

  // Plays one way out of `screen` (`act` says whether it could be played);
  // true when the screen was left.
  bool wayOut(const ViewControllerPtr& screen, const std::string& name, const std::string& label,
              const std::function<bool()>& act) {
    try {
      if (!act()) return false;
      ++report_.taps;
      settleAfterTap(name, label);
    } catch (const std::exception& e) {
      find("crash", name, label, e.what());
    }
    if (crawl::topScreen() == screen) return false;
    const std::string to = shoot().name;
    report_.edges.insert({name, label, to});
    trace(name, label, to);
    return true;
  }

  // Leaves the screen on top by its own way back; false when it has none.
  bool leave(const ViewControllerPtr& screen) {
    const std::string name = nameOf(screen);
    if (wayOut(screen, name, "(cancel)", [&] { return crawl::cancelSystemScreen(*screen); })) return true;
    const Rendering shown = Renderer::render();
    std::vector<size_t> ways;
    for (size_t i = 0; i < shown.elements.size(); ++i) {
      if (shown.elements[i].isBackButton()) ways.push_back(i);
    }
    for (size_t i = 0; i < shown.elements.size(); ++i) {
      const auto& e = shown.elements[i];
      if (!e.isBackButton() && e.tap &&
          (crawl::looksLikeClose(e.label) || (crawl::isAlert(*screen) && crawl::looksLikeCancel(e.label))))
        ways.push_back(i);
    }
    for (size_t i : ways) {
      // A way that did nothing leaves the screen as it was, handles and all.
      const Rendering current = Renderer::render();
      if (i >= current.elements.size()) break;
      const auto& e = current.elements[i];
      if (wayOut(screen, name, e.label, [&] { return crawl::touch(e); })) return true;
    }
    if (wayOut(screen, name, "(swipe)", [&] { return crawl::swipeAway(*screen); })) return true;
    // A screen that shows no way back is left by the edge swipe, where its stack offers one.
    if (ways.empty() && shown.edgeSwipe && wayOut(screen, name, "(edge)", [&] { return shown.edgeSwipe(); }))
      return true;
    // Any answer closes an alert.
    if (crawl::isAlert(*screen) && !shown.elements.empty() &&
        wayOut(screen, name, shown.elements.front().label, [&] { return crawl::touch(shown.elements.front()); }))
      return true;
    if (crawl::needsWayBack(*screen) && !leftBefore(keyOf(screen)) && !hasUntapped(keyOf(screen), Renderer::render()))
      find("dead end", describe(screen), "",
           ways.empty() ? "no back button or close" : "its back and close do nothing");
    return false;
  }

  // Brings the walk back to the screen at `depth` of the trail: by the way
  // back of each screen above it, else by starting again from the tab's
  // root and replaying the taps that led there.
  bool returnTo(size_t depth) {
    trail_.resize(std::max(trail_.size(), depth + 1));
    for (int attempt = 0; attempt < 6 && !outOfBounds(); ++attempt) {
      auto top = crawl::topScreen();
      // The deepest screen of the trail that is on top: from there the taps
      // that led on are played again.
      for (size_t j = depth + 1; j-- > 0;) {
        if (top && trail_[j].lock() == top) return j == depth || replay(j, depth);
      }
      if (!top || !leave(top)) break;
    }
    return reset() && replay(0, depth);
  }

  // Plays the taps of the path from the screen at `from` on to `depth`.
  bool replay(size_t from, size_t depth) {
    trail_.resize(depth + 1);
    for (size_t i = from; i < depth && i < path_.size(); ++i) {
      if (outOfBounds()) return false;
      auto here = crawl::topScreen();
      if (!here || nameOf(here) != path_[i].screen) return false;
      const Rendering shown = Renderer::render();
      const auto controls = crawl::controlsOf(shown);
      const Control* c = crawl::findControl(controls, path_[i].signature);
      if (!c) return false;
      press(path_[i].screen, *c, shown.elements[c->element]);
      auto opened = crawl::topScreen();
      noteOpener(opened, path_[i].screen, path_[i].label);
      trail_[i + 1] = opened;
    }
    return crawl::topScreen() == trail_[depth].lock();
  }

  // The tab's root screen with nothing above it; signs in again when the walk
  // signed out.
  bool reset() {
    auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(crawl::windowRoot());
    if (!tabs) {
      if (++signIns_ > options_.maxSignIns) {
        find("stuck", "start", "", "signed out more often than the walk allows");
        stopped_ = true;
        return false;
      }
      if (auto root = crawl::windowRoot()) {
        if (root->presentedViewController()) root->dismiss(false);
        if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(root))
          navigation->popToRootViewController(false);
      }
      interpreter_.settle();
      if (!play(road_.signIn, "sign-in again")) {
        stopped_ = true;
        return false;
      }
      tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(crawl::windowRoot());
      if (!tabs) {
        find("stuck", "sign-in again", "", "the home tabs did not come back; on screen: " + shoot().name);
        if (options_.trace) *options_.trace << printable(Renderer::render().text);
        stopped_ = true;
        return false;
      }
    }
    for (int i = 0; i < 8 && tabs->presentedViewController(); ++i) {
      tabs->dismiss(false);
      interpreter_.settle();
    }
    if (ProgressHUD::isVisible()) {
      ProgressHUD::dismiss();
      interpreter_.advanceTestClock(1);
    }
    for (const auto& child : tabs->viewControllers()) {
      if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(child))
        navigation->popToRootViewController(false);
    }
    if (tabs->selectedIndex() != tab_) tabs->tapTab(tab_);
    openers_.clear();
    interpreter_.advanceTestClock(options_.settleSeconds);
    if (trail_.empty()) trail_.resize(1);
    trail_[0] = crawl::topScreen();
    return true;
  }

  const CrawlRoad& road_;
  const CrawlOptions& options_;
  CrawlReport& report_;
  CommandInterpreter interpreter_{CommandInterpreter::Clock::Test};
  double start_ = 0;
  bool stopped_ = false;
  int tab_ = 0;
  int signIns_ = 0;
  std::vector<Step> path_;                            // taps from the tab's root to the top of the trail
  std::vector<std::weak_ptr<ViewController>> trail_;  // the screens of the path, the tab's root first
  std::map<ScreenKey, ScreenTaps> screens_;
  std::map<const ViewController*, Opener> openers_;          // the screen and control that opened a screen
};

}  // namespace

CrawlReport crawlApplication(const CrawlRoad& road, const CrawlOptions& options,
                             std::shared_ptr<platform::ui::ApplicationDelegate> application) {
  CrawlReport report;
  report.road = road.name;
  platform::RunLoop::main().useTestClock();
  platform::ui::Application::shared().launch(application ? std::move(application) : makeApplicationDelegate());
  Walk(road, options, report).run();
  platform::ui::Application::shared().terminate();
  return report;
}

}  // namespace razad
