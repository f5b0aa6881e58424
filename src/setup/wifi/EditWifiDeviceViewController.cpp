/*
 * Hosts the naming form for a Wi-Fi fan or the gateway, opened either from the home screens or
 * right after set-up. pushNaming() fills the screen's fields before it appears. viewDidLoad()
 * builds the presenter from them and wires the table, text fields and buttons; viewWillDisappear()
 * drops the presenter again. Text-field callbacks hand the trimmed name to the presenter, using
 * the row index kept in each field's tag. The presenter answers through finish(), showMessage()
 * and reloadForm(). isFromHome_ decides whether Skip shows and where finish() leads.
 */
#include "setup/wifi/EditWifiDeviceViewController.hpp"

#include "app/model/AppNotifications.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TextRange.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/common/TypedName.hpp"
#include "setup/wifi/ApModeStatusViewController.hpp"
#include "setup/wifi/NewDeviceTableViewCell.hpp"
#include "setup/wifi/UnsyncedDevicesUpload.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/Reachability.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;
using platform::whileAlive;

std::shared_ptr<EditWifiDeviceViewController> EditWifiDeviceViewController::instantiate() {
  return instantiateScene<EditWifiDeviceViewController>();
}

std::shared_ptr<EditWifiDeviceViewController> EditWifiDeviceViewController::pushNaming(
    ViewController& opener, std::shared_ptr<WifiFan> fan, std::shared_ptr<GatewayDevice> gateway,
    std::weak_ptr<EditFanDelegate> delegate, bool fromHome) {
  auto* navigation = opener.navigationController();
  // Nothing opens without a device or a navigation controller.
  if ((!fan && !gateway) || !navigation) return nullptr;
  auto screen = instantiate();
  if (!screen) return nullptr;
  screen->selectedWifiFan_ = std::move(fan);
  screen->gateway_ = std::move(gateway);
  screen->delegate_ = std::move(delegate);
  screen->isFromHome_ = fromHome;
  // The push is animated only from the home screens; after set-up it happens without animation.
  navigation->pushViewController(screen, fromHome);
  return screen;
}

std::shared_ptr<EditWifiDeviceViewController> EditWifiDeviceViewController::open(
    ViewController& opener, std::shared_ptr<WifiFan> fan, std::weak_ptr<EditFanDelegate> delegate) {
  return pushNaming(opener, std::move(fan), nullptr, std::move(delegate), true);
}

std::shared_ptr<EditWifiDeviceViewController> EditWifiDeviceViewController::open(
    ViewController& opener, std::shared_ptr<GatewayDevice> gateway, std::weak_ptr<EditFanDelegate> delegate) {
  return pushNaming(opener, nullptr, std::move(gateway), std::move(delegate), true);
}

std::shared_ptr<EditWifiDeviceViewController> EditWifiDeviceViewController::openAfterSetUp(
    ViewController& opener, std::shared_ptr<WifiFan> fan) {
  // After set-up there is no delegate to tell, Skip shows, and finish() leads to the completion
  // screen instead of popping.
  return pushNaming(opener, std::move(fan), nullptr, {}, false);
}

EditWifiDeviceViewController::~EditWifiDeviceViewController() {
  // Removes the observer when the screen is released without viewWillDisappear having removed it.
  if (internetObservation_) platform::NotificationCenter::defaultCenter().removeObserver(*internetObservation_);
}

void EditWifiDeviceViewController::loadView() {
  ViewController::loadView();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  auto table = std::make_shared<TableView>();
  auto done = std::make_shared<Button>();
  done->setTitle("Done");
  auto skip = std::make_shared<Button>();
  skip->setTitle("Skip");
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{back, table, done, skip})
    view()->addSubview(v);
  // The root view holds the controls; these handles are weak.
  backButton = back;
  addDeviceTableView = table;
  doneButton = done;
  skipButton = skip;
}

void EditWifiDeviceViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto done = doneButton.lock();
  if (done) {
    done->layer().cornerRadius = 6;
    done->layer().masksToBounds = true;
    done->addTarget(this, [this](Control&) { didTapOnDoneButton(); }, TouchUpInside);
  }
  if (auto table = addDeviceTableView.lock()) {
    table->registerClass<NewDeviceTableViewCell>(NewDeviceTableViewCell::kReuseIdentifier);
    table->registerNib("NewDeviceTableViewCell", NewDeviceTableViewCell::kReuseIdentifier);
    table->setDataSource(weakAs<TableViewDataSource>());
    table->setDelegate(weakAs<TableViewDelegate>());
  }
  // The presenter is built from the objects pushNaming() stored, so it edits the opener's own fan
  // or gateway.
  presenter = std::make_shared<EditWifiDevicePresenter>(selectedWifiFan_, gateway_, isFromHome_);
  // The view is attached only after construction, so the constructor's buildItems() could not
  // reload the table; reloadForm() at the end does that.
  presenter->view = weakAs<EditWifiDeviceViewProtocol>();
  if (auto skip = skipButton.lock()) {
    skip->addTarget(this, [this](Control&) { didTapOnSkipButton(); }, TouchUpInside);
    skip->setHidden(isFromHome_);
  }
  // Back behaves as Skip, so after set-up it too goes to the completion screen.
  if (auto back = backButton.lock()) back->addTarget(this, [this](Control&) { didTapOnSkipButton(); }, TouchUpInside);
  setTabBarHidden(*this, true);
  reloadForm();
}

void EditWifiDeviceViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // After set-up, each appearance uploads pending records. On either path, appearing while offline
  // adds a single observer that uploads once connectivity returns.
  if (!isFromHome_) syncUnsyncedDevices();
  if (!Reachability::isConnectedToNetwork() && !internetObservation_) {
    internetObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        AppNotification::internetConnected,
        whileAlive(this, [](EditWifiDeviceViewController& self, const auto&...) { self.syncUnsyncedDevices(); }));
  }
  AnalyticsManager::shared().logScreenView("SmartDevice_Rename", "EditWifiDeviceViewController");
}

void EditWifiDeviceViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Once the view is detached, a rename upload still running keeps its presenter but can no longer
  // reach this screen through finish() or a message.
  if (presenter) presenter->view.reset();
  presenter.reset();
  if (internetObservation_) platform::NotificationCenter::defaultCenter().removeObserver(*internetObservation_);
  internetObservation_.reset();
}

int EditWifiDeviceViewController::numberOfRowsInSection(TableView&, int) {
  return presenter ? static_cast<int>(presenter->newDeviceItems.size()) : 0;
}

std::shared_ptr<TableViewCell> EditWifiDeviceViewController::cellForRowAt(TableView& table, const IndexPath& index) {
  // Without a presenter, or for a row out of range, a blank cell is returned.
  if (!presenter || index.row < 0 || static_cast<size_t>(index.row) >= presenter->newDeviceItems.size())
    return std::make_shared<TableViewCell>();
  auto cell = std::dynamic_pointer_cast<NewDeviceTableViewCell>(
      table.dequeueReusableCell(NewDeviceTableViewCell::kReuseIdentifier, index));
  if (!cell) return std::make_shared<TableViewCell>();
  // The row index goes into the field's tag, so applyEditedText() knows which item the text
  // belongs to.
  if (auto field = cell->titleTextField.lock()) field->tag = index.row;
  cell->configure(presenter->newDeviceItems[static_cast<size_t>(index.row)], weakAs<TextFieldDelegate>());
  return cell;
}

bool EditWifiDeviceViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                                   const std::string& replacement) {
  // When the range cannot be applied, the length is judged on the current text.
  const auto proposed = replacingCharacters(field.text(), range, replacement);
  const std::string edited = proposed ? proposed->text() : field.text();
  // Dots are stripped from the text already in the field, not from the replacement being checked.
  std::string withoutStops = field.text();
  std::erase(withoutStops, '.');
  if (withoutStops != field.text()) field.setText(withoutStops);
  // A name already over the limit (one given elsewhere) may still be shortened.
  return utf16Length(edited) <= kLongestName || utf16Length(edited) < utf16Length(field.text());
}

void EditWifiDeviceViewController::applyEditedText(TextField& field) {
  // A negative tag falls back to row 0.
  if (presenter) presenter->setValue(trimmedTypedName(field.text()), static_cast<size_t>(std::max(field.tag, 0)));
}

void EditWifiDeviceViewController::textFieldDidEndEditing(TextField& field) {
  applyEditedText(field);
  // Done becomes usable only once the name row holds a non-empty value.
  updateDoneButton();
}

bool EditWifiDeviceViewController::textFieldShouldReturn(TextField& field) {
  applyEditedText(field);
  return field.resignFirstResponder();
}

void EditWifiDeviceViewController::updateDoneButton() {
  if (!presenter) return;
  // The name row is found by its placeholder; if there is no such row, Done keeps its state.
  for (const auto& item : presenter->newDeviceItems) {
    if (item.placeholder != EditWifiDevicePresenter::kNamePlaceholder) continue;
    if (auto done = doneButton.lock()) setUsable(*done, item.value && !item.value->empty());
    return;
  }
}

void EditWifiDeviceViewController::didTapOnDoneButton() {
  // A name still being typed counts: ending the edit hands it to the presenter.
  if (auto root = viewIfLoaded()) root->endEditing(true);
  if (!presenter) return;
  // A fan is saved in preference to a gateway.
  if (presenter->wifiFan) return presenter->saveWifiFan();
  if (presenter->gateway) presenter->saveGateway();
}

void EditWifiDeviceViewController::didTapOnSkipButton() {
  if (!isFromHome_) return showSetupComplete();
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

void EditWifiDeviceViewController::finish() {
  // Runs on the main queue and is dropped if the screen is gone by then.
  runOnMainWhileAlive(this, [](EditWifiDeviceViewController& self) {
    if (!self.isFromHome_) return self.showSetupComplete();
    // The delegate gets the device's current name, or the empty name when it has none, before the
    // screen pops without animation.
    if (auto told = self.delegate_.lock()) {
      std::string name;
      if (self.selectedWifiFan_)
        name = self.selectedWifiFan_->name.value_or("");
      else if (self.gateway_)
        name = self.gateway_->name.value_or("");
      told->didUpdateName(name);
    }
    if (auto* navigation = self.navigationController()) navigation->popViewController(false);
  });
}

void EditWifiDeviceViewController::showSetupComplete() {
  // Always shows the fan success result. For a gateway, or once the presenter is gone, no fan is
  // passed.
  ApModeStatusViewController::open(*this, ApModeProgress::fanSuccessResult(), presenter ? presenter->wifiFan : nullptr);
}

void EditWifiDeviceViewController::showMessage(const std::string& text) {
  // Hops onto the main queue, so a message sent from any thread shows its toast there.
  platform::DispatchQueue::main().async([text] { Helper::showToast(text); });
}

void EditWifiDeviceViewController::reloadForm() {
  if (auto table = addDeviceTableView.lock()) table->reloadData();
}

void EditWifiDeviceViewController::syncUnsyncedDevices() {
  // The outcome is ignored; nothing on this screen changes when the upload ends.
  UnsyncedDevicesUpload::run("edit name after apmode screen", LogCategory::wifiFan,
                             [](UnsyncedDevicesUpload::Outcome) {});
}
