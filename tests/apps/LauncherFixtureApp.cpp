/*
 * Builds the small application the launcher's tests drive. didFinishLaunching puts a tab bar in
 * the window, holding a home screen inside a navigation controller and an about screen; the
 * navigation controller is what lets a tapped room row push a room screen. The home screen makes
 * its widgets in loadView. In viewDidLoad it hands itself to the room table as data source and
 * delegate, which needs the table loadView made. The button and the switch act through target
 * closures, and every row and pushed screen takes its name from one shared list of rooms.
 */
#include "apps/LauncherFixtureApp.hpp"

#include <string>
#include <vector>

#include "platform/ui/AlertController.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Window.hpp"

namespace razad_test {
namespace {

using namespace platform::ui;

class RoomScreen : public ViewController {
 public:
  // The room's name becomes the title, which the label below reads back.
  explicit RoomScreen(std::string room) { setTitle(std::move(room)); }
  void loadView() override {
    ViewController::loadView();
    // title() is optional, and "this room" is used when there is none; for the Kitchen row this
    // gives "No devices in Kitchen yet."
    view()->addSubview(std::make_shared<Label>("No devices in " + title().value_or("this room") + " yet."));
  }
};

class HomeScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
 public:
  HomeScreen() { setTitle("Razad Ezed"); }

  void loadView() override {
    ViewController::loadView();
    auto v = view();
    v->addSubview(std::make_shared<Label>("The application is not wired up yet; this is the launcher's own screen."));
    name_ = std::make_shared<TextField>();
    name_->placeholder = "Your name";
    v->addSubview(name_);
    auto hello = std::make_shared<Button>(ButtonType::System);
    hello->setTitle("Say hello");
    // Touch up inside calls greet, which reads name_; the field must already exist, so it is made
    // above.
    hello->addTarget(this, [this](Control&) { greet(); }, TouchUpInside);
    v->addSubview(hello);
    lightsLabel_ = std::make_shared<Label>("Lights off");
    v->addSubview(lightsLabel_);
    auto lights = std::make_shared<Switch>();
    // The switch is held weakly in its own target, so the closure does not keep the switch alive;
    // once the switch is gone the closure does nothing.
    lights->addTarget(this, [this, weak = std::weak_ptr<Switch>(lights)](Control&) {
      if (auto s = weak.lock()) lightsLabel_->setText(s->isOn() ? "Lights on" : "Lights off");
    }, ValueChanged);
    v->addSubview(lights);
    auto level = std::make_shared<Slider>();
    level->minimumValue = 0;
    level->maximumValue = 100;
    // The value is set after both limits, so 50 lies inside 0 to 100.
    level->setValue(50);
    v->addSubview(level);
    rooms_ = std::make_shared<TableView>();
    v->addSubview(rooms_);
  }

  void viewDidLoad() override {
    // rooms_ is made in loadView, so this needs loadView to have run first.
    rooms_->setDataSource(weakAs<TableViewDataSource>());
    rooms_->setDelegate(weakAs<TableViewDelegate>());
  }

  // Every section gets the same count: two rows, one per room.
  int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(kRooms.size()); }
  std::shared_ptr<TableViewCell> cellForRowAt(TableView&, const IndexPath& ip) override {
    auto cell = std::make_shared<TableViewCell>();
    // The row indexes the room list, so row 0 is "Living room" and row 1 is "Kitchen".
    cell->textLabel()->setText(kRooms[static_cast<size_t>(ip.row)]);
    cell->accessoryType = CellAccessoryType::DisclosureIndicator;
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int) override { return "Rooms"; }
  void didSelectRowAt(TableView& table, const IndexPath& ip) override {
    // The row is deselected first. A screen is pushed only when this screen sits in a navigation
    // controller, which didFinishLaunching provides.
    table.deselectRow(ip, true);
    if (auto nav = navigationController()) {
      nav->pushViewController(std::make_shared<RoomScreen>(kRooms[static_cast<size_t>(ip.row)]), true);
    }
  }

 private:
  void greet() {
    name_->resignFirstResponder();
    // An empty field greets "there", giving "Hello, there!"; the name Ada gives "Hello, Ada!".
    const std::string who = name_->text().empty() ? "there" : name_->text();
    auto alert = std::make_shared<AlertController>("Hello, " + who + "!", "Welcome to Razad Ezed.",
                                                   AlertController::Style::Alert);
    alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
    present(alert, true);
  }

  // One list shared by every HomeScreen, for both the row count and the row titles.
  inline static const std::vector<std::string> kRooms{"Living room", "Kitchen"};
  std::shared_ptr<TextField> name_;
  std::shared_ptr<Label> lightsLabel_;
  std::shared_ptr<TableView> rooms_;
};

class AboutScreen : public ViewController {
 public:
  AboutScreen() { setTitle("About"); }
  void loadView() override {
    ViewController::loadView();
    view()->addSubview(std::make_shared<Label>("Razad Ezed: a smart-home controller, played headless."));
  }
};

}  // namespace

bool LauncherFixtureDelegate::didFinishLaunching(const platform::Value::Map&) {
  auto tabs = std::make_shared<TabBarController>();
  // Only the home screen is wrapped in navigation, so the about tab has nothing to push onto.
  tabs->setViewControllers({std::make_shared<NavigationController>(std::make_shared<HomeScreen>()),
                            std::make_shared<AboutScreen>()});
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();
  return true;
}

}  // namespace razad_test
