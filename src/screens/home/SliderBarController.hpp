#pragma once
// A row of thin bars that a horizontal pan turns into a percentage: bars left
// of the finger take the selected colour, the nine nearest rise in a short
// wave, a label follows the finger, and the value goes to the delegate when
// the finger lifts (never below 2). Main thread.
//
// Pan states (handlePan):
//   idle     -> dragging  Began (value 0, bars recoloured)
//   dragging -> dragging  Changed (label, value, wave)
//   dragging -> idle      Ended (bars settle, value reported)
//   any      -> idle      Cancelled or Failed (nothing reported)
#include <array>
#include <memory>

#include "platform/ui/Color.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"

class SliderBarDelegate {
 public:
  virtual ~SliderBarDelegate() = default;
  virtual void sliderValueChanged(double value) = 0;
};

class SliderBarController : public platform::ui::ViewController, public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr double kBarWidth = 3;
  static constexpr double kWaveReach = 28;
  static constexpr std::array<int, 9> topConstraintReducers = {-2, -4, -8, -12, -14, -12, -8, -4, -2};
  const char* kind() const override { return "SliderBarController"; }

  std::weak_ptr<platform::ui::View> trackView;
  std::weak_ptr<platform::ui::Label> trackLabel;
  bool isDraging = false;
  bool isDragable = true;
  platform::ui::Color unselectedColor = platform::ui::Color::lightGray();
  platform::ui::Color selectedColor = platform::ui::Color::red();
  double sliderValue = 100;
  std::weak_ptr<SliderBarDelegate> sliderDelegate;

  double maxTrackWidth();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void handlePan(platform::ui::GestureRecognizer& gesture);
  bool shouldRecognizeSimultaneously(platform::ui::GestureRecognizer&, platform::ui::GestureRecognizer&) override {
    return true;
  }

 private:
  void began(platform::ui::View& track, double x);
  void changed(platform::ui::View& track, double x);
  void ended(platform::ui::View& track, double x);
};
