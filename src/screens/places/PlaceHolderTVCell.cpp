/*
 * Registers the cell for its nib identifier and gives each row a clear background.
 */
#include "screens/places/PlaceHolderTVCell.hpp"

#include "platform/ui/Nib.hpp"

using namespace platform::ui;

// A static registration maps the reuse identifier to a factory that makes a new cell.
static const NibRegistration kPlaceHolderTVCellNib(PlaceHolderTVCell::kReuseIdentifier,
                                                   [] { return std::make_shared<PlaceHolderTVCell>(); });

PlaceHolderTVCell::PlaceHolderTVCell() : TableViewCell(CellStyle::Default, kReuseIdentifier) {}

void PlaceHolderTVCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  backgroundColor = Color::clear();
  contentView()->backgroundColor = Color::clear();
}
