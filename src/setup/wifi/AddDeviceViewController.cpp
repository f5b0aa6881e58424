/*
 * Shows the add-device screen: a table of device kinds and a grid of the selected kind's tiles,
 * both read from the presenter's list and selectedIndex. A presenter is made in viewWillAppear and
 * dropped in viewWillDisappear. While none exists, the data source answers zero counts and blank
 * cells. The presenter calls back through AddDeviceViewProtocol to reload the lists, show toasts
 * and the retry alert, and open the new Wi-Fi device entry.
 */
#include "setup/wifi/AddDeviceViewController.hpp"

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/home/AddDeviceCVCell.hpp"
#include "screens/home/AddDeviceTVCell.hpp"
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/Reachability.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<AddDeviceViewController> AddDeviceViewController::instantiate() {
  return instantiateScene<AddDeviceViewController>();
}

std::shared_ptr<AddDeviceViewController> AddDeviceViewController::open(ViewController& opener, bool fromSettings) {
  return pushScene<AddDeviceViewController>(opener, false, [&](AddDeviceViewController& screen) {
    // Decides whether Back pops to the settings' configuration screen or the zone screen.
    screen.isFromSettingsView_ = fromSettings;
    screen.modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  });
}

void AddDeviceViewController::loadView() {
  ViewController::loadView();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  back->addTarget(this, [this](Control&) { backButtonAction(); }, TouchUpInside);
  auto table = std::make_shared<TableView>();
  auto grid = std::make_shared<CollectionView>();
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{back, table, grid})
    view()->addSubview(v);
  // Only weak references are kept; later methods skip their work when lock() fails.
  listTableView = table;
  listCollectionView = grid;
}

void AddDeviceViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto table = listTableView.lock()) {
    table->registerClass<AddDeviceTVCell>(AddDeviceTVCell::kReuseIdentifier);
    table->setDataSource(weakAs<TableViewDataSource>());
    table->setDelegate(weakAs<TableViewDelegate>());
    table->backgroundColor = Color::systemGroupedBackground();
  }
  if (auto grid = listCollectionView.lock()) {
    grid->registerClass<AddDeviceCVCell>(AddDeviceCVCell::kReuseIdentifier);
    grid->setDataSource(weakAs<CollectionViewDataSource>());
    grid->setDelegate(weakAs<CollectionViewDelegate>());
  }
}

void AddDeviceViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Each appearance gets a fresh presenter, so selection and provisioning state from an earlier
  // appearance are not kept.
  presenter = std::make_shared<AddDevicePresenter>();
  presenter->view = weakAs<AddDeviceViewProtocol>();
  // The presenter's constructor ran before `view` was set, so the lists are reloaded here.
  reloadLists();
  setTabBarHidden(*this, true);
  AnalyticsManager::shared().logScreenView("AddNewDevice_View", "AddDeviceViewController");
}

void AddDeviceViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // The view is cleared first, so a presenter still held elsewhere no longer reaches this screen.
  if (presenter) presenter->view.reset();
  presenter.reset();
}

void AddDeviceViewController::backButtonAction() {
  auto* navigation = navigationController();
  if (!navigation) return;
  // A screen matches by storyboard identifier or by kind(); the first match is popped to. With no
  // match Back does nothing.
  const std::string target = isFromSettingsView_ ? "SettingsConfigViewController" : "ZoneViewController";
  for (const auto& screen : navigation->viewControllers())
    if (screen->storyboardIdentifier == target || std::string(screen->kind()) == target)
      return (void)navigation->popToViewController(screen.get(), true);
}

// Points into the presenter's list. The pointer is invalid once the presenter is dropped or its
// list replaced.
const std::vector<NewDevice>* AddDeviceViewController::tiles() const {
  if (!presenter || presenter->selectedIndex >= presenter->list.size()) return nullptr;
  return &presenter->list[presenter->selectedIndex].devicesList;
}

int AddDeviceViewController::numberOfRowsInSection(TableView&, int) {
  // One row per device kind.
  return presenter ? static_cast<int>(presenter->list.size()) : 0;
}

std::shared_ptr<TableViewCell> AddDeviceViewController::cellForRowAt(TableView& table, const IndexPath& index) {
  if (!presenter || index.row < 0 || static_cast<size_t>(index.row) >= presenter->list.size() ||
      presenter->selectedIndex >= presenter->list.size())
    return std::make_shared<TableViewCell>();
  auto cell = std::dynamic_pointer_cast<AddDeviceTVCell>(table.dequeueReusableCell(AddDeviceTVCell::kReuseIdentifier, index));
  if (!cell) return std::make_shared<TableViewCell>();
  const auto& kind = presenter->list[static_cast<size_t>(index.row)];
  // The row at selectedIndex is drawn as selected.
  cell->configure(kind.deviceType.value_or(""), static_cast<size_t>(index.row) == presenter->selectedIndex);
  return cell;
}

void AddDeviceViewController::didSelectRowAt(TableView&, const IndexPath& index) {
  if (presenter && index.row >= 0) presenter->selectDeviceType(static_cast<size_t>(index.row));
}

int AddDeviceViewController::numberOfItemsInSection(CollectionView&, int) {
  const auto* list = tiles();
  return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<CollectionViewCell> AddDeviceViewController::cellForItemAt(CollectionView& grid, const IndexPath& index) {
  const auto* list = tiles();
  auto cell = std::dynamic_pointer_cast<AddDeviceCVCell>(grid.dequeueReusableCell(AddDeviceCVCell::kReuseIdentifier, index));
  // Out-of-range items, or a missing presenter or cell, get a blank cell.
  if (!list || !cell || index.item() < 0 || static_cast<size_t>(index.item()) >= list->size())
    return std::make_shared<CollectionViewCell>();
  const auto& tile = (*list)[static_cast<size_t>(index.item())];
  cell->configure(tile.name, tile.icon);
  return cell;
}

void AddDeviceViewController::didSelectItemAt(CollectionView&, const IndexPath& index) {
  if (!presenter || index.item() < 0) return;
  const auto item = static_cast<size_t>(index.item());
  presenter->toggleDevice(item);
  const auto* list = tiles();
  // Checked after the toggle, so tapping the Wi-Fi fan tile starts creation whether the tap
  // selected or cleared it.
  if (list && item < list->size() && (*list)[item].type == DeviceType::wifiFan) addWifiFan();
}

std::optional<Size> AddDeviceViewController::sizeForItemAt(CollectionView& grid, const IndexPath&) {
  // Roughly two tiles per row: a 375-point-wide grid gives tiles about 159.6 × 110.
  return Size{grid.frame().size.width / 2.35, 110};
}

std::optional<EdgeInsets> AddDeviceViewController::insetForSectionAt(CollectionView&, int) {
  return EdgeInsets{10, 10, 5, 5};
}

void AddDeviceViewController::addWifiFan() {
  if (!presenter) return;
  // Checked here to show the message; startWifiDeviceCreation checks again and stays silent.
  if (!Reachability::isConnectedToNetwork()) return showMessage(AddDevicePresenter::kInternetOff);
  // "WifiFan" becomes the entity type sent with every provisionDevice request.
  presenter->startWifiDeviceCreation("WifiFan");
}

void AddDeviceViewController::reloadLists() {
  if (auto table = listTableView.lock()) table->reloadData();
  if (auto grid = listCollectionView.lock()) grid->reloadData();
}

void AddDeviceViewController::showMessage(const std::string& text) {
  // Always posted to the main queue, so the toast appears after the current call returns.
  platform::DispatchQueue::main().async([text] { Helper::showToast(text); });
}

void AddDeviceViewController::showRetryAlert(const std::string& message) {
  auto alert = std::make_shared<AlertController>("Failed!", message, AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Default));
  // Retry restarts provisioning only while a presenter exists; Cancel has no handler.
  alert->addAction(std::make_shared<AlertAction>("Retry", AlertAction::Style::Default,
                                                 whileAlive(this, [](AddDeviceViewController& self, AlertAction&) {
                                                   if (self.presenter) self.presenter->retry();
                                                 })));
  present(alert, false);
}

void AddDeviceViewController::openNewWifiDevice(const std::shared_ptr<WifiFan>& fan) {
  // Opens the new Wi-Fi device entry through runOnMainWhileAlive rather than directly.
  runOnMainWhileAlive(this,
                      [fan](AddDeviceViewController& self) { AddNewWiFiDeviceViewController::open(self, fan, false); });
}
