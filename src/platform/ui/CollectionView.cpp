/*
 * Builds the whole collection at once on the first query after reloadData: the data source gives
 * section and item counts, and every header, cell and footer is made and added as a subview, so
 * every item counts as visible. Cells and supplementary views come from reuse pools keyed by
 * identifier, with one pool per supplementary kind. They go back to those pools whenever a section
 * or item is reloaded. Selection is kept as index paths in selected_ and mirrored onto cells;
 * tapItem wraps it in the delegate's should/did calls. The data source and delegate are weak and
 * are locked for each use.
 */
#include "platform/ui/CollectionView.hpp"

#include <algorithm>

#include "platform/RunLoop.hpp"
#include "platform/ui/SectionCells.hpp"

namespace platform::ui {

// The cell and its content view start at 50x50; makeCell then sets the cell's size from the
// delegate or the layout.
CollectionViewCell::CollectionViewCell() : contentView_(std::make_shared<View>(Rect{0, 0, 50, 50})) {
  setFrame({0, 0, 50, 50});
  addSubview(contentView_);
}

// A null layout becomes a default flow layout, so layout_ is never null; sizeForItem and
// insetForSection rely on that.
CollectionView::CollectionView(std::shared_ptr<CollectionViewFlowLayout> layout)
    : layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

// Null is ignored so that layout_ stays non-null; cells already loaded keep their sizes until they
// are rebuilt.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
  if (layout) layout_ = std::move(layout);
}

// Drops every loaded section and the selection; the new source is only asked on the next query.
void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
  reloadData();
}

// The same object also becomes the scroll delegate, since CollectionViewDelegate derives from
// ScrollViewDelegate.
void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
  delegate_ = delegate;
  setScrollDelegate(std::move(delegate));
}

void CollectionView::registerClass(std::function<std::shared_ptr<CollectionViewCell>()> factory,
                                   const std::string& identifier) {
  cells_.registerFactory(identifier, std::move(factory));
}

void CollectionView::registerNib(const std::string& nibName, const std::string& identifier) {
  cells_.registerNib(nibName, identifier);
}

// operator[] creates an empty pool the first time a kind is used.
ReusePool& CollectionView::supplementaryPool(const std::string& kind) { return supplementary_[kind]; }

void CollectionView::registerSupplementaryClass(std::function<std::shared_ptr<CollectionReusableView>()> factory,
                                                const std::string& kind, const std::string& identifier) {
  supplementaryPool(kind).registerFactory(identifier, std::move(factory));
}

void CollectionView::registerSupplementaryNib(const std::string& nibName, const std::string& kind,
                                              const std::string& identifier) {
  supplementaryPool(kind).registerNib(nibName, identifier);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath&) {
  return cells_.dequeue<CollectionViewCell>(identifier);
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& identifier,
                                                                                         const IndexPath&) {
  return supplementaryPool(kind).dequeue<CollectionReusableView>(identifier);
}

// Detaches the view only when this view is its superview. Cells are unselected and unhighlighted,
// then given back to cells_ under their own reuse identifier; other views go to the pool for kind.
// Null is ignored, so missing headers and footers need no check.
void CollectionView::recycle(const std::shared_ptr<CollectionReusableView>& view, const std::string& kind) {
  if (!view) return;
  if (view->superview() == this) view->removeFromSuperview();
  if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(view)) {
    cell->setSelected(false);
    cell->setHighlighted(false);
    cells_.giveBack(cell->reuseIdentifier(), cell);
  } else {
    supplementaryPool(kind).giveBack(view->reuseIdentifier(), view);
  }
}

// Every view of the section goes back to its pool, and the slot is reset to an empty Section while
// staying in sections_.
void CollectionView::recycleSection(Section& s) {
  for (auto& c : s.cells) recycle(c, {});
  recycle(s.header, CollectionViewDataSource::kSectionHeader);
  recycle(s.footer, CollectionViewDataSource::kSectionFooter);
  s = Section{};
}

// Only discards; the data source is not asked until ensureLoaded runs on the next query. Each call
// bumps reloadCount_, including those made by batch updates, inserts and deletes.
void CollectionView::reloadData() {
  for (auto& s : sections_) recycleSection(s);
  sections_.clear();
  selected_.clear();
  loaded_ = false;
  ++reloadCount_;
}

// loaded_ is set before any data source call, so a callback that queries this view does not start
// a second load. With no data source the view stays loaded and empty.
void CollectionView::ensureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  auto ds = dataSource();
  if (!ds) return;
  // Holds a strong reference in case a callback drops the last owner of this view while it is
  // loading.
  auto keep = weak_from_this().lock();
  // A negative section count is treated as zero.
  const int n = std::max(0, ds->numberOfSections(*this));
  sections_.assign(static_cast<size_t>(n), Section{});
  for (int i = 0; i < n; ++i) loadSection(i);
}

// A data source or delegate callback may call reloadData, which empties sections_. The index is
// therefore rechecked after each such call before writing, and loading stops once the section is
// gone.
void CollectionView::loadSection(int section) {
  auto ds = dataSource();
  if (!ds || !section_cells::hasSection(sections_, section)) return;
  const int items = std::max(0, ds->numberOfItemsInSection(*this, section));
  auto header = ds->viewForSupplementaryElement(*this, CollectionViewDataSource::kSectionHeader, {section, 0});
  if (section >= static_cast<int>(sections_.size())) return;
  sections_[static_cast<size_t>(section)].header = header;
  if (header) addSubview(header);
  for (int item = 0; item < items; ++item) {
    auto cell = makeCell({section, item});
    if (section >= static_cast<int>(sections_.size())) return;
    sections_[static_cast<size_t>(section)].cells.push_back(cell);
  }
  auto footer = ds->viewForSupplementaryElement(*this, CollectionViewDataSource::kSectionFooter, {section, 0});
  if (section >= static_cast<int>(sections_.size())) return;
  sections_[static_cast<size_t>(section)].footer = footer;
  if (footer) addSubview(footer);
}

// A null cell from the data source is replaced by a plain cell. The frame keeps the cell's origin
// and takes the delegate's size or the layout's itemSize, 50x50 by default. A cell whose path is
// in selected_ starts selected, which keeps the selection across reloadItems.
std::shared_ptr<CollectionViewCell> CollectionView::makeCell(const IndexPath& indexPath) {
  auto ds = dataSource();
  std::shared_ptr<CollectionViewCell> cell = ds ? ds->cellForItemAt(*this, indexPath) : nullptr;
  if (!cell) cell = std::make_shared<CollectionViewCell>();  // the platform would stop
  const Size size = sizeForItem(indexPath);
  cell->setFrame({cell->frame().origin, size});
  if (selected_.count(indexPath)) cell->setSelected(true);
  addSubview(cell);
  if (auto d = delegate()) d->willDisplayCell(*this, *cell, indexPath);
  return cell;
}

// Does nothing before the first load. For each valid path the old cell is recycled and a new one
// made. The new cell is stored only if the path is still valid, since makeCell reaches the data
// source and delegate, which may reload.
void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
  if (!loaded_) return;
  for (const IndexPath& ip : indexPaths) {
    if (!isValid(ip)) continue;
    recycle(section_cells::cellAt(sections_, ip), {});
    auto cell = makeCell(ip);
    if (isValid(ip)) section_cells::cellAt(sections_, ip) = cell;
  }
}

// Selection inside a reloaded section is dropped before loadSection, so the rebuilt cells start
// unselected.
void CollectionView::reloadSections(const std::vector<int>& sections) {
  if (!loaded_) return;
  for (int s : sections) {
    if (!section_cells::hasSection(sections_, s)) continue;
    recycleSection(sections_[static_cast<size_t>(s)]);
    std::erase_if(selected_, [s](const IndexPath& ip) { return ip.section == s; });
    loadSection(s);
  }
}

// Every batch is a full reload. The completion is posted to the main run loop with true, so it
// never runs inside this call.
void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
  if (updates) updates();
  reloadData();
  if (completion) RunLoop::main().post([completion = std::move(completion)] { completion(true); });
}

int CollectionView::numberOfSections() {
  ensureLoaded();
  return static_cast<int>(sections_.size());
}

// A section out of range gives 0 rather than failing.
int CollectionView::numberOfItems(int section) {
  ensureLoaded();
  if (!section_cells::hasSection(sections_, section)) return 0;
  return static_cast<int>(sections_[static_cast<size_t>(section)].cells.size());
}

bool CollectionView::isValid(const IndexPath& ip) {
  ensureLoaded();
  return section_cells::contains(sections_, ip);
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& ip) {
  if (!isValid(ip)) return nullptr;
  return section_cells::cellAt(sections_, ip);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
  ensureLoaded();
  return section_cells::allCells(sections_);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
  ensureLoaded();
  return section_cells::allIndexPaths(sections_);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) {
  ensureLoaded();
  return section_cells::indexOf(sections_, cell);
}

// Going through numberOfSections loads first, so indexing sections_ after the range check stays in
// bounds. Any kind other than header or footer gives null.
std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind, int section) {
  if (section < 0 || section >= numberOfSections()) return nullptr;
  const Section& s = sections_[static_cast<size_t>(section)];
  return kind == CollectionViewDataSource::kSectionHeader ? s.header
         : kind == CollectionViewDataSource::kSectionFooter ? s.footer
                                                             : nullptr;
}

// The delegate's answer wins; when it answers with nothing, the layout's itemSize is used.
Size CollectionView::sizeForItem(const IndexPath& indexPath) {
  if (auto d = delegate()) {
    if (auto size = d->sizeForItemAt(*this, indexPath)) return *size;
  }
  return layout_->itemSize;
}

EdgeInsets CollectionView::insetForSection(int section) {
  if (auto d = delegate()) {
    if (auto inset = d->insetForSectionAt(*this, section)) return *inset;
  }
  return layout_->sectionInset;
}

// Without multiple selection, or with a null path, everything selected is first deselected,
// iterating over a copy because deselectItem erases from selected_. An invalid path then only
// deselects. The delegate is not told of any of this.
void CollectionView::selectItem(std::optional<IndexPath> indexPath, bool) {
  if (!allowsMultipleSelection || !indexPath) {
    for (const IndexPath& ip : std::set<IndexPath>(selected_)) deselectItem(ip, false);
  }
  if (!indexPath || !isValid(*indexPath)) return;
  selected_.insert(*indexPath);
  if (auto cell = cellForItem(*indexPath)) cell->setSelected(true);
}

// An unselected or invalid path leaves nothing to change beyond the erase.
void CollectionView::deselectItem(const IndexPath& indexPath, bool) {
  selected_.erase(indexPath);
  if (auto cell = cellForItem(indexPath)) cell->setSelected(false);
}

// Only records the path; the content offset is not touched.
void CollectionView::scrollToItem(const IndexPath& indexPath, bool) { lastScrolledItem_ = indexPath; }

// Returns false only when the tap is not taken: selection is off, the view is not interactable, or
// the path is invalid. A veto by shouldSelect still returns true. With multiple selection, a tap
// on a selected item deselects it. With single selection and {0,1} selected, a tap on {0,2}
// deselects {0,1} with didDeselect, then selects {0,2} with didSelect.
bool CollectionView::tapItem(const IndexPath& indexPath) {
  if (!allowsSelection || !isInteractable() || !isValid(indexPath)) return false;
  // Keeps this view alive across delegate callbacks that might release it.
  auto keep = weak_from_this().lock();
  auto d = delegate();
  if (d && !d->shouldSelectItemAt(*this, indexPath)) return true;
  if (allowsMultipleSelection && selected_.count(indexPath)) {
    deselectItem(indexPath, false);
    if (d) d->didDeselectItemAt(*this, indexPath);
    return true;
  }
  if (!allowsMultipleSelection) {
    for (const IndexPath& previous : std::set<IndexPath>(selected_)) {
      if (previous == indexPath) continue;
      deselectItem(previous, false);
      if (d) d->didDeselectItemAt(*this, previous);
    }
  }
  selected_.insert(indexPath);
  if (auto cell = cellForItem(indexPath)) cell->setSelected(true);
  if (d) d->didSelectItemAt(*this, indexPath);
  return true;
}

}  // namespace platform::ui
