/*
 * Drives the one progress overlay from any thread: each public call posts its work to the main
 * queue, so the overlay and the list of holds are touched only there, in call order. Holds keeps
 * the live holds oldest first, each with an id from an atomic counter and its latest status. The
 * Hold constructor adds its entry, setStatus updates it in place, and release erases it. Both
 * hide() and release() end in showLastOrDismiss, which shows the newest remaining hold's status
 * again or dismisses the overlay.
 */
#include "utilities/ProgressView.hpp"

#include <atomic>
#include <utility>
#include <vector>

#include "platform/Dispatch.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/ProgressHUD.hpp"

using platform::ui::ProgressHUD;

namespace {

// Run before every show, so each overlay appears without animation whatever durations another
// caller set.
void setNoFades() {
  ProgressHUD::setFadeInAnimationDuration(0);
  ProgressHUD::setFadeOutAnimationDuration(0);
}

void showIndicator(const std::optional<std::string>& status) {
  setNoFades();
  ProgressHUD::setDefaultMaskType(platform::ui::ProgressHUDMaskType::Custom);
  if (status) {
    ProgressHUD::show(*status);
  } else {
    ProgressHUD::show();
  }
}

// The holds that live, oldest first; touched on the main queue only.
struct Holds {
  struct Held {
    uint64_t id;
    std::optional<std::string> status;
  };
  std::vector<Held> held;

  // Linear search by id; null once the hold has been erased, which lets a late setStatus do
  // nothing.
  Held* find(uint64_t id) {
    for (auto& h : held)
      if (h.id == id) return &h;
    return nullptr;
  }
  // The overlay of the last hold, or none when nothing holds it.
  void showLastOrDismiss() const {
    // The dismiss call yields void, so returning it just ends the method.
    if (held.empty()) return ProgressHUD::dismiss();
    showIndicator(held.back().status);
  }
};

Holds& holds() { return platform::ResettableSingleton<Holds>::get(); }

uint64_t nextHoldId() {
  // Atomic because holds may be made on any thread; each call hands out a distinct id, starting at
  // 1.
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

void ProgressView::show() {
  platform::DispatchQueue::main().async([] { showIndicator(std::nullopt); });
}

void ProgressView::showWithStatus(std::optional<std::string> status) {
  platform::DispatchQueue::main().async([status = std::move(status)] { showIndicator(status); });
}

void ProgressView::showError(std::optional<std::string> status) {
  platform::DispatchQueue::main().async([status = std::move(status)] {
    setNoFades();
    ProgressHUD::showError(status);
  });
}

void ProgressView::hide() {
  platform::DispatchQueue::main().async([] { holds().showLastOrDismiss(); });
}

// The id is taken on the calling thread, so later setStatus and release posts carry it; the queue
// is serial, so this push runs before them.
ProgressView::Hold::Hold(std::optional<std::string> status) : id_(nextHoldId()) {
  platform::DispatchQueue::main().async([id = id_, status = std::move(status)] {
    holds().held.push_back({id, status});
    showIndicator(status);
  });
}

ProgressView::Hold::~Hold() { release(); }

void ProgressView::Hold::setStatus(std::optional<std::string> status) {
  // Once released the entry is gone, so posting would only find nothing.
  if (released_) return;
  platform::DispatchQueue::main().async([id = id_, status = std::move(status)] {
    auto* held = holds().find(id);
    if (!held) return;
    held->status = status;
    showIndicator(status);
  });
}

void ProgressView::Hold::release() {
  if (released_) return;
  // Set before posting, so a second call, including the one from the destructor, posts nothing.
  released_ = true;
  platform::DispatchQueue::main().async([id = id_] {
    auto& all = holds();
    // Removing by id lets holds end in any order. For example, with holds A then B, releasing B
    // shows A's status again, and releasing A then dismisses the overlay.
    std::erase_if(all.held, [id](const Holds::Held& h) { return h.id == id; });
    all.showLastOrDismiss();
  });
}
