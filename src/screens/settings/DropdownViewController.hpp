#pragma once
// A drop-down list over the current screen: the options of one form row with
// a check mark on the chosen one. Each choice is recorded in the list's own
// copy of the row; Done, or a tap on the dimmed mask, hands the copy back to
// the delegate (held weakly) and closes the list. There is no cancel. Scene
// "DropdownViewController" of storyboard "Main". Main thread only.
//
//   shown       -> list height max(40 x options, 120), mask dimmed   viewDidAppear
//   row chosen  -> only that option marked, row's value and uuid     didSelectRowAt
//   Done / mask -> row handed back (delegate and index path set),
//                  list closed                                       didTapOnDone, didReceiveGesture
#include <memory>
#include <optional>

#include "app/model/NewDeviceItem.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"

class DropdownSelectionDelegate {
 public:
  virtual ~DropdownSelectionDelegate() = default;
  virtual void didSelectDropdownItem(const std::optional<NewDeviceItem>& item,
                                     const platform::ui::IndexPath& indexPath) = 0;
};

class DropdownViewController : public BaseViewController,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "DropdownViewController";
  static constexpr double cellHeight = 40;
  static constexpr double kMinimumHeight = 120;
  static constexpr const char* allItemTitle = "All";
  static std::shared_ptr<DropdownViewController> instantiate();
  const char* kind() const override { return "DropdownViewController"; }

  std::weak_ptr<platform::ui::TableView> dropdownTableView;
  std::weak_ptr<platform::ui::View> maskView;
  std::weak_ptr<platform::ui::LayoutConstraint> dropdownTableViewHeight;
  std::optional<NewDeviceItem> dropdownItem;
  std::weak_ptr<DropdownSelectionDelegate> dropdownDelegate;
  std::optional<platform::ui::IndexPath> indexPath;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void didTapOnDone();
  void didReceiveGesture();

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return cellHeight;
  }
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;

 private:
  std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint_;
};
