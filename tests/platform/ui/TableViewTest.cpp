// Tables and collections: sections, headers, reuse, reloads, selection,
// swipe actions and sizes, through their data source and delegate.
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/CollectionView.hpp"
#include "platform/ui/Nib.hpp"
#include "platform/ui/TableView.hpp"
#include "support/AppTest.hpp"

using namespace platform::ui;

namespace {

// Counts nib awakenings and reuse preparations, so a test can tell a fresh cell from a recycled
// one.
class RoomCell : public TableViewCell {
 public:
  void awakeFromNib() override { ++awakenings; }
  void prepareForReuse() override { ++reuses; }
  int awakenings = 0;
  int reuses = 0;
};

// Two sections of rooms; the second row of the first section cannot be
// selected and redirects to the first; every row can be deleted by a swipe.
class Rooms : public TableViewDataSource, public TableViewDelegate {
 public:
  // Tests change these entries and then reload, to check that the table asks again.
  std::vector<std::vector<std::string>> sections{{"Kitchen", "Hall"}, {"Porch"}};
  std::vector<IndexPath> selected, deselected, deleted;
  // Counts cellForRowAt calls, which shows that rows load only when read and that a reload asks
  // only for what it touched.
  int cellRequests = 0;

  int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
  int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(sections[static_cast<size_t>(s)].size()); }
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& t, const IndexPath& ip) override {
    ++cellRequests;
    // The dequeue can return null, hence the guard before the label is set.
    auto cell = t.dequeueReusableCell("RoomCell", ip);
    if (cell) cell->textLabel()->setText(sections[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]);
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
    // Only section 0 has a title; the test expects a titled header at kDefaultHeaderHeight and an
    // untitled one at 0.
    return s == 0 ? std::optional<std::string>("Ground floor") : std::nullopt;
  }
  std::optional<double> heightForRowAt(TableView&, const IndexPath& ip) override {
    // nullopt leaves the table's kDefaultRowHeight; rows of section 1 are 150 high.
    return ip.section == 1 ? std::optional<double>(150) : std::nullopt;
  }
  std::optional<double> heightForFooterInSection(TableView&, int) override { return 80; }
  std::optional<IndexPath> willSelectRowAt(TableView&, const IndexPath& ip) override {
    // A tap on {0, 1} selects {0, 0} instead; any other path passes through unchanged.
    return ip == IndexPath{0, 1} ? std::optional<IndexPath>(IndexPath{0, 0}) : ip;
  }
  void didSelectRowAt(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
  void didDeselectRowAt(TableView&, const IndexPath& ip) override { deselected.push_back(ip); }
  std::shared_ptr<SwipeActionsConfiguration> trailingSwipeActionsConfigurationForRowAt(TableView&,
                                                                                     const IndexPath& ip) override {
    auto config = std::make_shared<SwipeActionsConfiguration>();
    // One destructive "Delete" action; its handler keeps its own copy of the path and reports
    // success through done(true).
    config->actions.push_back(std::make_shared<ContextualAction>(
        ContextualAction::Style::Destructive, "Delete",
        [this, ip](ContextualAction&, View&, std::function<void(bool)> done) {
          deleted.push_back(ip);
          done(true);
        }));
    return config;
  }
};

class TableViewTest : public razad_test::AppTest {
 protected:
  // The cell class is registered under "RoomCell" before the table names that nib; TearDown
  // unregisters it so later tests start without it.
  void SetUp() override {
    AppTest::SetUp();
    Nib::registerView<RoomCell>("RoomCell");
    table->registerNib("RoomCell", "RoomCell");
    table->setDataSource(rooms);
    table->setDelegate(rooms);
  }
  void TearDown() override {
    Nib::unregisterNib("RoomCell");
    AppTest::TearDown();
  }
  // The same Rooms object serves as both data source and delegate.
  std::shared_ptr<Rooms> rooms = std::make_shared<Rooms>();
  std::shared_ptr<TableView> table = std::make_shared<TableView>();
};

TEST_F(TableViewTest, SectionsRowsHeadersAndHeightsComeFromTheDataSourceAndDelegate) {
  // Setting up and wiring the table asks for no cells.
  EXPECT_EQ(rooms->cellRequests, 0) << "rows load when first read";
  ASSERT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRows(0), 2);
  EXPECT_EQ(table->numberOfRows(1), 1);
  // A section past the end has 0 rows, and a row past the end of a section gives a null cell.
  EXPECT_EQ(table->numberOfRows(5), 0);
  EXPECT_EQ(table->cellForRow({1, 0})->textLabel()->text(), "Porch");
  EXPECT_EQ(table->cellForRow({1, 1}), nullptr);
  EXPECT_EQ(table->headerTitleForSection(0), "Ground floor");
  EXPECT_EQ(table->heightForHeader(0), TableView::kDefaultHeaderHeight);
  EXPECT_EQ(table->heightForHeader(1), 0);
  EXPECT_EQ(table->heightForRow({0, 0}), TableView::kDefaultRowHeight);
  EXPECT_EQ(table->heightForRow({1, 0}), 150);
  EXPECT_EQ(table->heightForFooter(1), 80);
  auto cell = std::dynamic_pointer_cast<RoomCell>(table->cellForRow({0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->awakenings, 1) << "cells from a nib are awoken";
  EXPECT_EQ(table->indexPathForCell(cell.get()), (IndexPath{0, 0}));
}

TEST_F(TableViewTest, ReloadsAskAgainAndReuseCells) {
  // Reading the visible cells loads all three rows (three requests); the reload of one row makes
  // it four.
  ASSERT_EQ(table->visibleCells().size(), 3u);
  auto kitchen = table->cellForRow({0, 0});
  rooms->sections[0][0] = "Pantry";
  table->reloadRows({{0, 0}});
  EXPECT_EQ(table->cellForRow({0, 0})->textLabel()->text(), "Pantry");
  EXPECT_EQ(rooms->cellRequests, 4);

  rooms->sections = {{"Attic"}};
  table->reloadData();
  // reloadData asks nothing at once; the next read does.
  EXPECT_EQ(rooms->cellRequests, 4) << "nothing asked until read";
  ASSERT_EQ(table->numberOfSections(), 1);
  auto attic = std::dynamic_pointer_cast<RoomCell>(table->cellForRow({0, 0}));
  EXPECT_EQ(attic->textLabel()->text(), "Attic");
  // The reload hands the old cells back for reuse; the dequeue for "Attic" gets one of them and
  // prepares it once.
  EXPECT_EQ(attic->reuses, 1) << "a cell handed back is reused";
  EXPECT_EQ(table->dequeueReusableCell("Unregistered"), nullptr);
}

TEST_F(TableViewTest, APersonsTapSelectsThroughTheDelegate) {
  EXPECT_TRUE(table->tapRow({1, 0}));
  // The first tap selects {1, 0}. The second, on {0, 1}, is redirected to {0, 0}, which deselects
  // {1, 0} (the delegate is told) and then selects {0, 0}.
  EXPECT_TRUE(table->tapRow({0, 1}));  // redirected to row 0
  EXPECT_EQ(rooms->selected, (std::vector<IndexPath>{{1, 0}, {0, 0}}));
  EXPECT_EQ(rooms->deselected, (std::vector<IndexPath>{{1, 0}}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 0}));
  EXPECT_TRUE(table->cellForRow({0, 0})->isSelected());

  // Deselecting in code tells no delegate, so the deselected list stays at one entry.
  table->deselectRow({0, 0}, true);
  EXPECT_EQ(rooms->deselected.size(), 1u) << "deselecting in code tells nobody";
  table->allowsSelection = false;
  // With allowsSelection off, taps are refused; after it is turned back on, hiding the table
  // refuses them too.
  EXPECT_FALSE(table->tapRow({1, 0}));
  table->allowsSelection = true;
  table->setHidden(true);
  EXPECT_FALSE(table->tapRow({1, 0})) << "a hidden table cannot be tapped";
}

TEST_F(TableViewTest, SwipeActionsRunTheirHandler) {
  auto actions = table->swipeActions({1, 0});
  ASSERT_NE(actions, nullptr);
  ASSERT_EQ(actions->actions.size(), 1u);
  EXPECT_EQ(actions->actions[0]->title, "Delete");
  EXPECT_TRUE(table->performSwipeAction({1, 0}, 0));
  EXPECT_EQ(rooms->deleted, (std::vector<IndexPath>{{1, 0}}));
  // Action index 1 does not exist among the one action, and section 4 does not exist.
  EXPECT_FALSE(table->performSwipeAction({1, 0}, 1));
  EXPECT_FALSE(table->performSwipeAction({4, 0}, 0));
}

// Registered by class rather than by nib.
class Tile : public CollectionViewCell {};

class Tiles : public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  int numberOfItemsInSection(CollectionView&, int) override { return 3; }
  std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& c, const IndexPath& ip) override {
    return c.dequeueReusableCell("Tile", ip);
  }
  std::optional<Size> sizeForItemAt(CollectionView&, const IndexPath& ip) override {
    // Item 0 is 160 by 120; nullopt falls back to the layout's itemSize of 80 by 80.
    return ip.item() == 0 ? std::optional<Size>(Size{160, 120}) : std::nullopt;
  }
  // Item 2 can never be selected.
  bool shouldSelectItemAt(CollectionView&, const IndexPath& ip) override { return ip.item() != 2; }
  void didSelectItemAt(CollectionView&, const IndexPath& ip) override { selected.push_back(ip.item()); }
  std::vector<int> selected;
};

TEST(CollectionViewTest, ItemsTakeTheirSizesAndSelection) {
  auto tiles = std::make_shared<Tiles>();
  auto layout = std::make_shared<CollectionViewFlowLayout>();
  layout->itemSize = {80, 80};
  auto collection = std::make_shared<CollectionView>(layout);
  collection->registerClass<Tile>("Tile");
  collection->setDataSource(tiles);
  collection->setDelegate(tiles);
  collection->isPagingEnabled = true;

  ASSERT_EQ(collection->numberOfItems(0), 3);
  EXPECT_EQ(collection->cellForItem({0, 0})->frame().size, (Size{160, 120}));
  EXPECT_EQ(collection->cellForItem({0, 1})->frame().size, (Size{80, 80}));
  EXPECT_TRUE(collection->tapItem({0, 1}));
  EXPECT_TRUE(collection->tapItem({0, 2}));
  // The tap on item 2 was accepted but refused by the delegate, so only item 1 is recorded and
  // selected.
  EXPECT_EQ(tiles->selected, std::vector<int>{1});
  EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 1}}));
}

}  // namespace
