/*
 * Runs a bar item's action on a tap, and replaces a navigation item's left or right items with a
 * single item or with none.
 */
#include "platform/ui/BarButtonItem.hpp"

namespace platform::ui {

bool BarButtonItem::tap() {
  if (!isEnabled || !action) return false;
  action(*this);
  return true;
}

void NavigationItem::setLeftBarButtonItem(BarButtonItemPtr item) {
  leftBarButtonItems.clear();
  if (item) leftBarButtonItems.push_back(std::move(item));
}

void NavigationItem::setRightBarButtonItem(BarButtonItemPtr item) {
  rightBarButtonItems.clear();
  if (item) rightBarButtonItems.push_back(std::move(item));
}

}  // namespace platform::ui
