/*
 * Builds and fills the room screen's tile. The constructor adds the icon, the name, a 3-point
 * status bar, a state label and a ">" menu button to the content view, and keeps the last three
 * only through weak fields. configure() takes the load path or the gateway path by the item's
 * dynamic type. A load that is on gets a gradient layer on its bar, while a gateway shows the
 * shared connection flag. Cells are reused, so prepareForReuse(), the off path and the gateway
 * path all strip the bar's sublayers and set the two layout values again.
 */
#include "screens/home/RoomViewCell.hpp"

#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "connectivity/ConnectivityManager.hpp"
#include "connectivity/WiFiManager.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"
#include "screens/places/TypeNames.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

RoomViewCell::RoomViewCell() {
  setReuseIdentifier(kReuseIdentifier);
  imageView = std::make_shared<ImageView>();
  textLabel = std::make_shared<Label>();
  auto bar = std::make_shared<View>(Rect{0, 0, 3, 20});
  auto state = std::make_shared<Label>();
  auto menu = std::make_shared<Button>();
  menu->setTitle(">");
  // After this loop the bar, state label and menu are held only by the weak fields below and by
  // whatever else holds them, so every later use locks them and skips a null.
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{imageView, textLabel, bar, state, menu})
    contentView()->addSubview(v);
  statusView = bar;
  statusLabel = state;
  menuButton = menu;
  applyTileStyle(*this);
}

std::string RoomViewCell::iconName(const std::string& type, bool on) {
  return normalisedType(type) + (on ? "_on" : "_off");
}

void RoomViewCell::configure(const BleDevice& item) {
  // A load without a type, or with a type but no name, leaves the cell as it is. Only status 1
  // counts as on.
  if (const auto* load = dynamic_cast<const Device*>(&item)) {
    if (!load->deviceType) return;
    const std::string image = iconName(*load->deviceType, load->status == 1);
    if (load->name) configureLoad(image, *load->name, load->status);
  } else if (const auto* gateway = dynamic_cast<const GatewayDevice*>(&item)) {
    configureGateway(*gateway);
  }
}

void RoomViewCell::configureLoad(const std::string& imageName, const std::string& name, int64_t status) {
  // The icon and the name are set only when the catalog has that image. The state label, bar and
  // button below are updated either way.
  if (ImageCatalog::shared().contains(imageName)) {
    imageView->image = Image::named(imageName);
    textLabel->setText(capitalizedWords(name));
  }
  // These restore the load's layout values, which the gateway path sets to 0 and 3.
  statusViewWidthConstraints = 3.0;
  statusLabelLeadingConstraints = 7.0;
  auto state = statusLabel.lock();
  auto menu = menuButton.lock();
  // Status 1 is on. Any other value, 0 or not, gets the off look.
  if (status == 1) {
    if (state) state->setText("On");
    addStatusGradient();
    textLabel->textColor = Color::black();
    if (menu) menu->setImage(Image::named("rightArrow_active"));
  } else {
    if (state) state->setText("Off");
    removeStatusGradient();
    if (auto bar = statusView.lock()) bar->backgroundColor = colorFromHex("#DADDE4");
    textLabel->textColor = Color::gray();
    if (menu) menu->setImage(Image::named("rightArrow_Inactive"));
  }
}

void RoomViewCell::configureGateway(const GatewayDevice& gateway) {
  // The state comes from the Wi-Fi manager's single connection flag, so every gateway tile shows
  // the same value.
  if (auto bar = statusView.lock()) bar->setHidden(false);
  if (auto state = statusLabel.lock())
    state->setText(ConnectivityManager::shared().wifiManager.isGWConncted ? "Connected" : "Disconnected");
  textLabel->setText(gateway.name.value_or(""));
  if (auto menu = menuButton.lock()) menu->setImage(Image::named("rightArrow_active"));
  imageView->image = Image::named("gateway_room");
  // A zero width collapses the status bar. The label's leading value shrinks to 3 to match.
  statusViewWidthConstraints = 0.0;
  statusLabelLeadingConstraints = 3.0;
  removeStatusGradient();
}

void RoomViewCell::addStatusGradient() {
  auto bar = statusView.lock();
  if (!bar) return;
  // The bar is rounded and clipped, so the gradient stays inside it.
  bar->layer().cornerRadius = 1.4;
  bar->setClipsToBounds(true);
  auto gradient = std::make_shared<GradientLayer>();
  gradient->frame = bar->layer().bounds();
  // The gradient covers only the 3-point width, whatever the bar's bounds are.
  gradient->frame.size.width = 3.0;
  gradient->colors = {colorFromHex("#00BB43"), colorFromHex("#00D04B"), colorFromHex("#0AF58D"),
                      colorFromHex("#0AF58D").withAlphaComponent(0.0)};
  bar->backgroundColor = Color::whiteColor();
  // Each call adds one more gradient layer. The removal paths take off all of them at once.
  bar->layer().addSublayer(gradient);
}

void RoomViewCell::removeStatusGradient() {
  auto bar = statusView.lock();
  if (!bar) return;
  while (!bar->layer().sublayers().empty()) bar->layer().sublayers().back()->removeFromSuperlayer();
}

// Drops any gradient and restores the load layout values before the cell shows another item.
void RoomViewCell::prepareForReuse() {
  CollectionViewCell::prepareForReuse();
  removeStatusGradient();
  statusViewWidthConstraints = 3.0;
  statusLabelLeadingConstraints = 7.0;
}
