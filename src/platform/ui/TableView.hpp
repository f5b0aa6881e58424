#pragma once
// A table view with sections, rows, section headers and footers, cells by
// reuse identifier, selection, swipe actions and row heights, driven by its
// data source and delegate (held weakly).
//
// Every row counts as visible (there is no viewport). Rows are loaded
// lazily: reloadData() forgets them and the next reader (cellForRow,
// visibleCells, numberOfRows, the renderer, a tap) asks the data source
// again, as the platform's next layout pass would. reloadRows() and
// reloadSections() ask again at once for what they name; inserting and
// deleting reload everything.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.hpp"
#include "platform/ui/ReusePool.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SwipeActions.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace platform::ui {

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSections(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView&, int section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAt(TableView&, const IndexPath&) = 0;
  virtual std::optional<std::string> titleForHeaderInSection(TableView&, int) { return std::nullopt; }
  virtual std::optional<std::string> titleForFooterInSection(TableView&, int) { return std::nullopt; }
  virtual bool canEditRowAt(TableView&, const IndexPath&) { return true; }
};

// Heights answered as nothing fall back to the table's own values.
class TableViewDelegate : public virtual ScrollViewDelegate {
 public:
  virtual std::optional<double> heightForRowAt(TableView&, const IndexPath&) { return std::nullopt; }
  virtual std::optional<double> heightForHeaderInSection(TableView&, int) { return std::nullopt; }
  virtual std::optional<double> heightForFooterInSection(TableView&, int) { return std::nullopt; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int) { return nullptr; }
  // Answer another row to select that one, or nothing to select none.
  virtual std::optional<IndexPath> willSelectRowAt(TableView&, const IndexPath& indexPath) { return indexPath; }
  virtual void didSelectRowAt(TableView&, const IndexPath&) {}
  virtual void didDeselectRowAt(TableView&, const IndexPath&) {}
  virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual std::shared_ptr<SwipeActionsConfiguration> trailingSwipeActionsConfigurationForRowAt(TableView&,
                                                                                             const IndexPath&) {
    return nullptr;
  }
  virtual std::shared_ptr<SwipeActionsConfiguration> leadingSwipeActionsConfigurationForRowAt(TableView&,
                                                                                            const IndexPath&) {
    return nullptr;
  }
};

class TableView : public ScrollView {
 public:
  static constexpr double kAutomaticDimension = -1;
  static constexpr double kDefaultRowHeight = 44;
  static constexpr double kDefaultHeaderHeight = 28;  // a section with a header title or view

  enum class Style { Plain, Grouped, InsetGrouped };
  enum class SeparatorStyle { None, SingleLine };
  enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
  enum class ScrollPosition { None, Top, Middle, Bottom };

  explicit TableView(Style style = Style::Plain);
  TableView(const Rect& frame, Style style);
  const char* kind() const override { return "TableView"; }

  Style style() const { return style_; }
  void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
  std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

  // Cells and header/footer views by reuse identifier.
  void registerClass(std::function<std::shared_ptr<TableViewCell>()> factory, const std::string& identifier);
  template <typename Cell>
  void registerClass(const std::string& identifier) {
    registerClass([] { return std::make_shared<Cell>(); }, identifier);
  }
  void registerNib(const std::string& nibName, const std::string& identifier);
  void registerHeaderFooterClass(std::function<std::shared_ptr<TableViewHeaderFooterView>()> factory,
                                 const std::string& identifier);
  template <typename V>
  void registerHeaderFooterClass(const std::string& identifier) {
    registerHeaderFooterClass([] { return std::make_shared<V>(); }, identifier);
  }
  void registerHeaderFooterNib(const std::string& nibName, const std::string& identifier);
  // A reused or new cell; null when the identifier is not registered (where
  // the platform would stop the application) or the nib's view is not a cell.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
  std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& identifier);

  // Content.
  void reloadData();
  void reloadRows(const std::vector<IndexPath>& indexPaths, RowAnimation animation = RowAnimation::Automatic);
  void reloadSections(const std::vector<int>& sections, RowAnimation animation = RowAnimation::Automatic);
  void insertRows(const std::vector<IndexPath>&, RowAnimation = RowAnimation::Automatic) { reloadData(); }
  void deleteRows(const std::vector<IndexPath>&, RowAnimation = RowAnimation::Automatic) { reloadData(); }
  void insertSections(const std::vector<int>&, RowAnimation = RowAnimation::Automatic) { reloadData(); }
  void deleteSections(const std::vector<int>&, RowAnimation = RowAnimation::Automatic) { reloadData(); }
  void beginUpdates() {}
  void endUpdates() { reloadData(); }
  void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
  int reloadCount() const { return reloadCount_; }

  int numberOfSections();
  int numberOfRows(int section);
  std::shared_ptr<TableViewCell> cellForRow(const IndexPath& indexPath);
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  std::optional<IndexPath> indexPathForCell(const TableViewCell* cell);
  std::shared_ptr<View> headerViewForSection(int section);
  std::shared_ptr<View> footerViewForSection(int section);
  std::optional<std::string> headerTitleForSection(int section);
  std::optional<std::string> footerTitleForSection(int section);
  double heightForRow(const IndexPath& indexPath);
  double heightForHeader(int section);
  double heightForFooter(int section);

  // Selection (in code: the delegate is not told).
  bool allowsSelection = true;
  bool allowsMultipleSelection = false;
  void selectRow(std::optional<IndexPath> indexPath, bool animated, ScrollPosition position = ScrollPosition::None);
  void deselectRow(const IndexPath& indexPath, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;

  // Look.
  SeparatorStyle separatorStyle = SeparatorStyle::SingleLine;
  std::optional<Color> separatorColor;
  EdgeInsets separatorInset{0, 15, 0, 0};
  double rowHeight = kDefaultRowHeight;
  double estimatedRowHeight = kDefaultRowHeight;
  double sectionHeaderHeight = kAutomaticDimension;
  double sectionFooterHeight = kAutomaticDimension;
  std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<View> view);
  std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<View> view);
  std::shared_ptr<View> backgroundView;
  bool isEditing = false;
  void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);
  std::optional<IndexPath> lastScrolledRow() const { return lastScrolledRow_; }

  // What a person does: a tap on a row (the delegate's willSelect, deselect of
  // the previous row, select, didSelect); a swipe that reveals the row's
  // actions and a tap on one of them.
  bool tapRow(const IndexPath& indexPath);
  std::shared_ptr<SwipeActionsConfiguration> swipeActions(const IndexPath& indexPath, bool trailing = true);
  bool performSwipeAction(const IndexPath& indexPath, size_t actionIndex, bool trailing = true);

 private:
  struct Section {
    int rows = 0;
    std::vector<std::shared_ptr<TableViewCell>> cells;
    std::shared_ptr<View> header, footer;
  };
  void ensureLoaded();
  void loadSection(int section);
  std::shared_ptr<TableViewCell> makeCell(const IndexPath& indexPath);
  void recycle(const std::shared_ptr<View>& view);
  void recycleSection(Section& s);
  bool isValid(const IndexPath& indexPath);

  Style style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  ReusePool cells_, headerFooters_;
  std::vector<Section> sections_;
  bool loaded_ = false;
  int reloadCount_ = 0;
  std::set<IndexPath> selected_;
  std::shared_ptr<View> tableHeaderView_, tableFooterView_;
  std::optional<IndexPath> lastScrolledRow_;
};

}  // namespace platform::ui
