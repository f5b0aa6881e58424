/*
 * Shows the Care loads as a table. Each room gets a section, with a header naming the room and a
 * single row holding that room's tile grid; when there are no loads, one full-height placeholder
 * row appears instead. A fresh presenter is made on each appearance, filled synchronously, then
 * observed, and it is torn down when the page disappears. The table reads careDeviceList directly
 * through the data source methods. Tile menu taps open an action sheet here, and tile taps are
 * forwarded to powerOnDelegate.
 */
#include "screens/places/CareDevicesViewController.hpp"

#include <cmath>

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/SuccessViewController.hpp"
#include "screens/places/CareRoomTableViewCell.hpp"
#include "screens/places/CareRoomsViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Toast.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<CareDevicesViewController> CareDevicesViewController::instantiate() {
  return instantiateScene<CareDevicesViewController>();
}

double CareDevicesViewController::rowHeight(size_t loads) {
  // Two tiles per line, rounded up: 3 loads give 2 lines, so 110 × 2 + 10 × 2 + 30 = 270 points;
  // no loads give 30.
  const double lines = std::ceil(static_cast<double>(loads) / 2.0);
  return careTileHeight * lines + 10 * lines + 30.0;
}

void CareDevicesViewController::loadView() {
  ViewController::loadView();
  auto table = std::make_shared<TableView>();
  // Fills the view's bounds; the view hierarchy owns the table, and the controller keeps only a
  // weak link.
  table->setFrame(view()->bounds());
  view()->addSubview(table);
  careAppliancesTableView = table;
}

void CareDevicesViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (auto table = careAppliancesTableView.lock()) {
    table->registerClass<CareDeviceTableViewCell>(CareDeviceTableViewCell::kReuseIdentifier);
    table->registerClass<CarePlaceholderTableViewCell>(CarePlaceholderTableViewCell::kReuseIdentifier);
    table->separatorStyle = TableView::SeparatorStyle::None;
    // An empty header view replaces the table's default header.
    table->setTableHeaderView(std::make_shared<View>());
    table->backgroundColor = Color::clear();
    // Both links are weak, so the table keeps the controller alive in neither role.
    table->setDataSource(weakAs<TableViewDataSource>());
    table->setDelegate(weakAs<TableViewDelegate>());
  }
  view()->backgroundColor = Color::systemGroupedBackground();
}

void CareDevicesViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // A new presenter each time, so nothing from an earlier visit carries over.
  presenter = std::make_shared<CareDevicePresenter>();
  presenter->view = weakAs<CareDeviceViewProtocol>();
  // At once: the first frame shows what is in Care, never the placeholder.
  presenter->loadNow();
  // Redraws right away with what loadNow found.
  if (auto table = careAppliancesTableView.lock()) table->reloadData();
  // Observing starts only once the table already shows the first fill.
  presenter->observeNotifications();
  setNavigationBarHidden(*this, true);
  AnalyticsManager::shared().logScreenView("Care_DeviceView", "CareDevicesViewController");
}

void CareDevicesViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  if (presenter) {
    // Observers are removed first and the view link is cut, so a fetch still in flight finds no
    // page to reload or alert.
    presenter->removeObservers();
    presenter->view.reset();
  }
  presenter.reset();
}

IndicatorInfo CareDevicesViewController::indicatorInfo(PagingTabStrip&) {
  return {"Appliances", nullptr, "Appliances"};
}

int CareDevicesViewController::numberOfSections(TableView&) {
  if (!presenter) return 0;
  // An empty list still gives one section, for the placeholder row.
  return presenter->careDeviceList.empty() ? 1 : static_cast<int>(presenter->careDeviceList.size());
}

std::shared_ptr<TableViewCell> CareDevicesViewController::cellForRowAt(TableView& table, const IndexPath& path) {
  // The placeholder needs a presenter with an empty list; with no presenter at all, the code falls
  // through and returns an unconfigured cell.
  if (presenter && presenter->careDeviceList.empty()) {
    auto cell = std::dynamic_pointer_cast<CarePlaceholderTableViewCell>(
        table.dequeueReusableCell(CarePlaceholderTableViewCell::kReuseIdentifier, path));
    if (!cell) return std::make_shared<TableViewCell>();
    cell->placeHolderLabel->setText(kNoDevices);
    cell->placeHolderLabel->numberOfLines = 0;
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<CareDeviceTableViewCell>(
      table.dequeueReusableCell(CareDeviceTableViewCell::kReuseIdentifier, path));
  // A section past the list, or a missing presenter, returns the dequeued row as it is.
  if (!cell || !presenter || path.section >= static_cast<int>(presenter->careDeviceList.size()))
    return cell ? cell : std::make_shared<TableViewCell>();
  cell->menuButtonDelegate = weakAs<DeviceMenuPressedDelegate>();
  cell->powerOnDevOrRoomDelegate = weakAs<PowerOnRoomOrDeviceDelegate>();
  // Each row shows the loads of its own section.
  cell->configure(presenter->careDeviceList[path.section].devices);
  return cell;
}

std::optional<double> CareDevicesViewController::heightForRowAt(TableView&, const IndexPath& path) {
  if (!presenter) return 30.0;
  // The placeholder takes the whole view's height.
  if (presenter->careDeviceList.empty()) return view()->frame().height();
  if (path.section >= static_cast<int>(presenter->careDeviceList.size())) return 30.0;
  return rowHeight(presenter->careDeviceList[path.section].devices.size());
}

std::optional<double> CareDevicesViewController::heightForHeaderInSection(TableView&, int) {
  // Headers appear only above real sections, never above the placeholder.
  return presenter && !presenter->careDeviceList.empty() ? kHeaderHeight : 0.0;
}

std::shared_ptr<View> CareDevicesViewController::viewForHeaderInSection(TableView& table, int section) {
  // No header for the placeholder or for an out-of-range section.
  if (!presenter || section < 0 || section >= static_cast<int>(presenter->careDeviceList.size())) return nullptr;
  return makeCareSectionHeader(table.frame().width(), kHeaderHeight, presenter->careDeviceList[section].sectionName);
}

void CareDevicesViewController::reloadUI() {
  // Reloads on a later main-queue turn, and only while the page is alive, whatever thread the
  // presenter calls from.
  runOnMainWhileAlive(this, [](CareDevicesViewController& self) {
    if (auto table = self.careAppliancesTableView.lock()) table->reloadData();
  });
}

void CareDevicesViewController::showSuccess(const SuccessAlertStruct& content) {
  runOnMainWhileAlive(this,
                      [content](CareDevicesViewController& self) { SuccessViewController::present(self, content); });
}

void CareDevicesViewController::deviceMenuPressed(const std::shared_ptr<Device>& device) {
  if (!device) return;
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  // Only a load marked favourite gets the remove action; otherwise the sheet offers just Cancel.
  if (device->favourite.value_or(false))
    sheet->addAction(
        std::make_shared<AlertAction>("Remove from Care", AlertAction::Style::Destructive,
                                      whileAlive(this, [device](CareDevicesViewController& self, AlertAction&) {
                                        // The presenter may be gone by the time the action is
                                        // chosen, for example after the page has disappeared.
                                        if (self.presenter) self.presenter->removeFromCare(device);
                                      })));
  sheet->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Cancel));
  // Presented without animation.
  present(sheet, false);
}

void CareDevicesViewController::powerOn(const std::shared_ptr<Room>& room, const std::shared_ptr<Device>& device) {
  if (auto d = powerOnDelegate.lock()) d->powerOn(room, device);
}

void CareDevicesViewController::showStatusMessage(ConnectionError code, DeviceIdentifier family) {
  // Only BLE errors show a toast, with the code's raw value; every other family is ignored.
  if (family == DeviceIdentifier::ble) Toast::show(rawValue(code));
}
