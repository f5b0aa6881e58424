/*
 * Holds one overlay state in a resettable singleton and applies every show, status, setting and
 * dismissal as a task posted to the main run loop. Changes therefore land in posting order, and
 * state() does not reflect a call until the loop runs it. A generation counter ties each pending
 * dismissal to the state it was scheduled for.
 */
#include "platform/ui/ProgressHUD.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/RunLoop.hpp"
#include "platform/Singletons.hpp"
#include "platform/ui/TextRange.hpp"

namespace platform::ui {
namespace {

struct Overlay {
  ProgressHUD::State state;
  // Bumped by every show and dismissal, so that a pending dismissal of an
  // earlier state does nothing.
  uint64_t generation = 0;
};

Overlay& overlay() { return ResettableSingleton<Overlay>::get(); }

void onMain(std::function<void(Overlay&)> work) {
  RunLoop::main().post([work = std::move(work)] { work(overlay()); });
}

void scheduleDismiss(Overlay& o, double after, std::function<void()> completion) {
  // If a show or another dismissal bumps the generation before the timer fires, this dismissal and
  // its completion are dropped.
  const uint64_t generation = o.generation;
  RunLoop::main().postAfter(after, [generation, completion = std::move(completion)] {
    Overlay& now = overlay();
    if (now.generation != generation) return;
    // Bumped again so a second dismissal pending on the same generation is dropped, and so the
    // fade below can tell whether a show arrived meanwhile.
    ++now.generation;
    const uint64_t fading = now.generation;
    auto hide = [fading, completion] {
      Overlay& o = overlay();
      // A show during the fade keeps the overlay visible, but completion still runs.
      if (o.generation == fading) o.state.visible = false;
      if (completion) completion();
    };
    if (now.state.fadeOutAnimationDuration > 0) {
      RunLoop::main().postAfter(now.state.fadeOutAnimationDuration, hide);
    } else {
      hide();
    }
  });
}

void showState(ProgressHUD::Kind kind, std::optional<std::string> status, float progress, std::string image,
               bool keepMask) {
  onMain([=](Overlay& o) {
    ++o.generation;
    auto& s = o.state;
    s.visible = true;
    s.kind = kind;
    s.status = status;
    s.progress = progress;
    s.imageName = image;
    // Result states keep the current mask unless this is the first show; every other show resets
    // it to the default.
    if (!keepMask || s.showCount == 0) s.maskType = s.defaultMaskType;
    ++s.showCount;
    // Result kinds schedule their own dismissal; indicator and progress states stay until
    // dismissed.
    if (kind == ProgressHUD::Kind::Success || kind == ProgressHUD::Kind::Error || kind == ProgressHUD::Kind::Info ||
        kind == ProgressHUD::Kind::Image) {
      // displayDuration runs here, on the main loop, so it uses the minimum and maximum in force
      // when this task runs.
      scheduleDismiss(o, ProgressHUD::displayDuration(status), {});
    }
  });
}

}  // namespace

void ProgressHUD::show() { showState(Kind::Indicator, std::nullopt, 0, {}, false); }
void ProgressHUD::show(const std::string& status) { showState(Kind::Indicator, status, 0, {}, false); }
void ProgressHUD::showProgress(float progress, std::optional<std::string> status) {
  showState(Kind::Progress, std::move(status), progress, {}, false);
}
// The result states keep the mask of what is showing, as the overlay does.
void ProgressHUD::showSuccess(std::optional<std::string> status) { showState(Kind::Success, std::move(status), 0, {}, true); }
void ProgressHUD::showError(std::optional<std::string> status) { showState(Kind::Error, std::move(status), 0, {}, true); }
void ProgressHUD::showInfo(std::optional<std::string> status) { showState(Kind::Info, std::move(status), 0, {}, true); }
void ProgressHUD::showImage(const std::string& imageName, std::optional<std::string> status) {
  showState(Kind::Image, std::move(status), 0, imageName, true);
}

void ProgressHUD::setStatus(std::optional<std::string> status) {
  onMain([status](Overlay& o) { o.state.status = status; });
}

void ProgressHUD::dismiss() { dismiss(0, {}); }

void ProgressHUD::dismiss(double delay, std::function<void()> completion) {
  onMain([delay, completion](Overlay& o) { scheduleDismiss(o, delay, completion); });
}

void ProgressHUD::setDefaultMaskType(ProgressHUDMaskType type) {
  onMain([type](Overlay& o) { o.state.defaultMaskType = type; });
}
void ProgressHUD::setDefaultStyle(ProgressHUDStyle style) {
  onMain([style](Overlay& o) { o.state.defaultStyle = style; });
}
void ProgressHUD::setFadeInAnimationDuration(double seconds) {
  onMain([seconds](Overlay& o) { o.state.fadeInAnimationDuration = seconds; });
}
void ProgressHUD::setFadeOutAnimationDuration(double seconds) {
  onMain([seconds](Overlay& o) { o.state.fadeOutAnimationDuration = seconds; });
}
void ProgressHUD::setMinimumDismissTimeInterval(double seconds) {
  onMain([seconds](Overlay& o) { o.state.minimumDismissTimeInterval = seconds; });
}
void ProgressHUD::setMaximumDismissTimeInterval(double seconds) {
  onMain([seconds](Overlay& o) { o.state.maximumDismissTimeInterval = seconds; });
}

const ProgressHUD::State& ProgressHUD::state() { return overlay().state; }

double ProgressHUD::displayDuration(const std::optional<std::string>& status) {
  const auto& s = state();
  const double characters = status ? static_cast<double>(utf16Length(*status)) : 0;
  // Length is in UTF-16 units: a 20-unit status wants 1.7 s, which a minimum of 5 and maximum of
  // 10 turn into 5 s; no status wants 0.5 s before clamping.
  const double wanted = characters * 0.06 + 0.5;
  return std::min(std::max(wanted, s.minimumDismissTimeInterval), s.maximumDismissTimeInterval);
}

}  // namespace platform::ui
