#pragma once
// Alerts and action sheets: a title, a message, actions with styles, and (for
// alerts) text fields. tapAction() plays a person's tap on a shown alert: the
// alert is dismissed and then the action's handler runs, as on the phone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class AlertAction {
 public:
  enum class Style { Default, Cancel, Destructive };
  using Handler = std::function<void(AlertAction&)>;

  AlertAction(std::optional<std::string> title, Style style, Handler handler = {})
      : title(std::move(title)), style(style), handler(std::move(handler)) {}

  std::optional<std::string> title;
  Style style;
  bool isEnabled = true;
  Handler handler;
};

using AlertActionPtr = std::shared_ptr<AlertAction>;

class AlertController : public ViewController {
 public:
  enum class Style { ActionSheet, Alert };

  AlertController(std::optional<std::string> title, std::optional<std::string> message, Style preferredStyle);
  const char* kind() const override { return "AlertController"; }

  std::optional<std::string> message;
  Style preferredStyle() const { return style_; }
  // Styled texts, set by key as the platform allows.
  std::optional<AttributedString> attributedTitle;
  std::optional<AttributedString> attributedMessage;

  void addAction(AlertActionPtr action);
  const std::vector<AlertActionPtr>& actions() const { return actions_; }
  AlertActionPtr preferredAction;

  // Adds a text field (alerts only), letting `configure` set it up.
  void addTextField(const std::function<void(TextField&)>& configure = {});
  const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

  // A person's tap on an action (by index or title) of the alert while it is
  // presented. False when it is not presented or the action is disabled or
  // missing.
  bool tapAction(size_t index);
  bool tapAction(const std::string& title);

  void loadView() override;

 private:
  Style style_;
  std::vector<AlertActionPtr> actions_;
  std::vector<std::shared_ptr<TextField>> textFields_;
};

}  // namespace platform::ui
