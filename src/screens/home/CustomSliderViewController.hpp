#pragma once
// The bar level slider: a level from 2 to 100 shown as a row of thin bars,
// n = level / 3 (cut to an integer) lit bars beyond the first, set by a drag
// or a tap along the track. A tick (system sound 1519) marks each change of
// n; the delegate hears the level when the finger lifts or on a tap.
// Scene "CustomSliderViewController"; its host embeds it as a child and calls
// layoutBars with the container's size. Main thread.
//
// The track is a Slider of 2..100 to the renderer and the launcher: `slide`
// drives it through its pan gesture, so what a person sees and does goes the
// same road as a finger.
//
// Refused: a level that is not finite (nothing shown or reported), a layout
// or gesture on a track of no width (nothing changes).
#include <memory>
#include <string>

#include "platform/ui/CollectionView.hpp"
#include "platform/ui/Slider.hpp"
#include "screens/common/BaseViewController.hpp"

class BarSliderDelegate {
 public:
  virtual ~BarSliderDelegate() = default;
  virtual void barSliderValueChanged(float value) = 0;
};

class CustomSliderViewController;

// The touch area over the bars; a Slider of 2..100 showing the last level.
class BarSliderTrack : public platform::ui::Slider {
 public:
  BarSliderTrack();
  const char* kind() const override { return "BarSliderTrack"; }
  // A drag from the left edge to the level's place, ended there.
  bool slide(float to) override;
};

class CustomSliderViewController : public BaseViewController,
                                   public platform::ui::CollectionViewDataSource,
                                   public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "CustomSliderViewController";
  static constexpr uint32_t kTickSound = 1519;
  static std::shared_ptr<CustomSliderViewController> instantiate();
  const char* kind() const override { return "CustomSliderViewController"; }

  std::weak_ptr<platform::ui::CollectionView> collectionView;
  std::weak_ptr<BarSliderTrack> sliderView;
  std::weak_ptr<BarSliderDelegate> delegate;
  int totalNumberOfBars = 100;
  int numberOfSelectedCells = 100;
  platform::ui::Size cellSize{2.5, 30};
  double cellSpacing = 5.5;
  std::string cellId = "SliderCollectionViewCell";
  std::string selectedColor = "#4c84ff";

  void loadView() override;
  void viewDidLoad() override;
  void layoutBars(double width, double height);
  void addGestures();
  void sliderValueDidChanged(platform::ui::GestureRecognizer& sender);
  void updateSelection(bool notify, double level);

  // The level of a touch at x on a track `width` wide, held to 2..100;
  // nothing for a track of no width.
  static std::optional<double> levelAt(double x, double width);
  // Lit bars beyond the first for a level: 2 -> 0, 3 -> 1, 100 -> 33.
  static int barCount(double level) { return static_cast<int>(level / 3); }

  int numberOfItemsInSection(platform::ui::CollectionView&, int) override { return totalNumberOfBars; }
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  const platform::ui::IndexPath&) override;
  std::optional<platform::ui::Size> sizeForItemAt(platform::ui::CollectionView&,
                                                  const platform::ui::IndexPath&) override {
    return cellSize;
  }
  std::optional<double> minimumInteritemSpacingForSectionAt(platform::ui::CollectionView&, int) override {
    return cellSpacing;
  }
};
