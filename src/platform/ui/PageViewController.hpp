#pragma once
// A page view controller: the page in view is asked of the data source for
// the page before and after it; swipeForward()/swipeBackward() play a
// person's swipe, which turns the page when the data source gives one.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class PageViewController;

enum class PageTransitionStyle { PageCurl, Scroll };
enum class PageNavigationOrientation { Horizontal, Vertical };
enum class PageDirection { Forward, Reverse };

class PageViewControllerDataSource {
 public:
  virtual ~PageViewControllerDataSource() = default;
  virtual ViewControllerPtr viewControllerBefore(PageViewController&, ViewController& current) = 0;
  virtual ViewControllerPtr viewControllerAfter(PageViewController&, ViewController& current) = 0;
};

class PageViewControllerDelegate {
 public:
  virtual ~PageViewControllerDelegate() = default;
  virtual void willTransitionTo(PageViewController&, const std::vector<ViewControllerPtr>& /*pending*/) {}
  virtual void didFinishAnimating(PageViewController&, bool /*finished*/,
                                  const std::vector<ViewControllerPtr>& /*previous*/, bool /*completed*/) {}
};

class PageViewController : public ViewController {
 public:
  explicit PageViewController(PageTransitionStyle style = PageTransitionStyle::Scroll,
                              PageNavigationOrientation orientation = PageNavigationOrientation::Horizontal);
  const char* kind() const override { return "PageViewController"; }

  PageTransitionStyle transitionStyle() const { return style_; }
  PageNavigationOrientation navigationOrientation() const { return orientation_; }

  void setDataSource(std::weak_ptr<PageViewControllerDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  std::shared_ptr<PageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
  void setDelegate(std::weak_ptr<PageViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<PageViewControllerDelegate> delegate() const { return delegate_.lock(); }

  // The pages in view (one for the scroll style).
  const std::vector<ViewControllerPtr>& viewControllers() const { return children(); }
  void setViewControllers(std::vector<ViewControllerPtr> pages, PageDirection direction, bool animated,
                          std::function<void(bool)> completion = {});
  PageDirection lastDirection() const { return lastDirection_; }

  bool swipeForward();
  bool swipeBackward();

 private:
  bool turn(bool forward);

  PageTransitionStyle style_;
  PageNavigationOrientation orientation_;
  std::weak_ptr<PageViewControllerDataSource> dataSource_;
  std::weak_ptr<PageViewControllerDelegate> delegate_;
  PageDirection lastDirection_ = PageDirection::Forward;
};

}  // namespace platform::ui
