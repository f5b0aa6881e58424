#pragma once
// The light palette of one smart batten: a ring of white tones (tap or drag
// to pick warm against cool), the on/off button in its middle and the bar
// level slider for the brightness. Gestures become batten frames over the
// mesh; the level set is kept in the cache; "UpdateSwitchesUI" reloads the
// batten from the cache while the screen is shown. Scene
// "WhitePalletViewController". Main thread; cache work on the cache queue.
//
// A stored intensity outside 0..255, and a slider level that is not finite,
// send nothing.
#include <memory>
#include <optional>

#include "app/model/SmartBatten.hpp"
#include "platform/Bytes.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/home/CustomSliderViewController.hpp"

class WhitePalletViewController : public BaseViewController, public BarSliderDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "WhitePalletViewController";
  static constexpr double kInnerRadius = 47.5;  // points; the button inside the ring
  static std::shared_ptr<WhitePalletViewController> instantiate();
  const char* kind() const override { return "WhitePalletViewController"; }

  std::weak_ptr<platform::ui::ImageView> primaryPickerImageView;
  std::weak_ptr<platform::ui::Button> middleBox;
  std::weak_ptr<platform::ui::View> slider;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::Button> backButton;
  std::weak_ptr<platform::ui::View> navigatioView;
  // The side of the palette area (sizePalette).
  std::weak_ptr<platform::ui::LayoutConstraint> heightConstraint;
  std::shared_ptr<platform::ui::View> selectionView;
  std::shared_ptr<SmartBatten> smartDevice;
  std::shared_ptr<CustomSliderViewController> barSlider;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void didTapImage(platform::ui::Point at);
  void onOffButtonAction();
  void reloadDeviceInfo();
  void barSliderValueChanged(float value) override;
  void syncSlider();
  // The palette's side: the smaller of the root view's width less 40 and its
  // height less 180 points.
  void sizePalette();

  // Frames and rules of the palette, shared with its tests.
  static bool insideRing(platform::ui::Point at, platform::ui::Size ring);
  // (warm, cool) for a touch at x on a ring `width` wide.
  static std::pair<uint8_t, uint8_t> toneBytes(double x, double width);
  // The level sent for a slider value: 2 -> 96, else 100 - value; nothing
  // for a value that is not finite.
  static std::optional<int> levelForSlider(double value);
  // The slider's value for a stored intensity: 100 - intensity, 0 below 5.
  static double sliderForIntensity(std::optional<int64_t> intensity);

 private:
  bool isOn() const { return smartDevice && smartDevice->dimming == 0; }
  void sendLevel(int level);
  std::optional<platform::NotificationCenter::Token> observer_;
};
