/*
 * Tracks whether the indicator is animating and shows it while it is. It starts hidden, and
 * stopping hides it again only when hidesWhenStopped is set.
 */
#pragma once
// A spinning activity indicator; hidden while stopped when hidesWhenStopped.
#include <optional>

#include "platform/ui/View.hpp"

namespace platform::ui {

class ActivityIndicatorView : public View {
 public:
  enum class Style { Medium, Large };

  ActivityIndicatorView() { setHidden(true); }
  explicit ActivityIndicatorView(Style style) : ActivityIndicatorView() { this->style = style; }
  const char* kind() const override { return "ActivityIndicatorView"; }

  Style style = Style::Medium;
  std::optional<Color> color;
  bool hidesWhenStopped = true;
  bool isAnimating() const { return animating_; }
  void startAnimating() {
    animating_ = true;
    setHidden(false);
  }
  void stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped) setHidden(true);
  }

 private:
  bool animating_ = false;
};

}  // namespace platform::ui
