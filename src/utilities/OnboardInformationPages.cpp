/*
 * The onboarding's two information pages build their views in code. Each gets a screen-sized root
 * and one titled button, which viewDidLoad rounds.
 */
#include "utilities/OnboardInformationPages.hpp"

#include "platform/ui/Screen.hpp"

using namespace platform::ui;

namespace {

// A page of the screen's size with its one button near the bottom.
std::shared_ptr<Button> makePage(ViewController& page, const std::string& title) {
  const Rect screen = Screen::main().bounds();
  auto root = std::make_shared<View>(screen);
  // The button is 100 by 40, with its right edge 16 points from the screen's right and its bottom
  // 24 points above the screen's bottom. For example, a 375×812 screen puts its origin at (259,
  // 748).
  auto button = std::make_shared<Button>(Rect(screen.width() - 116, screen.height() - 64, 100, 40));
  button->setTitle(title);
  root->addSubview(button);
  page.setView(root);
  return button;
}

// The outlet is weak, so a button that no longer exists is skipped.
void roundButton(const std::weak_ptr<Button>& outlet) {
  if (auto button = outlet.lock()) {
    button->layer().cornerRadius = 5;
    button->setClipsToBounds(true);
  }
}

}  // namespace

// loadView sets the outlet before viewDidLoad rounds the button through it.
void OnboardPageViewController1::loadView() { skipButton = makePage(*this, "Skip"); }

void OnboardPageViewController1::viewDidLoad() {
  ViewController::viewDidLoad();
  roundButton(skipButton);
}

void OnboardPageViewController4::loadView() { continueButton = makePage(*this, "Continue"); }

void OnboardPageViewController4::viewDidLoad() {
  ViewController::viewDidLoad();
  roundButton(continueButton);
}
