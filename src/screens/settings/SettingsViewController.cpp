/*
 * Runs the settings tab's main screen. loadView builds a header with the user's name, number,
 * place and picture above a table and a version label, holding each weakly while the view
 * hierarchy owns them. Each viewWillAppear makes a fresh presenter, fills the header from stored
 * defaults and the keychain, and reloads the table, whose list cell receives the presenter's eight
 * items and reports taps back through didSelectSettingsItem. The profile picture is shown from
 * local storage first and then replaced by the cloud's copy when online. viewWillDisappear drops
 * the presenter.
 */
#include "screens/settings/SettingsViewController.hpp"

#include "app/model/StoredKeys.hpp"
#include "cloud/UserProfileNetworkInterface.hpp"
#include "platform/Dispatch.hpp"
#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "screens/account/MakerWebPages.hpp"
#include "screens/account/PrivacyPolicyViewController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/settings/SoftWareUpdateViewController.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Reachability.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::onMainWhileAlive;

namespace {
constexpr const char* kListCell = "NewSettingsTableViewCell";
constexpr const char* kHeaderCell = "NewSettingsHeaderTableViewCell";
}  // namespace

// Item order matters: didSelectSettingsItem acts on the position in this list, so index 3 is
// "Configuration" and index 7 is "Logout".
void SettingsPresenter::loadSettingsItems() {
  newSettingsItemList = {{"ic_user", "Edit Profile"},     {"ic_about", "About Kastrel"},
                         {"ic_help", "Help & Support"},   {"ic_config", "Configuration"},
                         {"ic_privacy", "Privacy Policy"}, {"ic_update", "Software Update"},
                         {"ic_about", "Upload Logs"},     {"ico_logout", "Logout"}};
}

std::shared_ptr<SettingsViewController> SettingsViewController::instantiate() {
  return instantiateScene<SettingsViewController>();
}

void SettingsViewController::loadView() {
  ViewController::loadView();
  auto main = std::make_shared<View>();
  auto header = std::make_shared<View>();
  auto title = std::make_shared<Label>("Settings");
  auto name = std::make_shared<Label>();
  auto mobile = std::make_shared<Label>();
  auto place = std::make_shared<Label>();
  auto picture = std::make_shared<ImageView>();
  auto version = std::make_shared<Label>();
  auto table = std::make_shared<TableView>();
  for (auto child : std::initializer_list<std::shared_ptr<View>>{picture, title, name, mobile, place})
    header->addSubview(child);
  main->addSubview(header);
  main->addSubview(table);
  main->addSubview(version);
  view()->addSubview(main);
  mainView = main;
  navigationView = header;
  navigationTitleLabel = title;
  userNameLabel = name;
  userMobileNoLabel = mobile;
  navigationSubTitleLabel = place;
  userImageView = picture;
  versionLabel = version;
  settingsTableView = table;
}

void SettingsViewController::viewWillAppear(bool) {
  // The animated flag is ignored; the base class is always told false.
  BaseViewController::viewWillAppear(false);
  presenter = std::make_shared<SettingsPresenter>();
  // The presenter holds this screen only weakly; viewWillDisappear cuts that link and then drops
  // the presenter.
  presenter->view = std::dynamic_pointer_cast<SettingsViewController>(shared_from_this());
  setupHeader();
  setupTableView();
  if (auto header = navigationView.lock()) {
    header->setHidden(false);
    if (auto title = navigationTitleLabel.lock()) {
      title->textColor = Color::whiteColor();
      // The title is raised above the header's other subviews, and the header above the main
      // view's other children, so neither is covered by the table.
      header->bringSubviewToFront(title.get());
    }
    if (auto main = mainView.lock()) main->bringSubviewToFront(header.get());
  }
  setTabBarHidden(*this, false);
  setNavigationBarHidden(*this, true);
  AnalyticsManager::shared().logScreenView(usageEventName("Settings View"), kind());
}

void SettingsViewController::viewWillDisappear(bool) {
  BaseViewController::viewWillDisappear(false);
  if (presenter) presenter->view.reset();
  presenter.reset();
}

void SettingsViewController::setupHeader() {
  setTabBarHidden(*this, false);
  view()->backgroundColor = Color::systemGroupedBackground();
  if (auto header = navigationView.lock()) setLayerImage(*header, "roomDetailHeader");
  auto& defaults = platform::UserDefaults::standard();
  // Each label is filled only when its stored value exists, so a missing name or place keeps
  // whatever the label showed before.
  if (auto name = defaults.stringIfPresent(user_default::kName)) userNameLabel.lock()->setText(capitalizedWords(*name));
  if (auto place = defaults.stringIfPresent(user_default::kPlaceName)) {
    auto label = navigationSubTitleLabel.lock();
    label->setText(capitalizedWords(*place));
    label->textColor = Color::whiteColor();
    label->textAlignment = TextAlignment::Left;
  }
  // The stored keychain user name is shown as the mobile number behind a fixed prefix.
  if (auto mobile = platform::Keychain::shared().string(keychain_item::kUserName))
    userMobileNoLabel.lock()->setText("+91- " + capitalizedWords(*mobile));
  setStatusBarColor(*this);
  loadProfilePicture();
}

namespace {

ImagePtr decodedPicture(const std::optional<platform::Bytes>& bytes) {
  // Missing or empty bytes yield no image, so callers fall back to the "user" placeholder.
  return bytes && !bytes->empty() ? Image::withData(*bytes) : nullptr;
}

}  // namespace

void SettingsViewController::loadProfilePicture() {
  auto picture = userImageView.lock();
  if (!picture) return;
  picture->layer().borderWidth = 5.0;
  picture->layer().borderColor = Color::systemGroupedBackground();
  // The placeholder appears first, and a decodable stored picture replaces it right away without
  // waiting for the network.
  picture->image = Image::named("user");
  if (auto stored = platform::UserDefaults::standard().object(user_default::kProfilePicture);
      stored && stored->asBytes()) {
    if (auto image = decodedPicture(*stored->asBytes())) picture->image = image;
  }
  // Half the width as corner radius turns the square view into a circle; an 80-point view gets
  // radius 40.
  picture->layer().cornerRadius = picture->frame().size.width / 2;
  picture->layer().masksToBounds = true;
  // Offline, the stored or placeholder picture stays and no request is made.
  if (!Reachability::isConnectedToNetwork()) return;
  UserProfileNetworkInterface::shared().getProfilePicture(
      onMainWhileAlive(this, [](SettingsViewController& self, const std::optional<platform::Bytes>& bytes) {
        auto& defaults = platform::UserDefaults::standard();
        // The cloud reply overwrites the stored picture, and an absent reply removes it, so the
        // next appearance starts from the latest known state.
        if (bytes) {
          defaults.set(user_default::kProfilePicture, *bytes);
        } else {
          defaults.remove(user_default::kProfilePicture);
        }
        auto image = decodedPicture(bytes);
        // An empty or undecodable reply shows the placeholder again.
        if (auto view = self.userImageView.lock()) view->image = image ? image : Image::named("user");
      }));
}

void SettingsViewController::setupTableView() {
  auto table = settingsTableView.lock();
  // Both cell nibs are registered by name on every appearance before the reload reads them.
  table->registerNib(kListCell, kListCell);
  table->registerNib(kHeaderCell, kHeaderCell);
  table->separatorStyle = TableView::SeparatorStyle::None;
  table->backgroundColor = Color::clear();
  auto self = std::dynamic_pointer_cast<SettingsViewController>(shared_from_this());
  table->setDataSource(self);
  table->setDelegate(self);
  table->reloadData();
}

std::shared_ptr<TableViewCell> SettingsViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  const auto fillList = [this](const std::shared_ptr<NewSettingsTableViewCell>& cell) {
    cell->cellDelegate = std::dynamic_pointer_cast<SettingsViewController>(shared_from_this());
    // Each list cell receives the whole item list and this screen as its delegate; with no
    // presenter it gets an empty list.
    cell->configure(presenter ? presenter->newSettingsItemList : std::vector<NewSettingsItemStruct>{});
    return cell;
  };
  // Row 1 uses the header cell when one of that class comes back; otherwise it falls through to
  // the list cell like every other row.
  if (indexPath.row == 1) {
    if (auto header = table.dequeueReusableCell(kHeaderCell, indexPath);
        std::dynamic_pointer_cast<NewSettingsHeaderTableViewCell>(header))
      return header;
  }
  auto cell = std::dynamic_pointer_cast<NewSettingsTableViewCell>(table.dequeueReusableCell(kListCell, indexPath));
  // If no list cell of the expected class is available, a blank plain cell is returned.
  if (!cell) return std::make_shared<TableViewCell>();
  return fillList(cell);
}

std::optional<double> SettingsViewController::heightForRowAt(TableView&, const IndexPath& indexPath) {
  // Row 0 gets kListRowHeight and every other row gets zero height.
  return indexPath.row == 0 ? kListRowHeight : 0.0;
}

void SettingsViewController::push(std::shared_ptr<ViewController> screen, bool animated, bool showNavigationBar) {
  auto* navigation = navigationController();
  if (!screen || !navigation) return;
  // Screens pushed with the navigation bar shown also get the over-full-screen presentation style.
  if (showNavigationBar) {
    navigation->setNavigationBarHidden(false);
    screen->modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
  }
  navigation->pushViewController(std::move(screen), animated);
}

void SettingsViewController::didSelectSettingsItem(int index) {
  const auto main = Storyboard::main();
  switch (index) {
    case 0:
      // The indexes follow newSettingsItemList; any index without a case here returns without
      // doing anything.
      return push(main.instantiate<ViewController>("UserProfileViewController"), true, false);
    case 2:
      return push(main.instantiate<ViewController>("HelpViewController"), false, false);
    case 3:
      // The configuration screen is pushed with the navigation bar shown.
      return push(main.instantiate<ViewController>("SettingsConfigViewController"), false, true);
    case 4:
      return openPrivacyPolicy();
    case 5:
      return openSoftwareUpdate();
    case 6:
      return mailTodaysLog();
    case 7:
      // Logout first asks whether to save the configuration before signing out.
      return askSaveConfigurationBeforeLogout();
    default:
      return;
  }
}

void SettingsViewController::openPrivacyPolicy() {
  // The page is titled "Privacy Policy" but opens the terms-and-conditions path on the maker's
  // site, presented over the full screen.
  PrivacyPolicyViewController::open(*this, "Privacy Policy", std::nullopt, makerWebPage("/terms-and-conditions.php"),
                                    ModalPresentationStyle::OverFullScreen);
}

// The update screen is pushed without animation and with the navigation bar shown.
void SettingsViewController::openSoftwareUpdate() { push(SoftWareUpdateViewController::instantiate(), false, true); }
