/*
 * Four scene factories are registered under storyboard "Main", each making a new shared instance
 * on every call. Two scenes use their classes' kSceneIdentifier constants, while the onboarding
 * pages use literal identifiers that must match the storyboard's names.
 */
#include "utilities/UtilityScenes.hpp"

#include <memory>

#include "platform/ui/Storyboard.hpp"
#include "utilities/AlertViewController.hpp"
#include "utilities/OnboardInformationPages.hpp"
#include "utilities/OnboardPageViewController.hpp"

void registerUtilityScenes() {
  using platform::ui::Storyboard;
  Storyboard::registerScene("Main", AlertViewController::kSceneIdentifier,
                            [] { return std::make_shared<AlertViewController>(); });
  Storyboard::registerScene("Main", OnboardPageViewController::kSceneIdentifier,
                            [] { return std::make_shared<OnboardPageViewController>(); });
  Storyboard::registerScene("Main", "OnboardViewController1", [] { return std::make_shared<OnboardPageViewController1>(); });
  Storyboard::registerScene("Main", "OnboardViewController4", [] { return std::make_shared<OnboardPageViewController4>(); });
}
