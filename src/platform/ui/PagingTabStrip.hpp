#pragma once
// A paging tab strip: a row of tabs (a button bar, or a segmented control in
// the segmented style) over a horizontally paging container of child pages.
// Subclasses give the pages (the page-list hook), each page gives its tab's
// title through IndicatorInfoProvider, and the strip reports page changes
// through the index-change hook updateIndicator(from, to), whose base keeps
// the segmented control in step unless told not to.
//
// The pages are asked for when the view loads and again on
// reloadPagerTabStripView(). A person moves between pages by tapping a tab
// (tapTab) or swiping the container (swipe); a swipe ends with
// scrollViewDidEndDecelerating on the strip, which is the container's
// delegate.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SegmentedControl.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class PagingTabStrip;

struct IndicatorInfo {
  std::string title;
  ImagePtr image;
  std::string accessibilityLabel;
};

class IndicatorInfoProvider {
 public:
  virtual ~IndicatorInfoProvider() = default;
  virtual IndicatorInfo indicatorInfo(PagingTabStrip& strip) = 0;
};

class PagingTabStrip : public ViewController, public virtual ScrollViewDelegate {
 public:
  enum class Style { ButtonBar, Segmented };

  struct Settings {
    std::optional<Color> buttonBarBackgroundColor;
    std::optional<Color> buttonBarItemBackgroundColor;
    Font buttonBarItemFont = Font::systemFont(18);
    std::optional<Color> buttonBarItemTitleColor;
    double buttonBarMinimumLineSpacing = 0;
    double buttonBarLeftContentInset = 0;
    double buttonBarRightContentInset = 0;
    bool buttonBarItemsShouldFillAvailableWidth = true;
    std::optional<Color> selectedBarBackgroundColor;
    double selectedBarHeight = 5;
    bool selectedBarRoundedEnds = false;
    std::optional<Color> segmentedControlColor;
  };

  explicit PagingTabStrip(Style style = Style::ButtonBar);
  const char* kind() const override { return "PagingTabStrip"; }

  Style style() const { return style_; }
  Settings settings;

  // The page-list hook.
  virtual std::vector<ViewControllerPtr> viewControllersForPagerTabStrip() { return {}; }
  // The index-change hook.
  virtual void updateIndicator(int fromIndex, int toIndex);

  const std::vector<ViewControllerPtr>& pages() const { return children(); }
  int currentIndex() const { return current_; }
  // The page's tab: its IndicatorInfo, or an empty title when it gives none.
  IndicatorInfo indicatorInfo(size_t index);
  void moveToViewController(int index, bool animated = true);
  void reloadPagerTabStripView();

  const std::shared_ptr<ScrollView>& containerView() const { return container_; }
  const std::shared_ptr<View>& buttonBarView() const { return buttonBar_; }
  // The segmented style's control (kept in step with the pages).
  const std::shared_ptr<SegmentedControl>& segmentedControl() const { return segmented_; }
  bool shouldUpdateSegmentedControl = true;

  bool tapTab(int index);
  bool swipe(bool forward);

  void loadView() override;
  void viewDidLoad() override;
  std::vector<ViewController*> appearanceChildren() const override;

 private:
  void installPages(std::vector<ViewControllerPtr> pages);
  void showPage(int index, bool animated);

  Style style_;
  int current_ = 0;
  std::shared_ptr<ScrollView> container_;
  std::shared_ptr<View> buttonBar_;
  std::shared_ptr<SegmentedControl> segmented_;
};

}  // namespace platform::ui
