#pragma once
// A one-character field of the one-time-password screen whose delete key is
// reported to its delegate (when the delegate adopts
// RegistrationTextFieldDelegate) instead of deleting, so the screen can move
// the focus back. Main thread only.
#include "platform/ui/TextField.hpp"

class RegistrationTextField;

class RegistrationTextFieldDelegate {
 public:
  virtual ~RegistrationTextFieldDelegate() = default;
  virtual void textFieldDidDeleteBackward(RegistrationTextField& field) = 0;
};

class RegistrationTextField : public platform::ui::TextField {
 public:
  using TextField::TextField;
  const char* kind() const override { return "RegistrationTextField"; }
  void deleteBackward() override;
};
