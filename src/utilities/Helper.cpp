/*
 * Shows toasts through a banner singleton of its own type, so it never shares label, constraints
 * or timers with Toast's banner.
 */
#include "utilities/Helper.hpp"

#include "platform/Singletons.hpp"
#include "utilities/KeyWindowBanner.hpp"

namespace {
// Helper's own banner, apart from Toast's.
struct HelperBanner : KeyWindowBanner {};
}  // namespace

KeyWindowBanner& Helper::banner() { return platform::ResettableSingleton<HelperBanner>::get(); }

void Helper::showToast(const std::string& message) { banner().show(message); }
