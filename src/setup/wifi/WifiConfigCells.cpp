/*
 * Builds both SmartConfig rows in code on a shared card made by makeCard. Each cell keeps only
 * weak references to its subviews, so the text setters write through lock() and skip any view that
 * is gone.
 */
#include "setup/wifi/WifiConfigCells.hpp"

#include "app/model/GatewayDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "platform/ui/Color.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

namespace {

// The card both cells draw their content on, without selection highlight.
std::shared_ptr<View> makeCard(TableViewCell& cell) {
  auto card = std::make_shared<View>();
  applyCardShadow(*card);
  cell.contentView()->addSubview(card);
  // No highlight and clear backgrounds, so the card with its shadow is all a row shows.
  cell.selectionStyle = CellSelectionStyle::None;
  cell.backgroundColor = Color::clear();
  cell.contentView()->backgroundColor = Color::clear();
  return card;
}

std::shared_ptr<Label> addLabel(View& card) {
  auto label = std::make_shared<Label>();
  card.addSubview(label);
  return label;
}

}  // namespace

ExistingWifiConfigTVCell::ExistingWifiConfigTVCell() : TableViewCell(CellStyle::Default, kReuseIdentifier) {
  auto card = makeCard(*this);
  customView = card;
  ssidLabel = addLabel(*card);
  bssidLabel = addLabel(*card);
  auto change = std::make_shared<Button>();
  change->setTitle("Change");
  card->addSubview(change);
  chnageButton = change;
}

void ExistingWifiConfigTVCell::configureWithGateway(const std::shared_ptr<GatewayDevice>& gateway) {
  // A null gateway shows both labels with their prefixes and empty values.
  show(gateway ? gateway->wifiSsid : std::nullopt, gateway ? gateway->wifiBssid : std::nullopt);
}

void ExistingWifiConfigTVCell::configureWithFan(const std::shared_ptr<WifiFan>& fan) {
  show(fan ? fan->wifiSsid : std::nullopt, fan ? fan->wifiBssid : std::nullopt);
}

// Shared by both configure calls, which differ only in the device type they read.
void ExistingWifiConfigTVCell::show(const std::optional<std::string>& ssid, const std::optional<std::string>& bssid) {
  if (auto label = ssidLabel.lock()) label->setText("SSID : " + ssid.value_or(""));
  if (auto label = bssidLabel.lock()) label->setText("BSSID : " + bssid.value_or(""));
}

ConfigWifiTVCell::ConfigWifiTVCell() : TableViewCell(CellStyle::Default, kReuseIdentifier) {
  auto card = makeCard(*this);
  customView = card;
  ssidLabel = addLabel(*card);
  bssidLabel = addLabel(*card);
  auto field = std::make_shared<TextField>();
  field->placeholder = "Password";
  // Hides the typed password on screen.
  field->setSecureTextEntry(true);
  card->addSubview(field);
  passwordTextFld = field;
  auto configure = std::make_shared<Button>();
  configure->setTitle("Configure");
  configure->layer().cornerRadius = 5;
  card->addSubview(configure);
  configButton = configure;
}

void ConfigWifiTVCell::showNetwork(const std::optional<std::string>& ssidText,
                                   const std::optional<std::string>& bssidText) {
  // The values are kept in the cell as given, so absent ones stay absent. The labels show empty
  // text for them and, unlike the existing-network row, no prefix.
  ssid = ssidText;
  bssid = bssidText;
  if (auto label = ssidLabel.lock()) label->setText(ssid.value_or(""));
  if (auto label = bssidLabel.lock()) label->setText(bssid.value_or(""));
}
