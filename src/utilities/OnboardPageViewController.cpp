/*
 * A pager that is its own data source. It instantiates its pages from storyboard identifiers on
 * first use and keeps them. Each data source call finds the current page by identity, moves the
 * dots to it, and hands back the neighbour. Asking for the page after the last one, the login
 * page, swaps the window's root for a fresh login screen instead.
 */
#include "utilities/OnboardPageViewController.hpp"

#include <array>
#include <cstring>

#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/Window.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/OnboardInformationPages.hpp"

using namespace platform::ui;

namespace {

// The identifiers jump from 2 to 4: four pages, three of them information.
constexpr std::array<const char*, 4> kPageIdentifiers = {
    "OnboardViewController1", "OnboardViewController2", "OnboardViewController4",
    OnboardPageViewController::kLoginIdentifier};

}  // namespace

std::shared_ptr<OnboardPageViewController> OnboardPageViewController::instantiate() {
  return Storyboard::main().instantiate<OnboardPageViewController>(kSceneIdentifier);
}

const std::vector<ViewControllerPtr>& OnboardPageViewController::orderedViewControllers() {
  // The list is built once. A missing scene is skipped, which shifts the later positions and can
  // leave the list empty.
  if (!pages_) {
    pages_.emplace();
    for (const char* identifier : kPageIdentifiers) {
      if (auto page = Storyboard::main().instantiateViewController(identifier)) pages_->push_back(std::move(page));
    }
  }
  return *pages_;
}

void OnboardPageViewController::viewDidLoad() {
  PageViewController::viewDidLoad();
  // The pager answers its own page requests.
  setDataSource(weakAs<PageViewControllerDataSource>());

  auto root = view();
  // The dots sit 10 points from the left, with their top 55 points above the view's bottom.
  pageControl = std::make_shared<PageControl>(Rect(10, root->frame().height() - 55, 100, 20));
  pageControl->currentPageIndicatorTintColor = colorFromHex("#4c84ff");
  pageControl->pageIndicatorTintColor = colorFromHex("#e3e3e3");
  pageControl->setNumberOfPages(static_cast<int>(orderedViewControllers().size()));
  // Value changes reach didTapOnPageControl, which does nothing.
  pageControl->addTarget(this, [this](Control&) { didTapOnPageControl(); }, ValueChanged);
  root->addSubview(pageControl);
  root->bringSubviewToFront(pageControl.get());

  // With no pages, nothing is installed.
  if (!orderedViewControllers().empty())
    setViewControllers({orderedViewControllers().front()}, PageDirection::Forward, true);
  // The pages lie beneath the pager's own views, as in the platform's page
  // container: keep the dots above the page just installed.
  root->bringSubviewToFront(pageControl.get());
  root->backgroundColor = Color::whiteColor();
}

std::optional<size_t> OnboardPageViewController::positionOf(const ViewController& page) {
  const auto& pages = orderedViewControllers();
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].get() == &page) return i;
  }
  return std::nullopt;
}

ViewControllerPtr OnboardPageViewController::viewControllerAfter(PageViewController&, ViewController& current) {
  auto position = positionOf(current);
  if (!position) return nullptr;
  // The dots show the page being left, not the one requested. For example, asking after index 1
  // sets dot 1 and returns index 2.
  if (pageControl) pageControl->setCurrentPage(static_cast<int>(*position));
  // At the last page (index 3 when all four scenes exist), the login screen replaces the pager.
  // Returning null keeps the pager from turning.
  if (*position + 1 == orderedViewControllers().size()) {
    openLoginScreen();
    return nullptr;
  }
  return orderedViewControllers()[*position + 1];
}

ViewControllerPtr OnboardPageViewController::viewControllerBefore(PageViewController&, ViewController& current) {
  auto position = positionOf(current);
  if (!position) return nullptr;
  if (pageControl) pageControl->setCurrentPage(static_cast<int>(*position));
  // Position 0 has no previous page.
  if (*position == 0 || *position - 1 >= orderedViewControllers().size()) return nullptr;
  return orderedViewControllers()[*position - 1];
}

void OnboardPageViewController::openLoginScreen() {
  auto login = Storyboard::main().instantiateViewController(kLoginIdentifier);
  // Anything other than the login scene leaves the window unchanged.
  if (!login || std::strcmp(login->kind(), kLoginKind) != 0) return;
  auto delegate = Application::shared().delegate();
  if (!delegate || !delegate->window) return;
  // Replacing the root may release the pager while this method still runs. `keep` holds the pager
  // until the method returns.
  auto keep = shared_from_this();  // the pager leaves the window here
  delegate->window->setRootViewController(std::make_shared<NavigationController>(login));
  delegate->window->makeKeyAndVisible();
}
