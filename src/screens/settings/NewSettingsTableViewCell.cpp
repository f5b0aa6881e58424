/*
 * Builds and fills the three settings cells and registers their nib factories. The outer card cell
 * owns an inner table whose data source and delegate are the card itself. configure stores the
 * items and reloads that table, and the inner rows are sub-cells dequeued under `identifier`. The
 * card adds one row after the items for the version. On selection it opens the maker page for row
 * 1 and passes each item row to `cellDelegate`.
 */
#include "screens/settings/NewSettingsTableViewCell.hpp"

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Nib.hpp"
#include "screens/account/MakerWebPages.hpp"
#include "screens/settings/AppBundle.hpp"

using namespace platform::ui;
using platform::runOnMainWhileAlive;

// Each registration ties a nib name to a factory, so loading that name makes a cell of the
// matching class.
static const NibRegistration kNewSettingsTableViewCellNib("NewSettingsTableViewCell",
                                                          [] { return std::make_shared<NewSettingsTableViewCell>(); });
static const NibRegistration kNewSettingsSubTableViewCellNib(
    "NewSettingsSubTableViewCell", [] { return std::make_shared<NewSettingsSubTableViewCell>(); });
static const NibRegistration kNewSettingsHeaderTableViewCellNib(
    "NewSettingsHeaderTableViewCell", [] { return std::make_shared<NewSettingsHeaderTableViewCell>(); });

NewSettingsSubTableViewCell::NewSettingsSubTableViewCell()
    : title_(std::make_shared<Label>()), icon_(std::make_shared<ImageView>()), arrow_(std::make_shared<ImageView>()) {
  contentView()->addSubview(icon_);
  contentView()->addSubview(title_);
  contentView()->addSubview(arrow_);
  arrow_->image = Image::named("right_arrow");
  // The public weak pointers stay valid because the private shared pointers own the same views for
  // the cell's whole life.
  titleLabel = title_;
  iconImageView = icon_;
  rightArrowIcon = arrow_;
}

void NewSettingsSubTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  backgroundColor = Color::clear();
  selectionStyle = CellSelectionStyle::None;
}

NewSettingsHeaderTableViewCell::NewSettingsHeaderTableViewCell()
    : cellView(std::make_shared<View>()), placeNameLabel(std::make_shared<Label>()) {
  cellView->addSubview(placeNameLabel);
  contentView()->addSubview(cellView);
  selectionStyle = CellSelectionStyle::None;
}

void NewSettingsHeaderTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  for (View* v : {static_cast<View*>(this), contentView().get(), cellView.get()})
    v->backgroundColor = Color::systemGroupedBackground();
}

NewSettingsTableViewCell::NewSettingsTableViewCell()
    : tableView(std::make_shared<TableView>()), cellView(std::make_shared<View>()) {
  cellView->addSubview(tableView);
  contentView()->addSubview(cellView);
}

void NewSettingsTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  tableView->registerNib(identifier, identifier);
  // shared_from_this requires the cell to be held by a shared pointer already, as the nib
  // factories above make it.
  auto self = std::dynamic_pointer_cast<NewSettingsTableViewCell>(shared_from_this());
  tableView->setDataSource(self);
  tableView->setDelegate(self);
  cellView->backgroundColor = Color::whiteColor();
  backgroundColor = Color::systemGroupedBackground();
  contentView()->backgroundColor = Color::systemGroupedBackground();
  Layer& card = cellView->layer();
  card.shadowColor = Color::black();
  card.shadowOpacity = 0.2;
  card.shadowRadius = 5.0;
  card.shadowOffset = {1.0, 1.0};
  card.cornerRadius = 8.0;
  selectionStyle = CellSelectionStyle::None;
}

void NewSettingsTableViewCell::configure(std::vector<NewSettingsItemStruct> list) {
  listArray = std::move(list);
  runOnMainWhileAlive(this, [](NewSettingsTableViewCell& self) { self.tableView->reloadData(); });
}

// One extra row holds the version: with 6 items the inner table has rows 0 to 6.
int NewSettingsTableViewCell::numberOfRowsInSection(TableView&, int) { return static_cast<int>(listArray.size()) + 1; }

std::shared_ptr<TableViewCell> NewSettingsTableViewCell::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<NewSettingsSubTableViewCell>(table.dequeueReusableCell(identifier, indexPath));
  if (!cell) return std::make_shared<TableViewCell>();
  const int n = static_cast<int>(listArray.size());
  const int row = indexPath.row;
  auto title = cell->titleLabel.lock();
  auto icon = cell->iconImageView.lock();
  auto arrow = cell->rightArrowIcon.lock();
  // The version row uses the cell's built-in text label and blanks the custom title, icon and
  // arrow; its text is set only when the bundle reports a short version.
  if (row == n) {
    if (auto version = bundleShortVersion()) cell->textLabel()->setText("Version " + *version);
    cell->textLabel()->textColor = Color::systemGray();
    cell->textLabel()->textAlignment = TextAlignment::Center;
    cell->textLabel()->font = Font::systemFont(12.0, FontWeight::Medium);
    title->setText("");
    icon->image = nullptr;
    arrow->setHidden(true);
    return cell;
  }
  const auto& item = listArray[static_cast<size_t>(row)];
  title->setText(item.title);
  icon->image = Image::named(item.image.value_or(""));
  // With 6 items, rows 3 and 4 hide their arrows and every other item row shows one.
  arrow->setHidden(row == n - 3 || row == n - 2);
  return cell;
}

void NewSettingsTableViewCell::didSelectRowAt(TableView&, const IndexPath& indexPath) {
  const int row = indexPath.row;
  // Row 1 opens the maker page and is then also handed to the delegate like any other item row.
  if (row == 1) openMakerWebPage("");
  // The version row, at index listArray.size(), goes no further.
  if (row >= static_cast<int>(listArray.size())) return;
  if (auto delegate = cellDelegate.lock()) delegate->didSelectSettingsItem(row);
}
