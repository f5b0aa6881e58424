#pragma once
// A screen: it owns a root view, made on first use by loadView() (which
// subclasses override to build their scene and outlets) followed by
// viewDidLoad(); it gets the appearance calls as it comes into and goes out
// of view; it may contain child controllers and present one controller
// modally.
//
// Appearance: beginAppearanceTransition()/endAppearanceTransition() send
// viewWillAppear/viewWillDisappear and then viewDidAppear/viewDidDisappear,
// to this controller first and then to the children that are on screen
// (appearanceChildren(): the top of a navigation stack, the selected tab,
// the current page, every child of a plain controller). A controller that is
// already appearing or appeared is not told again. Windows, containers and
// presentation drive these calls; tests may too.
//
// Presentation follows the platform: present() is carried out by the outer
// container of this controller (its root ancestor); a controller that is
// already presenting something refuses a second presentation (and writes the
// refusal to the console). Full-screen styles take the presenter out of view;
// the others leave it in view beneath. State changes at once; completions run
// on the main run loop (after kTransitionDuration when animated).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

class NavigationController;
class TabBarController;
class ViewController;
using ViewControllerPtr = std::shared_ptr<ViewController>;

enum class ModalPresentationStyle {
  Automatic, FullScreen, PageSheet, FormSheet, CurrentContext, Custom, OverFullScreen, OverCurrentContext,
  Popover,
};
enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };
enum class StatusBarStyle { Default, LightContent, DarkContent };
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

struct PopoverPresentation {
  std::weak_ptr<View> sourceView;
  Rect sourceRect;
  unsigned permittedArrowDirections = 0;  // bit set: 1 up, 2 down, 4 left, 8 right
  BarButtonItemPtr barButtonItem;
};

class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  static constexpr double kTransitionDuration = 0.35;  // seconds of an animated transition

  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  virtual const char* kind() const { return "ViewController"; }

  // The root view, loaded on first use.
  std::shared_ptr<View> view();
  std::shared_ptr<View> viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded() { (void)view(); }
  void setView(std::shared_ptr<View> view);

  // Life cycle, overridden by screens. Overrides call the base.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void touchesBegan(Point) {}

  AppearanceState appearanceState() const { return appearance_; }
  bool isVisible() const { return appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing; }
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  // Moves `from` out of view and `to` into view, in the platform's order.
  static void transition(ViewController* from, ViewController* to, bool animated);
  // True during the appearance calls of a push/pop, or of presenting and dismissing.
  bool isMovingToParent() const { return movingToParent_; }
  bool isMovingFromParent() const { return movingFromParent_; }
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }

  // Title (setting it also sets the navigation item's and the tab item's).
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title);
  NavigationItem& navigationItem() { return navigationItem_; }
  TabBarItem& tabBarItem() { return tabBarItem_; }
  bool hidesBottomBarWhenPushed = false;
  std::string storyboardIdentifier;  // set by the storyboard that made it

  // Containment.
  ViewController* parent() const { return parent_; }
  const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
  // Adds a child (calling its willMove with this); the caller adds its view
  // and then calls didMove, as on the platform.
  void addChild(std::shared_ptr<ViewController> child);
  // Removes this controller from its parent and calls didMove(nullptr).
  void removeFromParent();
  virtual void willMove(ViewController* /*parent*/) {}
  virtual void didMove(ViewController* /*parent*/) {}
  virtual std::vector<ViewController*> appearanceChildren() const;
  NavigationController* navigationController() const;
  TabBarController* tabBarController() const;
  // The outermost container of this controller (itself when it has no parent).
  ViewController* rootAncestor();

  // Modal presentation.
  ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::Automatic;
  ModalTransitionStyle modalTransitionStyle = ModalTransitionStyle::CoverVertical;
  bool isModalInPresentation = false;
  PopoverPresentation& popoverPresentationController() { return popover_; }
  void present(std::shared_ptr<ViewController> controller, bool animated, std::function<void()> completion = {});
  // Dismisses what this controller (or its container) presents; when it
  // presents nothing, asks its presenter to dismiss it. When neither, nothing
  // happens and the completion is not called.
  void dismiss(bool animated, std::function<void()> completion = {});
  // What this controller or its nearest ancestor presents.
  std::shared_ptr<ViewController> presentedViewController() const;
  ViewController* presentingViewController() const { return presenting_; }
  // Whether the presentation hides the presenter (full screen, current context).
  bool coversPresenter() const;
  bool lastPresentationAnimated() const { return lastPresentationAnimated_; }

  // Status bar.
  virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
  void setNeedsStatusBarAppearanceUpdate() { ++statusBarUpdates_; }
  int statusBarAppearanceUpdates() const { return statusBarUpdates_; }

  // A weak reference to this controller as one of the protocols it adopts
  // (empty when it does not adopt it or is not owned by a shared_ptr).
  template <typename Protocol>
  std::weak_ptr<Protocol> weakAs() {
    auto self = weak_from_this().lock();
    return std::dynamic_pointer_cast<Protocol>(self);
  }

 protected:
  // For containers: places a child's view in this controller's view.
  void installChildView(ViewController& child);
  // For containers: puts the children in the given order (the same set).
  void setChildOrder(const std::vector<ViewControllerPtr>& order);

 private:
  friend class NavigationController;
  void dismissPresented(bool animated, std::function<void()> completion);
  static void runCompletion(bool animated, std::function<void()> completion);

  std::shared_ptr<View> view_;
  bool loadingView_ = false;
  AppearanceState appearance_ = AppearanceState::Disappeared;
  bool transitionAnimated_ = false;
  bool movingToParent_ = false, movingFromParent_ = false, beingPresented_ = false, beingDismissed_ = false;
  std::optional<std::string> title_;
  NavigationItem navigationItem_;
  TabBarItem tabBarItem_;
  ViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  ViewController* presenting_ = nullptr;
  PopoverPresentation popover_;
  bool lastPresentationAnimated_ = false;
  int statusBarUpdates_ = 0;
};

}  // namespace platform::ui
