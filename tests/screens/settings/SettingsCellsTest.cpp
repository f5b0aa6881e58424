// The settings family's cells: the card of the settings list, the header card
// with its Help, About and Privacy rows, and the two action cards.
#include <gtest/gtest.h>

#include "platform/ui/Layer.hpp"
#include "platform/ui/Nib.hpp"
#include "platform/ui/Screen.hpp"
#include "screens/settings/NewSettingsTableViewCell.hpp"
#include "screens/settings/RoundCorners.hpp"
#include "screens/settings/SettingsCell.hpp"
#include "screens/settings/SettingsHeaderTableViewCell.hpp"
#include "screens/support/ScreenHarness.hpp"

using namespace platform::ui;

namespace {

// Fixture for the settings cells, built on the screen harness, which supplies the window and the
// main-queue drain used below. It adds two lookup helpers.
class SettingsCellsTest : public razad_test::ScreenHarness {
 protected:
  // Instantiates the named nib and casts its root object to T. The result is null both when the
  // nib yields nothing and when the root is of another type, so each caller asserts on it before
  // use.
  template <typename T>
  static std::shared_ptr<T> fromNib(const std::string& name) {
    return std::dynamic_pointer_cast<T>(Nib::instantiate(name));
  }
  // Returns the first gradient among the view's direct sublayers, or null if there is none.
  // Sublayers of sublayers are not searched, so a gradient nested deeper reads as absent.
  static std::shared_ptr<GradientLayer> gradientOf(View& view) {
    for (const auto& layer : view.layer().sublayers())
      if (auto gradient = std::dynamic_pointer_cast<GradientLayer>(layer)) return gradient;
    return nullptr;
  }
};

// Covers the card's look first: a white inner cellView with a black shadow and 8-point corners,
// set on the grouped background. It then covers the rows that configure produces and the header
// card's background.
TEST_F(SettingsCellsTest, TheSettingsCardAndItsRows) {
  auto card = fromNib<NewSettingsTableViewCell>("NewSettingsTableViewCell");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->cellView->backgroundColor, Color::whiteColor());
  EXPECT_EQ(card->backgroundColor, Color::systemGroupedBackground());
  EXPECT_EQ(card->contentView()->backgroundColor, Color::systemGroupedBackground());
  const Layer& layer = card->cellView->layer();
  EXPECT_EQ(layer.shadowColor, Color::black());
  EXPECT_EQ(layer.shadowOpacity, 0.2);
  EXPECT_EQ(layer.shadowRadius, 5.0);
  EXPECT_EQ(layer.shadowOffset, (Size{1.0, 1.0}));
  EXPECT_EQ(layer.cornerRadius, 8.0);
  EXPECT_EQ(card->selectionStyle, CellSelectionStyle::None);

  // Even an empty argument yields one row. The drain runs the work that configure queues, so the
  // inner table is read only after that reload.
  card->configure({});
  drain();
  ASSERT_EQ(card->tableView->numberOfRows(0), 1);  // only the version row
  auto row = std::dynamic_pointer_cast<NewSettingsSubTableViewCell>(card->tableView->cellForRow({0, 0}));
  ASSERT_TRUE(row);  // made from its nib: clear, without selection style
  EXPECT_EQ(row->backgroundColor, Color::clear());
  EXPECT_EQ(row->selectionStyle, CellSelectionStyle::None);

  auto header = fromNib<NewSettingsHeaderTableViewCell>("NewSettingsHeaderTableViewCell");
  ASSERT_TRUE(header);
  // The static_cast gives the initializer list a single element type, View*, so the cell, its
  // content view and its cellView can be checked in one loop.
  for (View* v : {static_cast<View*>(header.get()), header->contentView().get(), header->cellView.get()})
    EXPECT_EQ(v->backgroundColor, Color::systemGroupedBackground());
}

// The Help row reports only to the delegate and opens no link. The other two rows open links and
// never reach the delegate.
TEST_F(SettingsCellsTest, TheHeaderCardsRows) {
  // A delegate local to this test that counts didSelectHelp calls, so the test can tell which rows
  // reached it.
  struct Help : HelpDelegate {
    int calls = 0;
    void didSelectHelp() override { ++calls; }
  };
  auto help = std::make_shared<Help>();
  auto card = fromNib<SettingsHeaderTableViewCell>(SettingsHeaderTableViewCell::kNibName);
  ASSERT_TRUE(card);
  card->helpDelegate = help;
  EXPECT_EQ(card->cellView->layer().cornerRadius, 6.0);
  EXPECT_EQ(card->cellView->layer().shadowOffset, (Size{2.0, 2.0}));
  EXPECT_EQ(card->tableview->layer().cornerRadius, 6.0);
  auto& table = *card->tableview;
  ASSERT_EQ(table.numberOfRows(0), 3);
  const char* titles[] = {"Help", "About Kastrel", "Privacy Policy"};
  for (int row = 0; row < 3; ++row) {
    auto cell = std::dynamic_pointer_cast<SettingHeaderSubTVCell>(table.cellForRow({0, row}));
    ASSERT_TRUE(cell) << row;
    EXPECT_EQ(cell->textLabel()->text(), titles[row]);
  }
  table.tapRow({0, 0});
  EXPECT_EQ(help->calls, 1);
  // The empty list shows that the Help row opened nothing.
  EXPECT_TRUE(openedLinks().empty());
  table.tapRow({0, 1});
  table.tapRow({0, 2});
  EXPECT_EQ(openedLinks(), (std::vector<std::string>{"https://www.razad-ezed.example",
                                                     "https://www.razad-ezed.example/privacy-policy"}));
  // The count is still 1, so tapping rows 1 and 2 never reached the help delegate.
  EXPECT_EQ(help->calls, 1);
}

// The action card's button carries a left-to-right gradient at mid height that fills the button's
// own bounds, and the card's width constraint is its width less 20. Example: a 320-wide card gives
// a constant of 300.
TEST_F(SettingsCellsTest, ActionCardsAndTheirButtons) {
  auto cell = fromNib<SettingsCell>(SettingsCell::kNibName);
  ASSERT_TRUE(cell);
  EXPECT_FALSE(cell->cellView->layer().masksToBounds);
  EXPECT_EQ(cell->cellView->layer().cornerRadius, 6.0);
  EXPECT_EQ(cell->cellView->layer().shadowOffset, (Size{2.0, 2.0}));
  auto gradient = gradientOf(*cell->buttonTitle);
  ASSERT_TRUE(gradient);
  EXPECT_EQ(gradient->colors, (std::vector<Color>{Color::rgb255(120, 173, 255), Color::rgb255(26, 56, 209)}));
  EXPECT_EQ(gradient->startPoint, (Point{0, 0.5}));
  EXPECT_EQ(gradient->endPoint, (Point{1, 0.5}));
  EXPECT_EQ(gradient->frame, (Rect{0, 0, cell->buttonTitle->frame().width(), cell->buttonTitle->frame().height()}));
  EXPECT_EQ(cell->widthCnstrnt->constant, cell->frame().width() - 20.0);
  // The rounded-corner mask on the button is checked only after layoutSubviews, which is the call
  // that applies it here. Its path's first element records the corner set and 3-point radii.
  cell->layoutSubviews();
  auto mask = std::dynamic_pointer_cast<ShapeLayer>(cell->buttonTitle->layer().mask);
  ASSERT_TRUE(mask && mask->path);
  EXPECT_EQ(mask->path->elements().at(0).corners, 12u);
  EXPECT_EQ(mask->path->elements().at(0).cornerRadii, (Size{3.0, 3.0}));

  // The wide variant is checked against the main screen's width less 20, not against its button's
  // own frame.
  auto wide = fromNib<SettingsTVCell>(SettingsTVCell::kNibName);
  ASSERT_TRUE(wide);
  auto wideGradient = gradientOf(*wide->buttonTitle);
  ASSERT_TRUE(wideGradient);
  EXPECT_EQ(wideGradient->frame.width(), Screen::main().bounds().width() - 20.0);
}

// roundCorners gives the mask layer the view's full frame, origin included (20, 40). The
// rounded-rect path uses the bounds at origin (0, 0, 100, 30). The chosen corner flags are stored
// unchanged, and the one radius becomes equal width and height radii.
TEST(RoundCorners, MasksTheViewWithTheChosenCornersRounded) {
  View view(Rect{20, 40, 100, 30});
  roundCorners(TopLeft | BottomRight, view, 4.0);
  auto mask = std::dynamic_pointer_cast<ShapeLayer>(view.layer().mask);
  ASSERT_TRUE(mask && mask->path);
  EXPECT_EQ(mask->frame, (Rect{20, 40, 100, 30}));
  const auto& shape = mask->path->elements().at(0);
  EXPECT_EQ(shape.step, BezierPath::Step::RoundedRect);
  EXPECT_EQ(shape.rect, (Rect{0, 0, 100, 30}));
  EXPECT_EQ(shape.corners, unsigned{TopLeft | BottomRight});
  EXPECT_EQ(shape.cornerRadii, (Size{4.0, 4.0}));
}

}  // namespace
