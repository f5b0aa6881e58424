#pragma once
// The screen that asked for a custom alert hears of its action button here,
// after the alert is gone.
class AlertDelegate {
 public:
  virtual ~AlertDelegate() = default;
  // The action button of an alert that is not an error.
  virtual void didTapOnAlertAction() {}
  // The action button of an error alert.
  virtual void didTapOnAlertErrorAction() {}
};
