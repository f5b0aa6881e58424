/*
 * Drives the configuration menu. loadView builds the header band and the table; each
 * viewWillAppear makes a fresh presenter, fills its four rows, points it back at this screen and
 * reloads the table; viewWillDisappear drops it. The table reads rows from the presenter, so with
 * no presenter it shows none. A row tap is routed by the row's ConfigType to adding a device, the
 * gateway check, the cloud save or the delete question. The gateway check runs off the main thread
 * and returns through onMainWhileAlive, so its result is ignored once this screen is gone.
 */
#include "screens/settings/SettingsConfigViewController.hpp"

#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/places/InstallerFlow.hpp"
#include "screens/places/PlaceCloudSync.hpp"
#include "screens/settings/SettingsConfigTVCell.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::onMainWhileAlive;
using platform::whileAlive;

namespace {

constexpr const char* kConfigCell = "SettingsConfigTVCell";

// Does nothing when the screen could not be made or this screen is not inside a navigation stack.
void pushConfigScreen(ViewController& from, ViewControllerPtr screen, bool animated) {
  auto* navigation = from.navigationController();
  if (screen && navigation) navigation->pushViewController(std::move(screen), animated);
}

}  // namespace

std::shared_ptr<SettingsConfigViewController> SettingsConfigViewController::instantiate() {
  return instantiateScene<SettingsConfigViewController>();
}

void SettingsConfigViewController::loadView() {
  ViewController::loadView();
  // The band's back action pops this screen without animation.
  auto band = addHeaderBand(*this, [this] { didTapOnBackBUtton(); });
  band.title->setText(std::string("Configuration"));
  auto table = std::make_shared<TableView>();
  view()->addSubview(table);
  // Only a weak reference is kept here; the view hierarchy owns the table.
  configTableView = table;
  // The rows are built in code rather than from a nib, so the factory calls awakeFromNib itself to
  // switch off the selection highlight.
  table->registerClass(
      [] {
        auto cell = std::make_shared<SettingsConfigTVCell>();
        cell->awakeFromNib();
        return cell;
      },
      kConfigCell);
}

void SettingsConfigViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // A new presenter is built on every appearance, so the list is always the four rows
  // loadConfigList writes.
  auto fresh = std::make_shared<SettingsConfigPresenter>();
  fresh->loadConfigList();
  presenter = fresh;
  auto self = std::dynamic_pointer_cast<SettingsConfigViewController>(shared_from_this());
  // The presenter holds this screen weakly, and viewWillDisappear clears that link before dropping
  // the presenter.
  presenter->view = self;
  auto table = configTableView.lock();
  table->separatorStyle = TableView::SeparatorStyle::None;
  // Data source and delegate are set again on each appearance, then reloadData reads the new
  // presenter's rows.
  table->setDataSource(self);
  table->setDelegate(self);
  table->reloadData();
  setNavigationBarHidden(*this, true);
  setTabBarHidden(*this, true);
}

void SettingsConfigViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // After this, numberOfRowsInSection returns 0 until the screen appears again.
  if (presenter) presenter->view.reset();
  presenter.reset();
}

void SettingsConfigViewController::didTapOnBackBUtton() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

int SettingsConfigViewController::numberOfRowsInSection(TableView&, int) {
  // Row count is 0 while no presenter exists, between disappearing and the next appearance.
  return presenter ? static_cast<int>(presenter->list.size()) : 0;
}

std::shared_ptr<TableViewCell> SettingsConfigViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<SettingsConfigTVCell>(table.dequeueReusableCell(kConfigCell, indexPath));
  // A row past the end of the list, or a cell of the wrong class, gets an empty plain cell instead
  // of a filled menu row.
  if (!cell || indexPath.row >= numberOfRowsInSection(table, 0)) return std::make_shared<TableViewCell>();
  // The arrow's tag carries the row index, for example 2 for "Save configuration".
  cell->rightArrowButton->tag = indexPath.row;
  cell->settingsConfig = presenter->list[static_cast<size_t>(indexPath.row)];
  cell->redraw();
  return cell;
}

void SettingsConfigViewController::didSelectRowAt(TableView& table, const IndexPath& indexPath) {
  // Indexes outside the presenter's list, including any tap while no presenter exists, are
  // ignored.
  if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(table, 0)) return;
  switch (presenter->list[static_cast<size_t>(indexPath.row)].configType) {
    case ConfigType::addDevice:
      return openAddDevice();
    case ConfigType::saveConfig:
      return saveConfiguration();
    case ConfigType::deleteConfig:
      return confirmDelete();
    case ConfigType::gateway:
      return openGatewayConfiguration();
    // No row of type alexa is in the list loadConfigList builds, so this case is never reached
    // from the menu.
    case ConfigType::alexa:
      return;
  }
}

void SettingsConfigViewController::openAddDevice() {
  setup_screens::openAddDevice(*this, true);
}

void SettingsConfigViewController::saveConfiguration() {
  // Offline, only the connection alert appears and nothing is sent.
  if (!Reachability::isConnectedToNetwork()) return showConnectionUnsuccessfulAlert(*this);
  // The save chain shows its own progress and messages.
  saveConfigurationToCloud([](bool) {});
}

void SettingsConfigViewController::openGatewayConfiguration() {
  // The cached gateway list decides the path: any gateway opens the
  // "AssociateGatewayBLEViewController" scene; none shows the "Add Gateway" question. The wrapper
  // brings the answer to the main thread and drops it if this screen has gone.
  auto show = onMainWhileAlive(this, [](SettingsConfigViewController& self, bool found) {
    if (found)
      return pushConfigScreen(self, Storyboard::main().instantiateViewController("AssociateGatewayBLEViewController"),
                              false);
    auto alert = std::make_shared<AlertController>("Add Gateway",
                                                   "No Gateway found. Click OK to request Electrician to ADD Gateway",
                                                   AlertController::Style::Alert);
    alert->addAction(
        std::make_shared<AlertAction>("Ok", AlertAction::Style::Destructive,
                                      whileAlive(&self, [](SettingsConfigViewController& screen, AlertAction&) {
                                        screen.requestInstallerConfiguration();
                                      })));
    // "Cancel" only closes the alert.
    alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Default));
    self.present(alert, true);
  });
  // The gateways' contents are not read here; only whether the list is empty is passed on.
  CacheManager::shared().fetchGateways([show](const CacheManager::Gateways& gateways) { show(!gateways.empty()); });
}

void SettingsConfigViewController::requestInstallerConfiguration() {
  installer_flow::requestStatus(
      onMainWhileAlive(this, [](SettingsConfigViewController& self, const std::optional<platform::Json>& reply) {
        // A missing reply is treated as an empty JSON object, so decide still picks a step.
        const auto status = reply.value_or(platform::Json::object());
        const auto step = installer_flow::decide(status, true);
        // An OTP screen that cannot be made leaves the proceed screen.
        if (!installer_flow::open(self, step, status) && step == installer_flow::Step::otp)
          installer_flow::open(self, installer_flow::Step::proceed, status);
      }));
}
