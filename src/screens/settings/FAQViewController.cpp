/*
 * Shows the help screen's questions as a table of rows that open and close. entries builds the
 * fixed question-and-answer pairs and splices in the care number and mail from the settings store,
 * and viewDidLoad appends them to faqArray with every row collapsed. cellForRowAt draws a row's
 * answer and arrow from its expanded flag. Selecting a row flips that flag and reloads the whole
 * table on a later main-queue turn. The header band's back action pops the screen without
 * animation.
 */
#include "screens/settings/FAQViewController.hpp"

#include "platform/Dispatch.hpp"
#include "platform/Settings.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/common/ScreenChrome.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/ViewControllerExtensions.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;

namespace {
// A private-use character that the answers carry as they were written.
constexpr const char* kMark = "\xEF\x81\x8A";
}  // namespace

FAQTableViewCell::FAQTableViewCell()
    : questionLabel(std::make_shared<Label>()),
      answerLabel(std::make_shared<Label>()),
      arrowImageView(std::make_shared<ImageView>()) {
  // With zero lines the question and the answer wrap over as many lines as their text needs.
  questionLabel->numberOfLines = 0;
  answerLabel->numberOfLines = 0;
  contentView()->addSubview(questionLabel);
  contentView()->addSubview(arrowImageView);
  contentView()->addSubview(answerLabel);
  // The cell is clear so the table and screen background show through it.
  backgroundColor = Color::clear();
}

std::vector<FaqModelStruct> FAQViewController::entries() {
  // Both values fall back to empty strings when the settings lack them, and they are read on each
  // call of entries.
  const std::string number = platform::Settings::string(kCareNumberSetting, "");
  const std::string mail = platform::Settings::string(kCareMailSetting, "");
  // Each pair is a question followed by its answer. Only the first and the last answers change
  // with the number and mail; the rest are fixed text. kMark is spliced in as its raw bytes.
  const std::pair<std::string, std::string> texts[] = {
      {"How can I get the switches installed?",
       "Please get in touch with the dealer you have bought the switches from, you will get our trusted electrician "
       "partner\u2019s contact. Else, please call/write back to Kastrel Care (" +
           number + " or" + mail + ")"},
      {"How complicated are these switches? Anything I should pre-plan?",
       std::string("These switches are extremely easy and simple to use. Electricians can install and configure it. "
                   "You just need to personalize it to your taste") +
           kMark +
           ".Apart from additional feature of smartphone control, best part of this solution is \u2013you can always "
           "fall back to basic manual operation. Even if some technology error happens, it will always work like a "
           "normalswitch.\n\nThere is absolutely no pre-planning/wiring/investment required for these switches. All "
           "you need to do isto buy these switches and get it installed \u2013 again, like any other switch" +
           kMark},
      {"How can I trust any electrician? Is it secure to give access to my connected switches to electrician? Is my "
       "information safe?",
       "The electrician recommended will be Kastrel Trusted electrician, we have very limited electricians whom we have "
       "trained for the purpose. \n\nThe electrician will be able to access your switches only once you have shared an "
       "OTP and validated him. Once the installation happens the electrician will pass on the access to you and will "
       "be locked out of your system. We erase the data from electrician tab once installation is done and handover "
       "happens. So, it\u2019s very safe! "},
      {"What is the range of cover of the connected switches? Can I control my ground floor switches from my first "
       "floor?",
       "Ans.These switches have seamless connectivity upto 30 feet at Line of Sight with no obstruction in-between. "
       "With mesh technology, smart switches can connect with each other and can form extremely long mesh chain. So, "
       "with enough switches, all your floors can be connected and controlled.\nHowever, if you want to make all "
       "floors inter-connected we insist you connect some switches along the staircase as well.\nTo understand "
       "better, please get in touch with Kastrel Care."},
      {"My appliances are not mapped properly (Ex- A light switch has been mapped as Fan). How can I correct it?",
       "- A small long-touch on the load icon will lead you to an editing screen. You can change both the name "
       "(spelling) and load diagram (pneumonic) there."},
      {"My room is named wrongly (ex. Bed Room as Kid\u2019s Room). How can I change it?",
       "Once you go inside a room in the app, you can see three dots in the right top corner. Touching it will gives "
       "option to rename the room."},
      {"What happens if my Bluetooth is disconnected?",
       "The app will show you an error message in-case the Bluetooth connection is not proper or is lost. You can try "
       "resetting the Bluetooth (Switch ON & OFF). If the error persists, please reach back to the electrician or "
       "Kastrel Service team.\nAlso, remember \u2013 your basic switch will always work manually, like any other "
       "switch. So, you are always in control!"},
      {"Can I connect through WiFi/Internet? Is there a way to control my loads from outside home?",
       "Once you have understood the app well and it\u2019s stabilized with Bluetooth, we will shortly offer an update "
       "with a gateway connection and you can then control your switches from anywhere using internet."},
      {"Who can I reach to incase of any problem/error with switches or app?",
       "Although we assure the chances of error are very minimal, you can always call back your electrician for "
       "troubleshooting with switches (hardware). In-case you cannot reach to the electrician or if he cannot solve "
       "the problem, please get in touch with Kastrel Care."},
      {"What is my company touchpoint? What is the customer care number?",
       "Ans.Kastrel service team is always at your disposal to ensure your satisfaction. We have a dedicated Kastrel "
       "Care No. " +
           number + " & email ID- " + mail + " that you can reach to. We will close the issue at the soonest."},
  };
  std::vector<FaqModelStruct> list;
  // Every entry starts with its expanded flag false, so all rows open collapsed.
  for (const auto& [question, answer] : texts) list.push_back({question, answer, false});
  return list;
}

std::shared_ptr<FAQViewController> FAQViewController::instantiate() { return instantiateScene<FAQViewController>(); }

void FAQViewController::loadView() {
  ViewController::loadView();
  // Back runs didTapOnback, the same path a maintainer changing the back behaviour must follow.
  auto band = addHeaderBand(*this, [this] { didTapOnback(); });
  auto table = std::make_shared<TableView>();
  view()->addSubview(table);
  // The header pieces are kept for the raiseHeaderBand call in viewWillAppear.
  navigationView = band.header;
  backButton = band.back;
  navigationTitleLabel = band.title;
  faqTableView = table;
}

void FAQViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // viewWillAppear hides the navigation bar again, so this setting does not last until the screen
  // shows.
  setNavigationBarHidden(*this, false);
  auto table = faqTableView.lock();
  auto self = std::dynamic_pointer_cast<FAQViewController>(shared_from_this());
  table->setDelegate(self);
  table->setDataSource(self);
  // Cells are registered under identifier, the same key cellForRowAt dequeues with.
  table->registerClass<FAQTableViewCell>(identifier);
  table->separatorStyle = TableView::SeparatorStyle::None;
  view()->backgroundColor = colorFromHex("#fafcff");
  table->backgroundColor = Color::clear();
  // The entries are appended to faqArray, so each run of this method adds a full set of rows.
  for (auto& entry : entries()) faqArray.push_back(std::move(entry));
}

void FAQViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Both bars are hidden, which leaves the header band as the only title bar; the band gets the
  // title FAQ's.
  setTabBarHidden(*this, true);
  setNavigationBarHidden(*this, true);
  raiseHeaderBand(navigationView, backButton, navigationTitleLabel, std::optional<std::string>("FAQ's"));
  setStatusBarColor(*this);
  // The screen view is logged on every appearance, not only the first.
  AnalyticsManager::shared().logScreenView(usageEventName("Settings FAQ"), kind());
}

std::shared_ptr<TableViewCell> FAQViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  // The cell is dequeued without an index path; a cell of another class yields a blank plain cell.
  auto cell = std::dynamic_pointer_cast<FAQTableViewCell>(table.dequeueReusableCell(identifier));
  if (!cell) return std::make_shared<TableViewCell>();
  const auto& entry = faqArray[static_cast<size_t>(indexPath.row)];
  // An unset flag counts as collapsed.
  const bool open = entry.isExapnded.value_or(false);
  cell->questionLabel->setText(entry.question);
  // A collapsed row gets an empty answer and the ic_close arrow, so only its question shows.
  cell->answerLabel->setText(open ? entry.answer : std::string());
  cell->arrowImageView->image = Image::named(open ? "ic_open" : "ic_close");
  cell->selectionStyle = CellSelectionStyle::None;
  return cell;
}

void FAQViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
  auto& entry = faqArray[static_cast<size_t>(indexPath.row)];
  // Flips the row's flag, so an unset or false flag becomes true and true becomes false; several
  // rows can be open at once.
  entry.isExapnded = !entry.isExapnded.value_or(false);
  // The reload is posted to the main queue and skipped if the screen is gone by then; reloadData
  // redraws every row, not just the one selected.
  runOnMainWhileAlive(this, [](FAQViewController& self) {
    if (auto table = self.faqTableView.lock()) table->reloadData();
  });
}

void FAQViewController::didTapOnback() {
  if (auto* navigation = navigationController()) navigation->popViewController(false);
}
