#pragma once
// The base of the widgets that send actions: targets registered per event,
// enabled, selected and highlighted. Drivers named after what a person does
// (tap) only act on a control a person could reach: visible, interactive
// and enabled.
#include <functional>
#include <vector>

#include "platform/ui/View.hpp"

namespace platform::ui {

enum ControlEvent : unsigned {
  TouchDown = 1u << 0,
  TouchDownRepeat = 1u << 1,
  TouchDragInside = 1u << 2,
  TouchDragOutside = 1u << 3,
  TouchDragEnter = 1u << 4,
  TouchDragExit = 1u << 5,
  TouchUpInside = 1u << 6,
  TouchUpOutside = 1u << 7,
  TouchCancel = 1u << 8,
  ValueChanged = 1u << 12,
  PrimaryActionTriggered = 1u << 13,
  EditingDidBegin = 1u << 16,
  EditingChanged = 1u << 17,
  EditingDidEnd = 1u << 18,
  EditingDidEndOnExit = 1u << 19,
  AllTouchEvents = 0x00000FFFu,
  AllEditingEvents = 0x000F0000u,
  AllEvents = 0xFFFFFFFFu,
};

enum ControlState : unsigned { StateNormal = 0, StateHighlighted = 1, StateDisabled = 2, StateSelected = 4 };

class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;

  using View::View;
  const char* kind() const override { return "Control"; }

  // Registers `action` for every event in `events`; `target` identifies the
  // registration for removeTarget (it may be null).
  void addTarget(const void* target, Action action, unsigned events);
  // Removes the registrations of `target` (all targets when null) for `events`.
  void removeTarget(const void* target, unsigned events = AllEvents);
  size_t actionCount(unsigned events) const;
  // Runs, in registration order, every action registered for one of `events`.
  void sendActions(unsigned events);

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  // The state used to pick per-state values: disabled, else highlighted,
  // else selected, else normal.
  ControlState state() const;

  bool isInteractable() const override { return enabled_ && View::isInteractable(); }
  // A person's tap: touch down and touch up inside. Returns false, doing
  // nothing, when the control cannot be reached.
  virtual bool tap();

 private:
  struct Registration {
    const void* target;
    Action action;
    unsigned events;
  };
  std::vector<Registration> registrations_;
  bool enabled_ = true, selected_ = false, highlighted_ = false;
};

}  // namespace platform::ui
