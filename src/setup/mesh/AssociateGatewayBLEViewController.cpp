/*
 * Lists the gateways known to the place as cards and drives their provisioning and removal through
 * a GatewayPresenter. viewDidLoad wires the table and creates the presenter with this screen as
 * its weakly held view, and viewWillAppear asks it to fetch gateways and sync smart devices. The
 * presenter reports back through the methods at the end, most of which wrap their work in onMain.
 * A card's button opens the gateway status screen, and closing that screen triggers a fresh fetch.
 */
#include "setup/mesh/AssociateGatewayBLEViewController.hpp"

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/SetupScreens.hpp"
#include "screens/places/PlaceHolderTVCell.hpp"
#include "setup/mesh/ScnnedGatewayTVCell.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::whileAlive;

std::shared_ptr<AssociateGatewayBLEViewController> AssociateGatewayBLEViewController::instantiate() {
  return instantiateScene<AssociateGatewayBLEViewController>();
}

AssociateGatewayBLEViewController::~AssociateGatewayBLEViewController() {
  if (presenter) presenter->detach();
}

void AssociateGatewayBLEViewController::loadView() {
  ViewController::loadView();
  auto header = addHeaderBand(*this, [this] { backButtonAction(); });
  auto table = std::make_shared<TableView>();
  view()->addSubview(table);
  scanListTableView = table;
  backButn = header.back;
  titleLabel = header.title;
  navigatioView = header.header;
}

void AssociateGatewayBLEViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto table = scanListTableView.lock()) {
    // Data source and delegate are set as weak references to this screen.
    table->setDataSource(weakAs<TableViewDataSource>());
    table->setDelegate(weakAs<TableViewDelegate>());
    table->allowsSelection = false;
    // Gateway cards come from a registered class and the placeholder from its nib, which
    // cellForRowAt falls back to.
    table->registerClass<ScnnedGatewayTVCell>(ScnnedGatewayTVCell::kReuseIdentifier);
    table->registerNib(PlaceHolderTVCell::kReuseIdentifier, PlaceHolderTVCell::kReuseIdentifier);
    table->backgroundColor = Color::clear();
  }
  setStatusBarColor(*this);
  raiseHeaderBand(navigatioView, backButn, titleLabel, std::optional<std::string>("Gateway Device"));
  view()->backgroundColor = Color::systemGroupedBackground();
  presenter = GatewayPresenter::create(selectedDeviceToDelete);
  // viewWillAppear relies on this presenter, so viewDidLoad must run first.
  presenter->view = weakAs<GatewayViewProtocol>();
}

void AssociateGatewayBLEViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Both requests are repeated on every appearance, so the list is refetched after returning from
  // another screen.
  presenter->fetchGateways();
  presenter->syncSmartDevices();
  setNavigationBarHidden(*this, true);
  setTabBarHidden(*this, true);
}

void AssociateGatewayBLEViewController::backButtonAction() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

void AssociateGatewayBLEViewController::onMain(std::function<void(AssociateGatewayBLEViewController&)> block) {
  // Blocks run on the main thread and are skipped once this screen is gone.
  platform::runOnMainWhileAlive(this, std::move(block));
}

// --- Cards ----------------------------------------------------------------------

int AssociateGatewayBLEViewController::numberOfRowsInSection(TableView&, int) {
  // Zero rows until the presenter exists.
  return presenter ? static_cast<int>(presenter->gatewayDeviceList.size()) : 0;
}

std::shared_ptr<TableViewCell> AssociateGatewayBLEViewController::cellForRowAt(TableView& table,
                                                                               const IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<ScnnedGatewayTVCell>(
      table.dequeueReusableCell(ScnnedGatewayTVCell::kReuseIdentifier, indexPath));
  const auto row = static_cast<size_t>(indexPath.row);
  // When the cast fails or the row is past the list, a placeholder cell is returned, and a plain
  // cell if even that cannot be dequeued.
  if (!cell || !presenter || row >= presenter->gatewayDeviceList.size()) {
    auto empty = table.dequeueReusableCell(PlaceHolderTVCell::kReuseIdentifier, indexPath);
    return empty ? empty : std::make_shared<TableViewCell>();
  }
  cell->configure(presenter->gatewayDeviceList[row], responseData);
  if (auto button = cell->selectionButton.lock()) {
    // The tag carries the row to deleteButtonAction; old targets are removed first so a reused
    // cell's button does not also fire for the row it showed before, and the handler holds the
    // screen only weakly.
    button->tag = indexPath.row;
    button->removeTarget(this);
    auto weak = weakAs<AssociateGatewayBLEViewController>();
    button->addTarget(this, [weak](Control& control) {
      if (auto self = weak.lock()) self->deleteButtonAction(control.tag);
    }, TouchUpInside);
  }
  return cell;
}

std::optional<double> AssociateGatewayBLEViewController::heightForRowAt(TableView& table, const IndexPath&) {
  // With no gateways the height is the table's height minus 10; otherwise it is
  // kAnsweredCardHeight once responseData holds anything and kCardHeight before that.
  if (!presenter || presenter->gatewayDeviceList.empty()) return table.frame().size.height - 10;
  return responseData.empty() ? kCardHeight : kAnsweredCardHeight;
}

void AssociateGatewayBLEViewController::deleteButtonAction(int tag) {
  // The tag is checked again against the current list, which may have changed since the card was
  // drawn.
  if (!presenter || tag < 0 || static_cast<size_t>(tag) >= presenter->gatewayDeviceList.size()) return;
  GatewayStatusViewController::open(*this, presenter->gatewayDeviceList[static_cast<size_t>(tag)],
                                    weakAs<GatewayStatuDelegate>());
}

void AssociateGatewayBLEViewController::gatewayStatusDidDismiss() {
  if (presenter) presenter->fetchGateways();
}

// --- What the presenter asks ----------------------------------------------------

void AssociateGatewayBLEViewController::showGateways(const std::vector<std::shared_ptr<GatewayDevice>>&) {
  // The passed list is ignored; the table reloads from the presenter's own gatewayDeviceList.
  onMain([](AssociateGatewayBLEViewController& self) {
    if (auto table = self.scanListTableView.lock()) table->reloadData();
  });
}

void AssociateGatewayBLEViewController::showAlert(const std::string& title, const std::string& message) {
  onMain([title, message](AssociateGatewayBLEViewController& self) {
    auto alert = std::make_shared<AlertController>(title, message, AlertController::Style::Alert);
    alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
    self.present(alert, false);
  });
}

void AssociateGatewayBLEViewController::showProgress(const std::string& text) { ProgressView::showWithStatus(text); }

void AssociateGatewayBLEViewController::hideProgress() { ProgressView::hide(); }

void AssociateGatewayBLEViewController::provisioningFailed(const std::string&) {
  auto alert = std::make_shared<AlertController>("Failed!", "Provision failed try again", AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Default));
  alert->addAction(std::make_shared<AlertAction>(
      "Retry", AlertAction::Style::Default, whileAlive(this, [](AssociateGatewayBLEViewController& self, AlertAction&) {
        // Retry provisions the presenter's current gateway again and does nothing if there is
        // none.
        if (self.presenter && self.presenter->gateway) self.presenter->provisionDeviceToHub(self.presenter->gateway);
      })));
  present(alert, false);
}

void AssociateGatewayBLEViewController::provisioningCompleted() {
  onMain([](AssociateGatewayBLEViewController& self) {
    // Nothing opens when the list is empty; otherwise the navigation bar comes back before the
    // Wi-Fi setup of the presenter's gateway is opened.
    if (!self.presenter || self.presenter->gatewayDeviceList.empty()) return;
    setNavigationBarHidden(self, false);
    setup_screens::openGatewayWifiSetup(self, self.presenter->gateway);
  });
}

void AssociateGatewayBLEViewController::showToast(const std::string& text) {
  onMain([text](AssociateGatewayBLEViewController&) { Helper::showToast(text); });
}

void AssociateGatewayBLEViewController::gatewayDeleted() {
  // Once the gateway is removed the screen pops back.
  onMain([](AssociateGatewayBLEViewController& self) { self.backButtonAction(); });
}

void AssociateGatewayBLEViewController::deleteTimedOut() {
  auto alert = std::make_shared<AlertController>(
      "Delete Failed!", "Gateway is not responding would you still proceed with delete?", AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Default));
  alert->addAction(
      std::make_shared<AlertAction>("Delete", AlertAction::Style::Destructive,
                                    whileAlive(this, [](AssociateGatewayBLEViewController& self, AlertAction&) {
                                      // Choosing Delete after the timeout has the presenter remove
                                      // the gateway's record anyway.
                                      if (self.presenter) self.presenter->deleteGatewayRecord();
                                    })));
  present(alert, false);
}
