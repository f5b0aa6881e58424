#include "screens/account/SignInAttempt.hpp"

#include "cache/CacheManager.hpp"
#include "cloud/OAuthUtility.hpp"
#include "platform/StoreWriteBatch.hpp"
#include "screens/common/SignOutWipe.hpp"

namespace {

std::weak_ptr<SignInAttempt>& current() {
  static std::weak_ptr<SignInAttempt> attempt;
  return attempt;
}

}  // namespace

// A sign-out that could not finish in its own run goes first: its user's
// rows and key are never left for this sign-in's user, and while they cannot
// go no sign-in begins.
bool SignInAttempt::heldBySignOut() { return !local_data::finishUnfinishedSignOut(); }

std::shared_ptr<SignInAttempt> SignInAttempt::begin() {
  if (isUnderway() || heldBySignOut()) return nullptr;
  OAuthUtility::forgetTokens();
  // Without a mark the cache is not asked (nor made).
  if (CacheManager::signInLeftUnfinished()) CacheManager::shared().deleteWhatAnUnfinishedSignInLeft();
  auto attempt = std::make_shared<SignInAttempt>(true);
  current() = attempt;
  return attempt;
}

std::shared_ptr<SignInAttempt> SignInAttempt::alongside() { return std::make_shared<SignInAttempt>(false); }

bool SignInAttempt::isUnderway() { return !current().expired(); }

SignInAttempt::SignInAttempt(bool ownsTheSignIn)
    : ownsTheSignIn_(ownsTheSignIn), before_(StoredBeforeSignIn::take()) {}

// The tokens go before the batch closes: with it, in the same write.
SignInAttempt::~SignInAttempt() {
  if (ownsTheSignIn_ && !opened_) OAuthUtility::forgetTokens();
  overlay_.reset();
}

void SignInAttempt::showProgress(const std::string& status) {
  if (!ownsTheSignIn_) return ProgressView::showWithStatus(status);
  if (overlay_) return overlay_->setStatus(status);
  overlay_.emplace(status);
  overlayHeld_ = true;
}

// Once released, the overlay is another screen's: the attempt leaves it be.
void SignInAttempt::hideProgress() {
  if (overlay_) return overlay_.reset();
  if (!overlayHeld_) ProgressView::hide();
}

void SignInAttempt::holdSettings() {
  if (!settings_) settings_ = std::make_unique<platform::StoreWriteBatch>();
}

bool SignInAttempt::storeSettings() {
  if (!settings_) return true;
  const bool stored = settings_->close();
  settings_.reset();
  return stored;
}
