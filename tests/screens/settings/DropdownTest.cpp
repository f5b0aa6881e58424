// The drop-down list: its height, one marked option, and the row handed back
// on Done or a tap on the mask.
#include <gtest/gtest.h>

#include "platform/ui/GestureRecognizer.hpp"
#include "screens/settings/DropdownTableViewCell.hpp"
#include "screens/settings/DropdownViewController.hpp"
#include "screens/support/ScreenHarness.hpp"

namespace {

using namespace platform::ui;

// Every handback is stored in order with its index path, so the tests can check both how many
// arrived and what each carried.
struct Form : DropdownSelectionDelegate {
  std::vector<std::pair<std::optional<NewDeviceItem>, IndexPath>> received;
  void didSelectDropdownItem(const std::optional<NewDeviceItem>& item, const IndexPath& indexPath) override {
    received.emplace_back(item, indexPath);
  }
};

// A negative count leaves dropdownData with no list at all, while zero gives an empty list. Each
// option i is titled "Room i" with uuid "room-i" and starts unselected.
NewDeviceItem rowWith(int options) {
  NewDeviceItem row;
  row.title = "Room";
  row.type = InputTypeEnum::dropdown;
  if (options >= 0) {
    row.dropdownData = std::vector<DropdownItem>{};
    for (int i = 0; i < options; ++i)
      row.dropdownData->push_back({"Room " + std::to_string(i), "room-" + std::to_string(i), false});
  }
  return row;
}

class DropdownTest : public razad_test::ScreenHarness {
 protected:
  // A new host is made on every call, so earlier presentations in the same test do not matter. The
  // index path {2, 1} is set unless withIndexPath is false. runFor(1) lets the appearance
  // animation end before the checks.
  void present(int options, bool withIndexPath = true) {
    host = std::make_shared<ViewController>();
    show(host);
    list = DropdownViewController::instantiate();
    list->dropdownItem = rowWith(options);
    list->dropdownDelegate = form;
    if (withIndexPath) list->indexPath = IndexPath{2, 1};
    list->modalPresentationStyle = ModalPresentationStyle::OverCurrentContext;
    host->present(list, false);
    runFor(1);  // the appearance animation ends
  }
  double height() { return list->dropdownTableViewHeight.lock()->constant; }
  std::shared_ptr<DropdownTableViewCell> cell(int row) {
    return std::dynamic_pointer_cast<DropdownTableViewCell>(list->dropdownTableView.lock()->cellForRow({0, row}));
  }

  std::shared_ptr<Form> form = std::make_shared<Form>();
  std::shared_ptr<ViewController> host;
  std::shared_ptr<DropdownViewController> list;
};

// Each row is 40 high and the table is at least 120. Two rows (80) and three rows (120) both give
// 120, and five rows give 200. Zero options and a missing list both give 120 and no rows.
TEST_F(DropdownTest, HeightIsFortyPerOptionWithAFloorOf120) {
  const std::pair<int, double> cases[] = {{2, 120}, {3, 120}, {5, 200}, {0, 120}, {-1, 120}};
  for (const auto& [options, expected] : cases) {
    SCOPED_TRACE(options);
    present(options);
    EXPECT_EQ(height(), expected);
    EXPECT_EQ(list->dropdownTableView.lock()->numberOfRows(0), std::max(options, 0));
    if (options > 0) {
      EXPECT_EQ(list->dropdownTableView.lock()->heightForRow({0, 0}), 40.0);
    }
  }
}

// Tapping row 2 and then row 0 leaves only row 0 marked, and a tap at row 7 changes nothing. Done
// hands back the row with the marked option's title as value and its uuid, together with the index
// path from present, and then dismisses the list.
TEST_F(DropdownTest, OneOptionIsMarkedAndTheRowIsHandedBackOnDone) {
  present(3);
  auto table = list->dropdownTableView.lock();
  table->tapRow({0, 2});
  table->tapRow({0, 0});
  table->tapRow({0, 7});  // outside the options: nothing
  const auto& options = *list->dropdownItem->dropdownData;
  EXPECT_TRUE(options[0].selected);
  EXPECT_FALSE(options[1].selected || options[2].selected);
  EXPECT_EQ(cell(0)->titleLabel->text(), "Room 0");
  EXPECT_TRUE(form->received.empty());  // nothing reaches the form before Done

  list->didTapOnDone();
  drain();
  ASSERT_EQ(form->received.size(), 1u);
  const auto& [item, path] = form->received[0];
  EXPECT_EQ(item->value, "Room 0");
  EXPECT_EQ(item->uuid, "room-0");
  EXPECT_EQ(path.section, 2);
  EXPECT_EQ(path.row, 1);
  EXPECT_FALSE(host->presentedViewController());
}

// A tap on the mask also hands back the row, whose value stays empty when there are no options.
// Without an index path, Done only dismisses, and the count stays at one. With the form released,
// Done still dismisses.
TEST_F(DropdownTest, TheMaskHandsBackTooAndWithoutAnIndexPathOnlyCloses) {
  present(-1);
  auto mask = list->maskView.lock();
  ASSERT_FALSE(mask->gestureRecognizers().empty());
  // The recognizer added last to the mask is taken as the screen's tap.
  auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(mask->gestureRecognizers().back());
  ASSERT_TRUE(tap);
  tap->simulateTap();
  drain();
  ASSERT_EQ(form->received.size(), 1u);
  EXPECT_FALSE(form->received[0].first->value);  // unchanged
  EXPECT_FALSE(host->presentedViewController());

  present(2, false);
  list->didTapOnDone();
  drain();
  EXPECT_EQ(form->received.size(), 1u);
  EXPECT_FALSE(host->presentedViewController());

  present(2);
  form.reset();  // the form is gone
  list->didTapOnDone();
  drain();
  EXPECT_FALSE(host->presentedViewController());
}

}  // namespace
