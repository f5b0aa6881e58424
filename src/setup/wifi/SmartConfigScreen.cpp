/*
 * Builds the shared screen: loadView creates the header and table, and viewDidLoad wires the
 * table's data source and delegate back to this object. Table callbacks decide the rows from
 * hasConfiguredNetwork and isChangeDeviceEnabled. The password field's callbacks keep password
 * current. A tap on configure validates the input, checks for Wi-Fi, probes the Internet and then
 * starts the controller, which reports back through the subclass's SmartConfigControllerDelegate
 * methods.
 */
#include "setup/wifi/SmartConfigScreen.hpp"

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "setup/wifi/SmartConfigTask.hpp"
#include "setup/wifi/WifiConfigCells.hpp"
#include "setup/wifi/WifiCredentials.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::onMainWhileAlive;
using platform::whileAlive;

namespace {
const char* const kNotOnWifi = "Ensure mobile is connected to WIFI to proceed";
}

// The base view is loaded first so view() exists before the header and table are added to it.
void SmartConfigScreen::loadView() {
  ViewController::loadView();
  auto header = std::make_shared<View>();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  back->addTarget(this, [this](Control&) { backButtonAction(); }, TouchUpInside);
  auto title = std::make_shared<Label>();
  header->addSubview(title);
  header->addSubview(back);
  auto table = std::make_shared<TableView>();
  view()->addSubview(header);
  view()->addSubview(table);
  // The fields are weak, and the view hierarchy owns the views. Each later use locks the field and
  // does nothing once the view is gone.
  navigatioView = header;
  backButn = back;
  titleLabel = title;
  configTableView = table;
}

void SmartConfigScreen::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto table = configTableView.lock()) {
    table->registerClass<ExistingWifiConfigTVCell>(ExistingWifiConfigTVCell::kReuseIdentifier);
    table->registerClass<ConfigWifiTVCell>(ConfigWifiTVCell::kReuseIdentifier);
    table->separatorStyle = TableView::SeparatorStyle::None;
    table->backgroundColor = Color::clear();
    // The table gets weak references to this screen, so it never keeps the screen alive.
    table->setDataSource(weakAs<TableViewDataSource>());
    table->setDelegate(weakAs<TableViewDelegate>());
  }
  view()->backgroundColor = Color::systemGroupedBackground();
  setStatusBarColor(*this);
  if (auto header = navigatioView.lock()) {
    setLayerImage(*header, "homeCareHeaderBg");
    // The header is raised above the table, and the title and back button above the header image,
    // so a table added later cannot cover them.
    view()->bringSubviewToFront(header.get());
    if (auto title = titleLabel.lock()) {
      header->bringSubviewToFront(title.get());
      title->setText(screenTitle());
    }
    if (auto back = backButn.lock()) header->bringSubviewToFront(back.get());
  }
  setNavigationBarHidden(*this, false);
}

void SmartConfigScreen::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // The observer is removed and the token is dropped, so a later observeForeground() registers
  // again instead of returning early.
  if (foregroundObservation_) platform::NotificationCenter::defaultCenter().removeObserver(*foregroundObservation_);
  foregroundObservation_.reset();
}

void SmartConfigScreen::observeForeground() {
  // Idempotent: a second call while the token is held adds no second observer.
  if (foregroundObservation_) return;
  foregroundObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      Application::kWillEnterForegroundNotification,
      whileAlive(this, [](SmartConfigScreen& self, const auto&...) { self.appMovedToBackground(); }));
}

void SmartConfigScreen::reloadTable() {
  if (auto table = configTableView.lock()) table->reloadData();
}

void SmartConfigScreen::interruptRun() {
  // This does nothing before the first start, or when start produced no task.
  if (smartConfigController->smartConfigTask) smartConfigController->smartConfigTask->interrupt();
}

void SmartConfigScreen::backButtonAction() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

void SmartConfigScreen::showAlert(const std::string& title, const std::string& message) {
  auto alert = std::make_shared<AlertController>(title, message, AlertController::Style::Alert);
  alert->addAction(std::make_shared<AlertAction>(
      "Cancel", AlertAction::Style::Cancel,
      whileAlive(this, [](SmartConfigScreen& self, AlertAction&) { self.interruptRun(); })));
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::Default));
  alertController = alert;
  present(alert, true);
}

void SmartConfigScreen::enableChangeConfiguration() {
  // Only the first tap counts: the second row and the alert appear once, and later taps do
  // nothing.
  if (isChangeDeviceEnabled) return;
  isChangeDeviceEnabled = true;
  reloadTable();
  showAlert("Connection", resetAlert());
}

int SmartConfigScreen::numberOfRowsInSection(TableView&, int) { return isChangeDeviceEnabled ? 2 : 1; }

std::shared_ptr<TableViewCell> SmartConfigScreen::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  const bool configured = hasConfiguredNetwork();
  // Row 0 shows the existing network only when one is configured; otherwise the form takes row 0.
  if (indexPath.row == 0 && configured) {
    auto cell = std::dynamic_pointer_cast<ExistingWifiConfigTVCell>(
        table.dequeueReusableCell(ExistingWifiConfigTVCell::kReuseIdentifier, indexPath));
    if (!cell) return std::make_shared<TableViewCell>();
    fillExistingCell(*cell);
    if (auto change = cell->chnageButton.lock()) {
      // Cells are reused, so the old target is removed before the new one is added. Without this,
      // one tap would fire enableChangeConfiguration once for every time the cell was shown.
      change->removeTarget(this, TouchUpInside);
      change->addTarget(this, [this](Control&) { enableChangeConfiguration(); }, TouchUpInside);
    }
    return cell;
  }
  // The form goes in row 1 when a network is configured and in row 0 otherwise. Any other row gets
  // an empty cell.
  if (indexPath.row == (configured ? 1 : 0) || !configured) {
    auto cell = std::dynamic_pointer_cast<ConfigWifiTVCell>(
        table.dequeueReusableCell(ConfigWifiTVCell::kReuseIdentifier, indexPath));
    if (!cell) return std::make_shared<TableViewCell>();
    cell->showNetwork(currentSsid(), currentBssid());
    if (auto field = cell->passwordTextFld.lock()) field->setDelegate(weakAs<TextFieldDelegate>());
    if (auto configure = cell->configButton.lock()) {
      configure->removeTarget(this, TouchUpInside);
      configure->addTarget(this, [this](Control&) { didTapOnConfiguration(); }, TouchUpInside);
    }
    return cell;
  }
  return std::make_shared<TableViewCell>();
}

std::optional<double> SmartConfigScreen::heightForRowAt(TableView&, const IndexPath& indexPath) {
  // While changing, row 0 is the existing cell (160) and row 1 the form (280). Otherwise the
  // single row's height follows its kind.
  if (isChangeDeviceEnabled) return indexPath.row == 0 ? oldCellHeight : newCellHeight;
  return hasConfiguredNetwork() ? oldCellHeight : newCellHeight;
}

// Editing restarts from nothing, so a stale password never survives a new edit.
void SmartConfigScreen::textFieldDidBeginEditing(TextField&) { password.reset(); }

bool SmartConfigScreen::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                        const std::string& replacement) {
  // The proposed text after the edit becomes the password. If the edit cannot be applied, the
  // field's current text is kept instead.
  auto proposed = replacingCharacters(field.text(), range, replacement);
  password = proposed ? std::move(*proposed) : platform::SecretText(field.text());
  return true;
}

void SmartConfigScreen::textFieldDidEndEditing(TextField& field) { password = platform::SecretText(field.text()); }

bool SmartConfigScreen::textFieldShouldReturn(TextField& field) {
  field.resignFirstResponder();
  return true;
}

void SmartConfigScreen::didTapOnConfiguration() {
  const auto ssid = currentSsid();
  const auto bssid = currentBssid();
  // The checks run in a fixed order: network known, password typed, name length, password length.
  // Only the first failure is shown.
  if (!ssid || !bssid) return Helper::showToast(kNotOnWifi);
  if (!password) return Helper::showToast("Please enter WIFI password");
  if (!fitsWifiName(*ssid)) return Helper::showToast(kWifiNameTooLong);
  if (!fitsWifiPassword(password->text())) return Helper::showToast(kWifiPasswordTooLong);
  // The keyboard is dismissed before the overlay and the run begin.
  view()->endEditing(true);
  view()->resignFirstResponder();
  startConfiguration(*ssid, *bssid, *password);
}

void SmartConfigScreen::startConfiguration(const std::string& ssid, const std::string& bssid,
                                           const platform::SecretText& passwordText) {
  // The connection type is checked before the overlay appears, so a non-Wi-Fi connection only
  // shows a toast.
  if (Reachability::connectionType() != Reachability::ConnectionType::wifi) return Helper::showToast(kNotOnWifi);
  ProgressView::showWithStatus("Configuring WIFI...");
  Reachability::probeInternet(
      onMainWhileAlive(this, [ssid, bssid, passwordText](SmartConfigScreen& self, bool reachable) {
        if (!reachable) {
          ProgressView::hide();
          Helper::showToast("Internet access is not available. Please check.");
          return;
        }
        // The delegate is set again before each start, so reports go to this screen.
        self.smartConfigController->delegate = self.weakAs<SmartConfigControllerDelegate>();
        // resultExpected 0 makes the controller wait for up to 10 devices.
        self.smartConfigController->start(ssid, bssid, passwordText, self.resultExpected);
      }));
}
