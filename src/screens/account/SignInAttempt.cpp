#include "screens/account/SignInAttempt.hpp"

#include "platform/StoreWriteBatch.hpp"

namespace {

std::weak_ptr<SignInAttempt>& current() {
  static std::weak_ptr<SignInAttempt> attempt;
  return attempt;
}

}  // namespace

std::shared_ptr<SignInAttempt> SignInAttempt::begin() {
  if (isUnderway()) return nullptr;
  auto attempt = std::make_shared<SignInAttempt>();
  current() = attempt;
  return attempt;
}

bool SignInAttempt::isUnderway() { return !current().expired(); }

SignInAttempt::SignInAttempt() : before_(StoredBeforeSignIn::take()) {}

SignInAttempt::~SignInAttempt() = default;

void SignInAttempt::holdSettings() {
  if (!settings_) settings_ = std::make_unique<platform::StoreWriteBatch>();
}

bool SignInAttempt::storeSettings() {
  if (!settings_) return true;
  const bool stored = settings_->close();
  settings_.reset();
  return stored;
}
