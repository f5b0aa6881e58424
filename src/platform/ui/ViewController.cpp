/*
 * Loads each controller's root view lazily, moves controllers through the appearance states, keeps
 * the parent and child links, and carries out modal presentation. view() builds the root view
 * once, through loadView() and then viewDidLoad(). begin/endAppearanceTransition() move
 * appearance_ from Appearing or Disappearing to Appeared or Disappeared, calling the hooks and
 * then the children. present() and dismiss() work on the root ancestor: it holds the presented
 * controller in presented_, and that controller points back through presenting_. Completions are
 * posted to the main run loop, never run inside the call.
 */
#include "platform/ui/ViewController.hpp"

#include <algorithm>

#include "platform/RunLoop.hpp"
#include "platform/ui/Console.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TabBarController.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

ViewController::ViewController() = default;

// Clears the back pointers others hold to this controller (each child's parent_, the presented
// controller's presenting_, the view's owner_) so none is left pointing at a destroyed object; the
// view's owner is cleared only if it still names this controller.
ViewController::~ViewController() {
  for (auto& c : children_) c->parent_ = nullptr;
  if (presented_) presented_->presenting_ = nullptr;
  if (view_ && view_->owner_ == this) view_->owner_ = nullptr;
}

std::shared_ptr<View> ViewController::view() {
  // loadingView_ stops re-entry: a loadView() override that calls view() gets the current,
  // possibly null, view_ instead of recursing. If loadView() leaves view_ null, a plain View the
  // size of the screen is installed, so viewDidLoad() always has a view.
  if (!view_ && !loadingView_) {
    loadingView_ = true;
    loadView();
    if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
    loadingView_ = false;
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // Drops the old view's owner only if it still names this controller; passing null unloads the
  // view.
  if (view_ && view_->owner_ == this) view_->owner_ = nullptr;
  view_ = std::move(view);
  if (view_) view_->owner_ = this;
}

void ViewController::loadView() {
  if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
}

void ViewController::setTitle(std::optional<std::string> title) {
  title_ = title;
  navigationItem_.title = title;
  tabBarItem_.title = title;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  // Makes repeated calls do nothing: appearing while Appearing or Appeared, or disappearing while
  // Disappearing or Disappeared, returns before any hook, and the children are not told either.
  if (appearing && isVisible()) return;
  if (!appearing && !isVisible()) return;
  if (appearing) loadViewIfNeeded();
  appearance_ = appearing ? AppearanceState::Appearing : AppearanceState::Disappearing;
  transitionAnimated_ = animated;
  if (appearing) {
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
  // Children come from appearanceChildren(), which containers override, so only children that are
  // on screen get the will-calls.
  for (ViewController* child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  // The end call goes to every child in children_, not only the appearance children; a child that
  // never began is in Appeared or Disappeared and returns at the final else branch.
  if (appearance_ == AppearanceState::Appearing) {
    appearance_ = AppearanceState::Appeared;
    viewDidAppear(transitionAnimated_);
  } else if (appearance_ == AppearanceState::Disappearing) {
    appearance_ = AppearanceState::Disappeared;
    viewDidDisappear(transitionAnimated_);
  } else {
    return;
  }
  // Children that were taken along in begin; they ignore the call otherwise.
  for (auto& child : children_) child->endAppearanceTransition();
}

// Runs in this order: from will-disappear, to will-appear, from did-disappear, to did-appear. A
// null side is skipped, and the same controller on both sides does nothing.
void ViewController::transition(ViewController* from, ViewController* to, bool animated) {
  if (from == to) return;
  if (from) from->beginAppearanceTransition(false, animated);
  if (to) to->beginAppearanceTransition(true, animated);
  if (from) from->endAppearanceTransition();
  if (to) to->endAppearanceTransition();
}

std::vector<ViewController*> ViewController::appearanceChildren() const {
  std::vector<ViewController*> out;
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

void ViewController::addChild(std::shared_ptr<ViewController> child) {
  // Ignores null, this controller itself, and a controller that is already a child. A child of
  // another parent is removed from it first (its didMove(nullptr) runs) before willMove(this).
  if (!child || child.get() == this || child->parent_ == this) return;
  child->removeFromParent();
  child->willMove(this);
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void ViewController::removeFromParent() {
  ViewController* parent = parent_;
  if (!parent) return;
  // keep holds a strong reference, because erasing from the parent's children_ may drop the last
  // owner while this method is still running.
  auto keep = shared_from_this();
  parent_ = nullptr;
  std::erase_if(parent->children_, [&](const auto& c) { return c.get() == this; });
  didMove(nullptr);
}

// Loads both views if needed, does nothing when the child view is already in the container, and
// otherwise sizes it to the container's bounds and adds it on top.
void ViewController::installChildView(ViewController& child) {
  auto container = view();
  auto childView = child.view();
  if (childView->superview() == container.get()) return;
  childView->setFrame(container->bounds());
  container->addSubview(childView);
}

void ViewController::setChildOrder(const std::vector<ViewControllerPtr>& order) {
  // When the size differs or any entry is null or not a child of this controller, nothing changes.
  if (order.size() != children_.size()) return;
  for (const auto& c : order) {
    if (!c || c->parent_ != this) return;
  }
  children_ = order;
}

NavigationController* ViewController::navigationController() const {
  // Starts at the parent, so a navigation controller is never its own navigationController().
  for (ViewController* p = parent_; p; p = p->parent_) {
    if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
  }
  return nullptr;
}

TabBarController* ViewController::tabBarController() const {
  for (ViewController* p = parent_; p; p = p->parent_) {
    if (auto* tabs = dynamic_cast<TabBarController*>(p)) return tabs;
  }
  return nullptr;
}

ViewController* ViewController::rootAncestor() {
  ViewController* host = this;
  while (host->parent_) host = host->parent_;
  return host;
}

bool ViewController::coversPresenter() const {
  // Only FullScreen and CurrentContext count as covering; Automatic, the sheets, the Over styles,
  // Custom and Popover leave the presenter in view.
  return modalPresentationStyle == ModalPresentationStyle::FullScreen ||
         modalPresentationStyle == ModalPresentationStyle::CurrentContext;
}

void ViewController::runCompletion(bool animated, std::function<void()> completion) {
  if (!completion) return;
  // Animated completions wait kTransitionDuration (0.35 s); the others are posted with no delay.
  RunLoop::main().postAfter(animated ? kTransitionDuration : 0, std::move(completion));
}

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion) {
  if (!controller) return;
  // The root ancestor presents, so a child inside a navigation controller presents through the
  // outermost container. Presentation is refused when that host is already presenting, or when the
  // controller is already presented, already contained, or is the host itself.
  ViewController* host = rootAncestor();
  if (host->presented_) {
    Console::shared().print(std::string("Attempt to present ") + controller->kind() + " on " + host->kind() +
                            " which is already presenting " + host->presented_->kind());
    return;
  }
  if (controller->presenting_ || controller->parent_ || controller.get() == host) {
    Console::shared().print(std::string("Attempt to present ") + controller->kind() + " which is already shown");
    return;
  }
  host->presented_ = controller;
  controller->presenting_ = host;
  host->lastPresentationAnimated_ = animated;
  controller->loadViewIfNeeded();
  // The view goes into the window only when the host's view is loaded and in a window; otherwise
  // the links are set and no view is attached.
  if (auto hostView = host->viewIfLoaded()) {
    if (Window* window = hostView->window()) {
      controller->view()->setFrame(window->bounds());
      window->addSubview(controller->view());
    }
  }
  // Appearance calls happen only when the host is visible. For a covering style they interleave as
  // host will-disappear, presented will-appear, host did-disappear, presented did-appear;
  // isBeingPresented() is true throughout.
  if (host->isVisible()) {
    const bool covers = controller->coversPresenter();
    controller->beingPresented_ = true;
    if (covers) host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    if (covers) host->endAppearanceTransition();
    controller->endAppearanceTransition();
    controller->beingPresented_ = false;
  }
  runCompletion(animated, std::move(completion));
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
  // Presenting wins: if the root ancestor presents something, that is dismissed; otherwise the
  // root ancestor itself is dismissed by its presenter.
  ViewController* host = rootAncestor();
  if (host->presented_) {
    host->dismissPresented(animated, std::move(completion));
  } else if (host->presenting_) {
    host->presenting_->dismissPresented(animated, std::move(completion));
  }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
  auto controller = presented_;
  if (!controller) return;
  // Anything the presented controller presents goes with it.
  if (controller->presented_) controller->dismissPresented(false, {});
  // keepSelf holds this presenter alive, if it is owned by a shared_ptr, while its own appearance
  // calls run below.
  auto keepSelf = weak_from_this().lock();
  const bool covers = controller->coversPresenter();
  const bool wasVisible = controller->isVisible();
  controller->beingDismissed_ = true;
  if (wasVisible) {
    controller->beginAppearanceTransition(false, animated);
    if (covers) beginAppearanceTransition(true, animated);
  }
  if (auto v = controller->viewIfLoaded()) {
    if (v->window()) v->removeFromSuperview();
  }
  // The links are cleared between the will-calls and the did-calls, so the did-calls already see
  // the controller as dismissed.
  presented_.reset();
  controller->presenting_ = nullptr;
  if (wasVisible) {
    controller->endAppearanceTransition();
    if (covers) endAppearanceTransition();
  }
  controller->beingDismissed_ = false;
  runCompletion(animated, std::move(completion));
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  // Walks from this controller up through its parents and returns the first controller one of them
  // presents.
  for (const ViewController* p = this; p; p = p->parent_) {
    if (p->presented_) return p->presented_;
  }
  return nullptr;
}

}  // namespace platform::ui
