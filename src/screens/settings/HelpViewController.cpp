/*
 * Runs the help screen and its two cell kinds. On each appearance the screen rebuilds `helpList`
 * from the settings and reloads. Each outer row is a HelpTableViewCell that shows one Help's icon
 * and title and feeds its own non-scrolling inner table, with one MessageTableViewCell per contact
 * or document. A tap climbs back through weak delegate pointers, from button cell to row cell to
 * screen. The screen's messageButtonTapped then decides by HelpType whether to dial, open
 * WhatsApp, show a manual or open a video link.
 */
#include "screens/settings/HelpViewController.hpp"

#include <algorithm>

#include "platform/Settings.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/PrivacyPolicyViewController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "screens/settings/UrlText.hpp"
#include "utilities/Helper.hpp"

using namespace platform::ui;

namespace {

constexpr const char* kHelpCell = "HelpTableViewCell";
constexpr const char* kMessageCell = "MessageTableViewCell";

// Strips only plain spaces, so "12 34" becomes "1234"; tabs and dashes stay.
std::string withoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Opens the address when it is one the phone can open; false otherwise.
bool openIfPossible(const std::string& address) {
  auto& application = Application::shared();
  if (!application.canOpenURL(address)) return false;
  application.open(address);
  return true;
}

}  // namespace

MessageTableViewCell::MessageTableViewCell() : messageButton(std::make_shared<Button>()) {
  contentView()->addSubview(messageButton);
  messageButton->addTarget(this, [this](Control&) { helpButtonAction(); }, TouchUpInside);
  selectionStyle = CellSelectionStyle::None;
}

void MessageTableViewCell::configure(const std::optional<std::string>& text, std::optional<HelpType> type,
                                     bool whatsApp) {
  messageButton->setTitle(text);
  // Stores the type and title so a later tap can be reported without looking back at the row's
  // data; the button shows the same text it reports.
  heplType = type;
  buttonTitle = text;
  isWhatsAppNumber = whatsApp;
}

void MessageTableViewCell::helpButtonAction() {
  auto target = delegate.lock();
  // Does nothing until configure has set a type, or once the delegate has gone.
  if (!heplType || !target) return;
  target->messageButtonTapped(*heplType, buttonTitle, isWhatsAppNumber);
}

HelpTableViewCell::HelpTableViewCell()
    : helpTableView(std::make_shared<TableView>()),
      iconImage(std::make_shared<ImageView>()),
      titleLabel(std::make_shared<Label>()),
      seperatorView(std::make_shared<View>()) {
  for (auto child : std::initializer_list<std::shared_ptr<View>>{iconImage, titleLabel, helpTableView, seperatorView})
    contentView()->addSubview(child);
  helpTableView->registerClass<MessageTableViewCell>(kMessageCell);
  helpTableView->separatorStyle = TableView::SeparatorStyle::None;
  helpTableView->isScrollEnabled = false;
  selectionStyle = CellSelectionStyle::None;
}

void HelpTableViewCell::awakeFromNib() {
  // shared_from_this needs the cell to be owned by a shared pointer already, which is why the
  // screen's cell factory calls this right after make_shared.
  auto self = std::dynamic_pointer_cast<HelpTableViewCell>(shared_from_this());
  helpTableView->setDataSource(self);
  helpTableView->setDelegate(self);
}

void HelpTableViewCell::configure() {
  // Without a Help or an icon name the image is cleared, so a reused cell keeps no stale icon; the
  // inner table reloads to match the new Help.
  iconImage->image = help && help->icon ? Image::named(*help->icon) : nullptr;
  titleLabel->setText(help ? help->title : std::nullopt);
  helpTableView->reloadData();
}

int HelpTableViewCell::numberOfRowsInSection(TableView&, int) {
  return help ? static_cast<int>(help->list.size()) : 0;
}

std::shared_ptr<TableViewCell> HelpTableViewCell::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  // Rows past the count get an empty cell; the count is zero without a Help, so `help` is set
  // whenever the indexing below runs.
  if (indexPath.row >= numberOfRowsInSection(table, 0)) return std::make_shared<TableViewCell>();
  auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(table.dequeueReusableCell(kMessageCell, indexPath));
  if (!cell) return std::make_shared<TableViewCell>();
  const auto& mode = help->list[static_cast<size_t>(indexPath.row)];
  cell->configure(mode.mailOrNumber, help->type, mode.isWhatsAppNumber);
  // The row cell becomes the button's delegate, so taps pass upward through messageButtonTapped
  // below.
  cell->delegate = std::dynamic_pointer_cast<HelpTableViewCell>(shared_from_this());
  return cell;
}

void HelpTableViewCell::messageButtonTapped(HelpType type, const std::optional<std::string>& text, bool whatsApp) {
  if (auto target = delegate.lock()) target->messageButtonTapped(type, text, whatsApp);
}

std::shared_ptr<HelpViewController> HelpViewController::instantiate() { return instantiateScene<HelpViewController>(); }

void HelpViewController::loadView() {
  ViewController::loadView();
  auto table = std::make_shared<TableView>();
  view()->addSubview(table);
  helpTableView = table;
}

void HelpViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("Help");
  auto table = helpTableView.lock();
  table->registerClass(
      [] {
        auto cell = std::make_shared<HelpTableViewCell>();
        cell->awakeFromNib();
        return cell;
      },
      kHelpCell);
  auto self = std::dynamic_pointer_cast<HelpViewController>(shared_from_this());
  table->setDataSource(self);
  table->setDelegate(self);
}

void HelpViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setTabBarHidden(*this, true);
  auto table = helpTableView.lock();
  table->separatorStyle = TableView::SeparatorStyle::None;
  // Rebuilding on every appearance picks up changed settings for the two numbers.
  loadHelpList();
  table->reloadData();
}

void HelpViewController::loadHelpList() {
  using platform::Settings;
  // Four topics in fixed order. The call and WhatsApp topics hold one entry each, read from the
  // settings with an empty default. The manual and video topics hold two entries each, whose
  // titles are matched word for word in messageButtonTapped, so renaming one here needs the same
  // change there.
  helpList = {
      {"Call us at", "call_icon", HelpType::call, {{Settings::string(kCustomerCareSetting, ""), "call_icon", false}}},
      {"Whatsapp us at", "whatsapp_icon", HelpType::whatsapp,
       {{Settings::string(kWhatsAppSetting, ""), "call_icon", true}}},
      {"Instruction Manual",
       "instructions",
       HelpType::instruction,
       {{"Smart Fan Instruction Manual", std::nullopt, false}, {"Smart Switch Instruction Manual", std::nullopt, false}}},
      {"Smart Fan Installation Video",
       "youtube",
       HelpType::video,
       {{"Video(English)", std::nullopt, false}, {"Video(Hindi)", std::nullopt, false}}},
  };
}

std::shared_ptr<TableViewCell> HelpViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  // A reused cell gets fresh help data, delegate and separator state on every call, so nothing
  // from an earlier row survives.
  auto cell = std::dynamic_pointer_cast<HelpTableViewCell>(table.dequeueReusableCell(kHelpCell));
  if (!cell) return std::make_shared<TableViewCell>();
  cell->help = helpList[static_cast<size_t>(indexPath.row)];
  cell->configure();
  cell->delegate = std::dynamic_pointer_cast<HelpViewController>(shared_from_this());
  const bool last = indexPath.row == static_cast<int>(helpList.size()) - 1;
  cell->hideSeperatorView = last ? std::optional<bool>(true) : std::nullopt;
  cell->seperatorView->setHidden(last);
  return cell;
}

std::optional<double> HelpViewController::heightForRowAt(TableView&, const IndexPath& indexPath) {
  const auto type = helpList[static_cast<size_t>(indexPath.row)].type;
  // Call and WhatsApp rows, with one button each, take 85 points; the two-button topics take 130.
  return type == HelpType::call || type == HelpType::whatsapp ? 85.0 : 130.0;
}

void HelpViewController::didTapOnBackBUtton() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}

void HelpViewController::showDocument(const std::string& pdfName, const std::string& title) {
  PrivacyPolicyViewController::open(*this, title, pdfName, std::nullopt);
}

void HelpViewController::messageButtonTapped(HelpType type, const std::optional<std::string>& text, bool) {
  if (!text) return;
  switch (type) {
    case HelpType::call: {
      const std::string address = "tel://" + withoutBlanks(*text);
      if (isValidUrl(address)) openIfPossible(address);
      return;
    }
    case HelpType::whatsapp: {
      const std::string address = queryAllowedEncode("whatsapp://send?phone=" + withoutBlanks("91" + *text));
      if (isValidUrl(address) && !openIfPossible(address)) Helper::showToast("Whatsapp is not installed in this device");
      return;
    }
    case HelpType::instruction:
      // The button title chooses the document name and the screen title handed to
      // PrivacyPolicyViewController::open; any other title does nothing.
      if (*text == "Smart Fan Instruction Manual") showDocument("Smart Fan Instruction", "Smart Fan Instructions");
      if (*text == "Smart Switch Instruction Manual")
        showDocument("Smart Switch Instruction", "Smart Switch Instructions");
      return;
    case HelpType::video: {
      // The title picks which setting holds the link; an unknown title returns with no toast,
      // while a link that cannot be opened shows one.
      const char* setting = *text == "Video(English)" ? kEnglishVideoSetting
                            : *text == "Video(Hindi)" ? kHindiVideoSetting
                                                      : nullptr;
      if (!setting) return;
      if (!openIfPossible(platform::Settings::string(setting, "")))
        Helper::showToast("Youtube is not installed in this device");
      return;
    }
  }
}
