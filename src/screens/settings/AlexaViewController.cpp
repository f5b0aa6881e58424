/*
 * Implements the instructions screen as a table of two fixed rows built from AlexaConfig entries.
 * AlexaTableViewCell draws each row as an info line above a rounded, lightly tinted card that
 * holds the icon, the name and the sub-name. Selecting the second row checks the network and
 * starts the shared address-list request on the application path. The override of openAlexaApp
 * logs an analytics event before handing over to the shared opening. The screen is both delegate
 * and data source of its table.
 */
#include "screens/settings/AlexaViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "platform/Keychain.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/Helper.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/Toast.hpp"

using namespace platform::ui;

namespace {

constexpr const char* kAlexaCell = "AlexaTableViewCell";
// Passed to Toast::show when the link row is selected without a network.
constexpr int kAlexaNoInternetStatus = 2;

}  // namespace

AlexaTableViewCell::AlexaTableViewCell()
    : infoLabel(std::make_shared<Label>()),
      nameLabel(std::make_shared<Label>()),
      subNameLabel(std::make_shared<Label>()),
      iconImageView(std::make_shared<ImageView>()),
      customView(std::make_shared<View>()) {
  // The icon and both name labels live inside customView, so its clipping and rounded corners
  // apply to them.
  for (auto child : std::initializer_list<std::shared_ptr<View>>{iconImageView, nameLabel, subNameLabel})
    customView->addSubview(child);
  contentView()->addSubview(infoLabel);
  contentView()->addSubview(customView);
  // The grey at 0.2 alpha gives the card only a light tint over the cell.
  customView->backgroundColor = colorFromHex("#C4C4C4").withAlphaComponent(0.2);
  customView->layer().cornerRadius = 5;
  customView->setClipsToBounds(true);
  selectionStyle = CellSelectionStyle::None;
}

void AlexaTableViewCell::configure(const std::optional<AlexaConfig>& config) {
  // Every field is set, and set to nothing when it is missing, so a reused cell never keeps the
  // previous row's text.
  infoLabel->setText(config ? config->info : std::nullopt);
  nameLabel->setText(config ? config->name : std::nullopt);
  subNameLabel->setText(config ? config->subName : std::nullopt);
  iconImageView->image = Image::named(config && config->icon ? *config->icon : "");
}

std::shared_ptr<AlexaViewController> AlexaViewController::instantiate() {
  return instantiateScene<AlexaViewController>();
}

void AlexaViewController::loadView() {
  ViewController::loadView();
  auto header = std::make_shared<View>();
  auto table = std::make_shared<TableView>();
  view()->addSubview(header);
  view()->addSubview(table);
  navigationView = header;
  listTableView = table;
}

void AlexaViewController::viewWillAppear(bool animated) {
  AlexaLinkScreen::viewWillAppear(animated);
  // The rows are assigned rather than appended on each appearance, so the table stays at exactly
  // two rows.
  list = {{"1. Install the Amazon Alexa app and Login", "Amazon Alexa", "AMZN Mobile LLC", "alexa_icon"},
          {"2. Click on Link Amazon Alexa to link alexa skill.", "Link Amazon Alexa", "AMZN Mobile LLC", "alexa_icon"}};
  auto table = listTableView.lock();
  table->registerClass<AlexaTableViewCell>(kAlexaCell);
  // The table takes shared pointers to this screen as delegate and data source; the cast turns the
  // base pointer from shared_from_this into this class.
  auto self = std::dynamic_pointer_cast<AlexaViewController>(shared_from_this());
  table->setDelegate(self);
  table->setDataSource(self);
  table->separatorStyle = TableView::SeparatorStyle::None;
  table->reloadData();
  setLayerImage(*navigationView.lock(), "homeCareHeaderBg");
  setNavigationBarHidden(*this, true);
}

std::shared_ptr<TableViewCell> AlexaViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<AlexaTableViewCell>(table.dequeueReusableCell(kAlexaCell, indexPath));
  // A row outside list, or a dequeued cell of another class, gets a blank plain cell instead of an
  // index into list.
  if (!cell || indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(table, 0))
    return std::make_shared<TableViewCell>();
  cell->configure(list[static_cast<size_t>(indexPath.row)]);
  return cell;
}

void AlexaViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
  // Only the second row (index 1, the link step) reacts; the install row only informs.
  if (indexPath.row != 1) return;
  // Offline, a toast is shown and no request is sent.
  if (!Reachability::isConnectedToNetwork()) return Toast::show(kAlexaNoInternetStatus);
  requestLinkUrls(true);
}

void AlexaViewController::openAlexaApp(const AlexaLinkAddresses& addresses) {
  AnalyticsManager::shared().logEvent("alexaLink_initiated");
  AlexaLinkScreen::openAlexaApp(addresses);
}

void AlexaViewController::copyUserNameAction() {
  Helper::showToast("Copied");
  // The user name is read from the keychain when the action runs, after the toast has been shown.
  Pasteboard::general().setString(platform::Keychain::shared().string(keychain_item::kUserName));
}
