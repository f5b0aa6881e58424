/*
 * Holds one Section per data-source section, each with its row count, cells and header and footer
 * views. ensureLoaded fills them lazily when a reader first asks after reloadData has cleared
 * loaded_. Cells come from the data source through makeCell, which also applies stored selection
 * and tells the delegate. Recycled cells and header/footer views return to their ReusePool by
 * reuse identifier. Selection lives in selected_ as index paths, apart from the cells, so it
 * survives reloadRows but is dropped by reloadData and, for the reloaded section, by
 * reloadSections.
 */
#include "platform/ui/TableView.hpp"

#include <algorithm>

#include "platform/RunLoop.hpp"
#include "platform/ui/SectionCells.hpp"

namespace platform::ui {

TableView::TableView(Style style) : style_(style) {}

TableView::TableView(const Rect& frame, Style style) : ScrollView(frame), style_(style) {}

// Setting a data source forgets every loaded row, so the next reader asks the new source.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
  // The same object also becomes the scroll delegate of the underlying scroll view.
  delegate_ = delegate;
  setScrollDelegate(std::move(delegate));
}

void TableView::registerClass(std::function<std::shared_ptr<TableViewCell>()> factory, const std::string& identifier) {
  cells_.registerFactory(identifier, std::move(factory));
}

void TableView::registerNib(const std::string& nibName, const std::string& identifier) {
  cells_.registerNib(nibName, identifier);
}

void TableView::registerHeaderFooterClass(std::function<std::shared_ptr<TableViewHeaderFooterView>()> factory,
                                          const std::string& identifier) {
  headerFooters_.registerFactory(identifier, std::move(factory));
}

void TableView::registerHeaderFooterNib(const std::string& nibName, const std::string& identifier) {
  headerFooters_.registerNib(nibName, identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  return cells_.dequeue<TableViewCell>(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath&) {
  return dequeueReusableCell(identifier);
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(const std::string& identifier) {
  return headerFooters_.dequeue<TableViewHeaderFooterView>(identifier);
}

// Null views are skipped. Cells are unselected and unhighlighted before going back to the pool, so
// a dequeued cell starts plain; views of any other kind are only removed from the table.
void TableView::recycle(const std::shared_ptr<View>& view) {
  if (!view) return;
  if (view->superview() == this) view->removeFromSuperview();
  if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view)) {
    cell->setSelected(false, false);
    cell->setHighlighted(false, false);
    cells_.giveBack(cell->reuseIdentifier(), cell);
  } else if (auto hf = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view)) {
    headerFooters_.giveBack(hf->reuseIdentifier(), hf);
  }
}

void TableView::recycleSection(Section& s) {
  for (auto& c : s.cells) recycle(c);
  recycle(s.header);
  recycle(s.footer);
  // Resets the slot so it holds no rows or views once its contents are pooled.
  s = Section{};
}

// Does not call the data source: with loaded_ false, the next reader rebuilds. reloadCount counts
// every call, including those made by insert, delete, endUpdates and batch updates.
void TableView::reloadData() {
  for (auto& s : sections_) recycleSection(s);
  sections_.clear();
  selected_.clear();
  loaded_ = false;
  ++reloadCount_;
}

void TableView::ensureLoaded() {
  // Set before asking the data source, so a reader called from a data-source or delegate callback
  // returns at once instead of loading again.
  if (loaded_) return;
  loaded_ = true;
  auto ds = dataSource();
  // With no data source the table counts as loaded and stays empty until the next reload.
  if (!ds) return;
  auto keep = weak_from_this().lock();
  // A negative section count is treated as zero.
  const int n = std::max(0, ds->numberOfSections(*this));
  sections_.assign(static_cast<size_t>(n), Section{});
  for (int i = 0; i < n; ++i) loadSection(i);
}

void TableView::loadSection(int section) {
  auto ds = dataSource();
  if (!ds || !section_cells::hasSection(sections_, section)) return;
  auto d = delegate();
  const int rows = std::max(0, ds->numberOfRowsInSection(*this, section));
  std::shared_ptr<View> header = d ? d->viewForHeaderInSection(*this, section) : nullptr;
  std::shared_ptr<View> footer = d ? d->viewForFooterInSection(*this, section) : nullptr;
  if (section >= static_cast<int>(sections_.size())) return;  // the data source reloaded meanwhile
  Section& s = sections_[static_cast<size_t>(section)];
  s.rows = rows;
  s.header = header;
  s.footer = footer;
  // The header is added before the rows and the footer after them, so subviews run header, cells,
  // footer.
  if (header) addSubview(header);
  for (int row = 0; row < rows; ++row) {
    auto cell = makeCell({section, row});
    // Checked on every row because a callback inside makeCell may have reloaded the table and
    // emptied sections_.
    if (section >= static_cast<int>(sections_.size())) return;
    sections_[static_cast<size_t>(section)].cells.push_back(cell);
  }
  if (footer) addSubview(footer);
}

std::shared_ptr<TableViewCell> TableView::makeCell(const IndexPath& indexPath) {
  auto ds = dataSource();
  std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRowAt(*this, indexPath) : nullptr;
  // The platform stops on a missing cell; an empty one keeps tests going.
  if (!cell) cell = std::make_shared<TableViewCell>();
  // Selection is kept by index path, so a rebuilt cell at a selected row comes back selected.
  if (selected_.count(indexPath)) cell->setSelected(true, false);
  addSubview(cell);
  // willDisplayCell runs only after the cell is already a subview.
  if (auto d = delegate()) d->willDisplayCell(*this, *cell, indexPath);
  return cell;
}

void TableView::reloadRows(const std::vector<IndexPath>& indexPaths, RowAnimation) {
  // Before the first load there are no cells to replace, and the rows are fetched fresh on the
  // next read anyway.
  if (!loaded_) return;
  for (const IndexPath& ip : indexPaths) {
    if (!isValid(ip)) continue;
    recycle(section_cells::cellAt(sections_, ip));
    auto cell = makeCell(ip);
    // Stored only if the row still exists after the data source and delegate callbacks.
    if (isValid(ip)) section_cells::cellAt(sections_, ip) = cell;
  }
}

void TableView::reloadSections(const std::vector<int>& sections, RowAnimation) {
  if (!loaded_) return;
  for (int s : sections) {
    if (!section_cells::hasSection(sections_, s)) continue;
    recycleSection(sections_[static_cast<size_t>(s)]);
    // Selection inside the reloaded section is dropped; other sections keep theirs.
    std::erase_if(selected_, [s](const IndexPath& ip) { return ip.section == s; });
    loadSection(s);
  }
}

// Runs the updates, then forgets all rows so they rebuild lazily; completion gets true from a task
// posted to the main run loop rather than being called here.
void TableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
  if (updates) updates();
  reloadData();
  if (completion) RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

int TableView::numberOfSections() {
  ensureLoaded();
  return static_cast<int>(sections_.size());
}

int TableView::numberOfRows(int section) {
  ensureLoaded();
  if (!section_cells::hasSection(sections_, section)) return 0;
  return sections_[static_cast<size_t>(section)].rows;
}

bool TableView::isValid(const IndexPath& ip) {
  ensureLoaded();
  return section_cells::contains(sections_, ip);
}

std::shared_ptr<TableViewCell> TableView::cellForRow(const IndexPath& ip) {
  if (!isValid(ip)) return nullptr;
  return section_cells::cellAt(sections_, ip);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
  ensureLoaded();
  return section_cells::allCells(sections_);
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
  ensureLoaded();
  return section_cells::allIndexPaths(sections_);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) {
  ensureLoaded();
  return section_cells::indexOf(sections_, cell);
}

// numberOfSections loads the table first, so sections_ is filled before it is indexed.
std::shared_ptr<View> TableView::headerViewForSection(int section) {
  if (section < 0 || section >= numberOfSections()) return nullptr;
  return sections_[static_cast<size_t>(section)].header;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
  if (section < 0 || section >= numberOfSections()) return nullptr;
  return sections_[static_cast<size_t>(section)].footer;
}

// Titles are asked of the data source on every call, not cached.
std::optional<std::string> TableView::headerTitleForSection(int section) {
  auto ds = dataSource();
  if (!ds || section < 0 || section >= numberOfSections()) return std::nullopt;
  return ds->titleForHeaderInSection(*this, section);
}

std::optional<std::string> TableView::footerTitleForSection(int section) {
  auto ds = dataSource();
  if (!ds || section < 0 || section >= numberOfSections()) return std::nullopt;
  return ds->titleForFooterInSection(*this, section);
}

double TableView::heightForRow(const IndexPath& ip) {
  if (auto d = delegate()) {
    if (auto h = d->heightForRowAt(*this, ip)) return *h;
  }
  return rowHeight;
}

// Order: the delegate's height, then a non-negative sectionHeaderHeight, then 28 if the section
// has a header view or title, else 0. With the default of -1 and a title, the result is 28.
double TableView::heightForHeader(int section) {
  if (auto d = delegate()) {
    if (auto h = d->heightForHeaderInSection(*this, section)) return *h;
  }
  if (sectionHeaderHeight >= 0) return sectionHeaderHeight;
  return headerViewForSection(section) || headerTitleForSection(section) ? kDefaultHeaderHeight : 0;
}

// Same order as heightForHeader, using the footer's view, title and sectionFooterHeight.
double TableView::heightForFooter(int section) {
  if (auto d = delegate()) {
    if (auto h = d->heightForFooterInSection(*this, section)) return *h;
  }
  if (sectionFooterHeight >= 0) return sectionFooterHeight;
  return footerViewForSection(section) || footerTitleForSection(section) ? kDefaultHeaderHeight : 0;
}

void TableView::selectRow(std::optional<IndexPath> indexPath, bool, ScrollPosition) {
  // Single selection, or a null path, clears every selected row first; the loop runs over a copy
  // because deselectRow erases from selected_.
  if (!allowsMultipleSelection || !indexPath) {
    for (const IndexPath& ip : std::set<IndexPath>(selected_)) deselectRow(ip, false);
  }
  // An invalid path is not stored, so under single selection such a call only clears.
  if (!indexPath || !isValid(*indexPath)) return;
  selected_.insert(*indexPath);
  if (auto cell = cellForRow(*indexPath)) cell->setSelected(true, false);
}

void TableView::deselectRow(const IndexPath& indexPath, bool) {
  selected_.erase(indexPath);
  // Also accepts rows that were never selected; the cell, if present, is simply set unselected.
  if (auto cell = cellForRow(indexPath)) cell->setSelected(false, false);
}

// With several rows selected, the smallest by IndexPath ordering is returned, since selected_ is a
// std::set.
std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  if (selected_.empty()) return std::nullopt;
  return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  if (tableHeaderView_ && tableHeaderView_->superview() == this) tableHeaderView_->removeFromSuperview();
  tableHeaderView_ = std::move(view);
  // Inserted at index 0 so the header sits behind the rows; the footer view is appended on top
  // instead.
  if (tableHeaderView_) insertSubview(tableHeaderView_, 0);
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (tableFooterView_ && tableFooterView_->superview() == this) tableFooterView_->removeFromSuperview();
  tableFooterView_ = std::move(view);
  if (tableFooterView_) addSubview(tableFooterView_);
}

// Records only the target row; no content offset changes.
void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition, bool) { lastScrolledRow_ = indexPath; }

bool TableView::tapRow(const IndexPath& indexPath) {
  // False means the tap was not taken; true means it was handled, even if the delegate redirected
  // it to no row.
  if (!allowsSelection || !isInteractable() || !isValid(indexPath)) return false;
  auto keep = weak_from_this().lock();
  auto d = delegate();
  const std::optional<IndexPath> target = d ? d->willSelectRowAt(*this, indexPath) : indexPath;
  if (!target || !isValid(*target)) return true;
  // Under multiple selection a tap on an already selected row toggles it off.
  if (allowsMultipleSelection && selected_.count(*target)) {
    deselectRow(*target, false);
    if (d) d->didDeselectRowAt(*this, *target);
    return true;
  }
  if (!allowsMultipleSelection) {
    // Every other selected row is deselected, and the delegate told of each, before the target is
    // selected.
    for (const IndexPath& previous : std::set<IndexPath>(selected_)) {
      if (previous == *target) continue;
      deselectRow(previous, false);
      if (d) d->didDeselectRowAt(*this, previous);
    }
  }
  selected_.insert(*target);
  if (auto cell = cellForRow(*target)) cell->setSelected(true, false);
  if (d) d->didSelectRowAt(*this, *target);
  return true;
}

std::shared_ptr<SwipeActionsConfiguration> TableView::swipeActions(const IndexPath& indexPath, bool trailing) {
  auto d = delegate();
  if (!d || !isValid(indexPath)) return nullptr;
  return trailing ? d->trailingSwipeActionsConfigurationForRowAt(*this, indexPath)
                  : d->leadingSwipeActionsConfigurationForRowAt(*this, indexPath);
}

bool TableView::performSwipeAction(const IndexPath& indexPath, size_t actionIndex, bool trailing) {
  if (!isInteractable()) return false;
  auto configuration = swipeActions(indexPath, trailing);
  // No configuration, or an index past its actions, refuses the tap.
  if (!configuration || actionIndex >= configuration->actions.size()) return false;
  auto action = configuration->actions[actionIndex];
  if (!action || !action->handler) return false;
  auto keep = weak_from_this().lock();
  std::shared_ptr<View> source = cellForRow(indexPath);
  // With no cell at the row, the table view itself becomes the source view.
  if (!source) source = keep;
  // The completion holds the action by shared pointer and records the handler's result in
  // completedWith; a handler that never calls it leaves the field unset.
  action->handler(*action, *source, [action](bool done) { action->completedWith = done; });
  return true;
}

}  // namespace platform::ui
