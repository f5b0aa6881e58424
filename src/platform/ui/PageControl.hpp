#pragma once
// A row of page dots. tap() on the side before or after the current dot moves
// it by one page and sends ValueChanged, as a person's tap does.
#include <optional>

#include "platform/ui/Control.hpp"

namespace platform::ui {

class PageControl : public Control {
 public:
  using Control::Control;
  const char* kind() const override { return "PageControl"; }

  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int pages);
  int currentPage() const { return current_; }
  // Clamped to the pages.
  void setCurrentPage(int page);
  std::optional<Color> pageIndicatorTintColor;
  std::optional<Color> currentPageIndicatorTintColor;
  bool hidesForSinglePage = false;

  bool tapTowards(bool forward);
  bool tap() override { return tapTowards(true); }

 private:
  int pages_ = 0;
  int current_ = 0;
};

}  // namespace platform::ui
