#pragma once
// Items of the navigation bar (and the tab bar's items): a title or image,
// enabled, tag, and the action a tap runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"

namespace platform::ui {

class View;

class BarButtonItem {
 public:
  enum class Style { Plain, Done };
  enum class SystemItem { None, Done, Cancel, Edit, Save, Add, Close };
  using Action = std::function<void(BarButtonItem& sender)>;

  BarButtonItem() = default;
  BarButtonItem(std::string title, Style style, Action action)
      : title(std::move(title)), style(style), action(std::move(action)) {}
  BarButtonItem(ImagePtr image, Style style, Action action)
      : image(std::move(image)), style(style), action(std::move(action)) {}
  explicit BarButtonItem(std::shared_ptr<View> customView) : customView(std::move(customView)) {}

  std::optional<std::string> title;
  ImagePtr image;
  Style style = Style::Plain;
  SystemItem systemItem = SystemItem::None;
  bool isEnabled = true;
  int tag = 0;
  std::optional<Color> tintColor;
  std::shared_ptr<View> customView;
  Action action;

  // A person's tap: runs the action when the item is enabled. Returns whether it ran.
  bool tap();
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

struct NavigationItem {
  std::optional<std::string> title;
  std::shared_ptr<View> titleView;
  std::vector<BarButtonItemPtr> leftBarButtonItems;
  std::vector<BarButtonItemPtr> rightBarButtonItems;
  BarButtonItemPtr backBarButtonItem;
  bool hidesBackButton = false;
  std::optional<std::string> prompt;

  void setLeftBarButtonItem(BarButtonItemPtr item);
  void setRightBarButtonItem(BarButtonItemPtr item);
};

struct TabBarItem {
  std::optional<std::string> title;
  ImagePtr image;
  ImagePtr selectedImage;
  int tag = 0;
  std::optional<std::string> badgeValue;
  bool isEnabled = true;
};

}  // namespace platform::ui
