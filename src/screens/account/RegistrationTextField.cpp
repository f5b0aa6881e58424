/*
 * Reports the delete key to a RegistrationTextFieldDelegate instead of deleting.
 */
#include "screens/account/RegistrationTextField.hpp"

void RegistrationTextField::deleteBackward() {
  if (auto listener = std::dynamic_pointer_cast<RegistrationTextFieldDelegate>(delegate()))
    listener->textFieldDidDeleteBackward(*this);
}
