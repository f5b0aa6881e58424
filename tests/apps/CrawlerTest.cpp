// The crawler on the demo home: on each road it signs in, walks every screen
// it can reach and taps every control once; the test fails with what it
// found, less the known faults listed below, and prints the map it walked.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <iostream>
#include <vector>
#include <stdexcept>

#include "apps/razad/Crawler.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"
#include "startup/ScenePlaceholder.hpp"
#include "support/AppTest.hpp"

namespace {

struct KnownFault {
  const char* kind;
  const char* screen;   // the finding's screen, as its text starts
  const char* control;  // the control it was found on ("" for the screen)
  const char* fault;    // what is wrong, for the reader
};

// Faults known today and not yet mended, each with what is wrong. An entry
// goes when its mend lands, so that the walk catches the fault if it comes back.
const std::vector<KnownFault> kKnownFaults = {};

const KnownFault* knownFault(const razad::CrawlFinding& finding) {
  for (const auto& known : kKnownFaults) {
    if (finding.kind == known.kind && finding.screen.rfind(known.screen, 0) == 0 && finding.control == known.control)
      return &known;
  }
  return nullptr;
}

class CrawlerTest : public razad_test::AppTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(CrawlerTest, EveryScreenReachedHasAWayOnAndAWayBack) {
  const razad::CrawlRoad& road = razad::demoRoads().at(GetParam());
  const razad::CrawlReport report = razad::crawlDemoHome(road);
  std::cout << "== " << road.name << ": " << report.screens.size() << " screens, " << report.taps << " taps\n"
            << report.map();

  std::string found;
  for (const auto& finding : report.findings) {
    if (const KnownFault* known = knownFault(finding)) {
      std::cout << "known: " << finding.text() << " (" << known->fault << ")\n";
    } else {
      found += finding.text() + "\n";
    }
  }
  EXPECT_EQ(found, "") << "the walk found, on the " << road.name << "'s road:\n" << found;
  EXPECT_FALSE(report.bounded) << "a bound stopped the walk after " << report.taps << " taps";
  // The walk went behind every tab, not only over the home tabs.
  for (const char* screen : {"ZoneViewController", "CareViewController", "UsageMonitorViewController",
                             "SettingsViewController", "SettingsConfigViewController", "UserProfileViewController",
                             "HelpViewController", "LoginViewController", "ForgotPassword"}) {
    EXPECT_TRUE(report.screens.count(screen)) << road.name << " never reached " << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(DemoRoads, CrawlerTest, ::testing::Range<size_t>(0, razad::demoRoads().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           std::string name;
                           for (char c : razad::demoRoads().at(info.param).name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// A small application with one fault of each kind the walk looks for, and
// one screen that has none.
using namespace platform::ui;

class FixtureScreen : public ViewController {
 public:
  FixtureScreen(const char* kind, std::string title) : kind_(kind) { setTitle(std::move(title)); }
  const char* kind() const override { return kind_; }
  void addButton(const std::string& title, std::function<void()> action) {
    auto button = std::make_shared<Button>(ButtonType::System);
    button->setTitle(title);
    button->addTarget(
        this, [action = std::move(action)](Control&) { action(); }, TouchUpInside);
    view()->addSubview(button);
  }

 private:
  const char* kind_;
};

std::shared_ptr<FixtureScreen> screen(const char* kind) { return std::make_shared<FixtureScreen>(kind, kind); }

class FaultyHomeDelegate : public ApplicationDelegate {
 public:
  bool didFinishLaunching(const platform::Value::Map&) override {
    auto home = screen("HomeScreen");
    auto navigation = std::make_shared<NavigationController>(home);
    std::weak_ptr<NavigationController> nav = navigation;
    auto push = [nav](std::shared_ptr<ViewController> next) {
      if (auto n = nav.lock()) n->pushViewController(std::move(next), false);
    };
    home->addButton("Rooms", [push] {
      auto rooms = screen("RoomsScreen");
      std::weak_ptr<ViewController> weak = rooms;
      rooms->addButton("Save", [weak] {
        auto saved = std::make_shared<AlertController>("Saved", std::nullopt, AlertController::Style::Alert);
        saved->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
        if (auto r = weak.lock()) r->present(saved, false);
      });
      push(rooms);
    });
    home->addButton("Stuck", [push] {
      auto stuck = screen("StuckScreen");
      stuck->navigationItem().hidesBackButton = true;
      push(stuck);
    });
    home->addButton("Form", [push] {
      auto form = screen("FormScreen");
      form->addButton("Save", [] {});
      push(form);
    });
    home->addButton("Busy", [] { ProgressHUD::show("Working"); });
    home->addButton("Missing", [push] { push(std::make_shared<ScenePlaceholderViewController>("MissingScene")); });
    home->addButton("Broken", [] { throw std::runtime_error("the tap failed"); });
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({navigation, screen("AboutScreen")});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    return true;
  }
};

class CrawlerFindsTest : public razad_test::AppTest {};

TEST_F(CrawlerFindsTest, EachKindOfFaultOnceAndNothingOnASoundScreen) {
  const razad::CrawlReport report =
      razad::crawlApplication({"fixture", {}, {}}, {}, std::make_shared<FaultyHomeDelegate>());
  std::string found;
  for (const auto& finding : report.findings)
    found += finding.kind + " | " + finding.screen + " | " + finding.control + "\n";
  EXPECT_EQ(found,
            "dead end | StuckScreen (from HomeScreen [Stuck]) | \n"
            "silent save | FormScreen (from HomeScreen [Form]) | Save\n"
            "overlay | HomeScreen | Busy\n"
            "placeholder | HomeScreen | Missing\n"
            "crash | HomeScreen | Broken\n");
  EXPECT_FALSE(report.bounded);
  EXPECT_NE(report.map().find("  [Rooms] -> RoomsScreen\n"), std::string::npos) << report.map();
  EXPECT_NE(
      report.map().find("RoomsScreen\n  [< HomeScreen] -> HomeScreen\n  [Save] -> alert \"Saved\" over RoomsScreen\n"),
      std::string::npos)
      << report.map();
  EXPECT_TRUE(report.screens.count("AboutScreen"));
}

}  // namespace
