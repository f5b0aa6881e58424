/*
 * Shows a text banner in the application's window. One label and its active constraints live in a
 * shared State. Each show takes the label out of the window, restyles it, adds it back with new
 * constraints, fades it in and schedules a fade-out that removes it. The delayed task and the
 * animation completion hold the State weakly.
 */
#include "utilities/KeyWindowBanner.hpp"

#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Application.hpp"

using namespace platform::ui;

KeyWindowBanner::KeyWindowBanner() : state_(std::make_shared<State>()) { state_->label = std::make_shared<Label>(); }

std::shared_ptr<Window> KeyWindowBanner::hostWindow() {
  Application& app = Application::shared();
  // The app delegate's window comes first, then the key window, then the first window. With none,
  // the result is null.
  if (auto delegate = app.delegate(); delegate && delegate->window) return delegate->window;
  if (auto key = app.keyWindow()) return key;
  auto windows = app.windows();
  return windows.empty() ? nullptr : windows.front();
}

void KeyWindowBanner::State::takeOutOfWindow() {
  LayoutConstraint::deactivate(constraints);
  constraints.clear();
  label->removeFromSuperview();
}

void KeyWindowBanner::show(const std::string& text) {
  // The previous placement is cleared first, so a second show before the fade-out does not leave
  // two sets of constraints on the same label.
  state_->takeOutOfWindow();

  Label& label = *state_->label;
  label.backgroundColor = Color::darkGray().withAlphaComponent(0.7);
  label.textColor = Color::whiteColor();
  label.textAlignment = TextAlignment::Center;
  label.font = Font::systemFont(14, FontWeight::Medium);
  label.layer().cornerRadius = 5;
  label.setClipsToBounds(true);
  label.numberOfLines = 0;
  // The label starts transparent so the animation below can fade it in.
  label.setAlpha(0);
  label.translatesAutoresizingMaskIntoConstraints = false;
  label.setText(text);

  auto window = hostWindow();
  // With no window, the label is styled and holds the text but is not shown, and no fade-out is
  // scheduled.
  if (!window) return;
  window->addSubview(state_->label);

  // "V:|-(>=200)-[loginView(==50)]-68-|", with the centre and the width.
  state_->constraints = {
      label.centerXAnchor().constraintEqualTo(window->centerXAnchor()),
      label.widthAnchor().constraintEqualToConstant(kWidth),
      label.topAnchor().constraintGreaterThanOrEqualTo(window->topAnchor(), kMinimumTopMargin),
      label.heightAnchor().constraintEqualToConstant(kHeight),
      window->bottomAnchor().constraintEqualTo(label.bottomAnchor(), kBottomMargin),
  };
  // Top at least 200 points down, 50 high and 68 above the bottom edge: on a short window the
  // minimum-top constraint competes with the fixed height and bottom margin.
  LayoutConstraint::activate(state_->constraints);

  std::shared_ptr<Label> shown = state_->label;
  View::animate(kFadeInSeconds, 0, AnimationCurveEaseIn, [shown] { shown->setAlpha(1); });

  // This call's own fade-out, whatever was shown since.
  const std::weak_ptr<State> weakState = state_;
  platform::DispatchQueue::main().asyncAfter(
      kVisibleSeconds, platform::whileAlive(weakState, [weakState](State& state) {
        std::shared_ptr<Label> label = state.label;
        View::animate(
            kFadeOutSeconds, 0, AnimationCurveEaseIn, [label] { label->setAlpha(0); },
            platform::whileAlive(weakState, [](State& s, bool) { s.takeOutOfWindow(); }));
      }));
}
