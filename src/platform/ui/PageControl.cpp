/*
 * Keeps the current page between zero and pages minus one; a tap moves it one page and sends
 * ValueChanged only if it moved.
 */
#include "platform/ui/PageControl.hpp"

#include <algorithm>

namespace platform::ui {

void PageControl::setNumberOfPages(int pages) {
  pages_ = std::max(0, pages);
  setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page) { current_ = std::clamp(page, 0, std::max(0, pages_ - 1)); }

bool PageControl::tapTowards(bool forward) {
  if (!isInteractable()) return false;
  auto keep = weak_from_this().lock();
  const int before = current_;
  setCurrentPage(current_ + (forward ? 1 : -1));
  // At either end a tap still returns true but sends nothing.
  if (current_ != before) sendActions(ValueChanged);
  return true;
}

}  // namespace platform::ui
