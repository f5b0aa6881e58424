/*
 * Builds a settings card that holds its own inner table of three rows and acts as that table's
 * data source and delegate. The constructor nests the table in cellView inside the content view;
 * awakeFromNib registers the row class and connects the table to this cell. Rows show the labels
 * from listArray in order; a tapped row either tells helpDelegate or opens one of the maker's web
 * pages, chosen by row index.
 */
#include "screens/settings/SettingsHeaderTableViewCell.hpp"

#include "platform/ui/Application.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Nib.hpp"
#include "screens/account/MakerWebPages.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

// Registers a factory under the nib name when the program starts, so the table can make this cell
// by that name.
static const NibRegistration kSettingsHeaderNib(SettingsHeaderTableViewCell::kNibName,
                                                [] { return std::make_shared<SettingsHeaderTableViewCell>(); });

SettingsHeaderTableViewCell::SettingsHeaderTableViewCell()
    : tableview(std::make_shared<TableView>()), cellView(std::make_shared<View>()) {
  cellView->addSubview(tableview);
  contentView()->addSubview(cellView);
}

void SettingsHeaderTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  tableview->registerClass<SettingHeaderSubTVCell>(identifier);
  // Data source and delegate are taken from this cell's own shared ownership, so the cell must
  // already be held by a shared pointer, as the registered factory does.
  auto self = std::static_pointer_cast<SettingsHeaderTableViewCell>(shared_from_this());
  tableview->setDataSource(self);
  tableview->setDelegate(self);
  applyCardShadow(*cellView);
  cellView->layer().shadowOffset = {2.0, 2.0};
  tableview->layer().cornerRadius = 6.0;
}

int SettingsHeaderTableViewCell::numberOfRowsInSection(TableView&, int) { return static_cast<int>(listArray.size()); }

std::shared_ptr<TableViewCell> SettingsHeaderTableViewCell::cellForRowAt(TableView& table, const IndexPath& indexPath) {
  auto cell = table.dequeueReusableCell(identifier, indexPath);
  // If the inner table gives back no cell, a fresh row cell is made so a row is always returned.
  if (!cell) cell = std::make_shared<SettingHeaderSubTVCell>();
  // Only rows inside listArray get a label and font; any other row comes back blank.
  if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < listArray.size()) {
    cell->textLabel()->setText(listArray[static_cast<size_t>(indexPath.row)]);
    cell->textLabel()->font = Font::systemFont(15.0, FontWeight::Medium);
  }
  return cell;
}

void SettingsHeaderTableViewCell::didSelectRowAt(TableView&, const IndexPath& indexPath) {
  switch (indexPath.row) {
    case 0:
      // The delegate is held weakly; if it is gone, tapping "Help" does nothing.
      if (auto delegate = helpDelegate.lock()) delegate->didSelectHelp();
      return;
    case 1:
      // The empty path opens the maker's site root for "About"; row 2 opens the "/privacy-policy"
      // path.
      return openMakerWebPage("");
    case 2:
      return openMakerWebPage("/privacy-policy");
    default:
      return;
  }
}
