#pragma once
// The actions revealed by swiping a row: each with a style, a title or
// image, a colour and a handler that must call its completion.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"

namespace platform::ui {

class View;

class ContextualAction {
 public:
  enum class Style { Normal, Destructive };
  using Handler = std::function<void(ContextualAction& action, View& sourceView, std::function<void(bool)> completion)>;

  ContextualAction(Style style, std::optional<std::string> title, Handler handler)
      : style(style), title(std::move(title)), handler(std::move(handler)) {}

  Style style;
  std::optional<std::string> title;
  ImagePtr image;
  std::optional<Color> backgroundColor;
  Handler handler;
  // What the handler's completion reported last (none before it was called).
  std::optional<bool> completedWith;
};

struct SwipeActionsConfiguration {
  std::vector<std::shared_ptr<ContextualAction>> actions;
  bool performsFirstActionWithFullSwipe = true;
};

}  // namespace platform::ui
