/*
 * Declares the reusable view types, the flow layout's settings, the data source and delegate
 * interfaces, and the collection view that ties them together. The collection view asks its weak
 * data source for counts and views, and sizes items through the delegate with the layout as
 * fallback. It keeps cells in pools by reuse identifier and reports taps and selection changes
 * back through the delegate. The layout only holds values that are read; invalidateLayout just
 * counts its calls.
 */
#pragma once
// A collection view with a flow layout: sections of items, section headers
// and footers (supplementary views), cells by reuse identifier, selection,
// item sizes and paging, driven by its data source and delegate (held
// weakly). As in TableView, every item counts as visible and items load
// lazily after reloadData().
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.hpp"
#include "platform/ui/ReusePool.hpp"
#include "platform/ui/ScrollView.hpp"

namespace platform::ui {

class CollectionView;

// A view a collection view reuses: cells and supplementary views.
class CollectionReusableView : public View {
 public:
  using View::View;
  const char* kind() const override { return "CollectionReusableView"; }
  // recycle gives the view back to the pool under this identifier.
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  virtual void prepareForReuse() {}

 private:
  std::string reuseIdentifier_;
};

// A cell with a content view subview and selected and highlighted flags, which the collection view
// sets on selection changes and clears on recycling.
class CollectionViewCell : public CollectionReusableView {
 public:
  CollectionViewCell();
  const char* kind() const override { return "CollectionViewCell"; }
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  std::shared_ptr<View> backgroundView, selectedBackgroundView;
  bool isSelected() const { return selected_; }
  // Virtual so subclasses can react; CollectionView calls it on select and deselect, and with
  // false when recycling.
  virtual void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

 private:
  std::shared_ptr<View> contentView_;
  bool selected_ = false, highlighted_ = false;
};

// Values read by CollectionView: itemSize when the delegate gives no size, and sectionInset when
// it gives no inset. Items default to 50x50 with 10-point spacing.
class CollectionViewFlowLayout {
 public:
  enum class ScrollDirection { Vertical, Horizontal };
  Size itemSize{50, 50};
  Size estimatedItemSize;
  double minimumLineSpacing = 10;
  double minimumInteritemSpacing = 10;
  EdgeInsets sectionInset;
  Size headerReferenceSize, footerReferenceSize;
  ScrollDirection scrollDirection = ScrollDirection::Vertical;
  bool sectionHeadersPinToVisibleBounds = false;
  // Only counts calls in invalidations; nothing is recomputed.
  void invalidateLayout() { ++invalidations; }
  int invalidations = 0;
};

class CollectionViewDataSource {
 public:
  // CollectionView compares supplementary kinds against these two strings to pick the header or
  // footer slot.
  static constexpr const char* kSectionHeader = "UICollectionElementKindSectionHeader";
  static constexpr const char* kSectionFooter = "UICollectionElementKindSectionFooter";

  virtual ~CollectionViewDataSource() = default;
  // One section by default; negative counts from either count method are treated as zero.
  virtual int numberOfSections(CollectionView&) { return 1; }
  virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
  virtual std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView&, const IndexPath&) = 0;
  // Asked once per section for each of the two kinds, with item 0; null means no header or footer.
  virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView&, const std::string& /*kind*/,
                                                                              const IndexPath&) {
    return nullptr;
  }
};

// The selection calls and the flow layout's sizing calls; sizes answered as
// nothing fall back to the layout's values.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
 public:
  // Returning false makes tapItem stop without changing the selection.
  virtual bool shouldSelectItemAt(CollectionView&, const IndexPath&) { return true; }
  virtual void didSelectItemAt(CollectionView&, const IndexPath&) {}
  virtual void didDeselectItemAt(CollectionView&, const IndexPath&) {}
  // Called as each cell is made and added, both at load and in reloadItems.
  virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
  virtual std::optional<Size> sizeForItemAt(CollectionView&, const IndexPath&) { return std::nullopt; }
  virtual std::optional<EdgeInsets> insetForSectionAt(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<double> minimumLineSpacingForSectionAt(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<double> minimumInteritemSpacingForSectionAt(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<Size> referenceSizeForHeaderInSection(CollectionView&, int) { return std::nullopt; }
  virtual std::optional<Size> referenceSizeForFooterInSection(CollectionView&, int) { return std::nullopt; }
};

class CollectionView : public ScrollView {
 public:
  explicit CollectionView(std::shared_ptr<CollectionViewFlowLayout> layout = nullptr);
  CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
  const char* kind() const override { return "CollectionView"; }

  const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }
  // Null leaves the current layout in place.
  void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

  // Held weakly: the owner must keep the data source alive, or the view loads as empty.
  void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
  std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
  std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }

  void registerClass(std::function<std::shared_ptr<CollectionViewCell>()> factory, const std::string& identifier);
  template <typename Cell>
  void registerClass(const std::string& identifier) {
    // Registers a factory that makes a default-constructed Cell.
    registerClass([] { return std::make_shared<Cell>(); }, identifier);
  }
  void registerNib(const std::string& nibName, const std::string& identifier);
  void registerSupplementaryClass(std::function<std::shared_ptr<CollectionReusableView>()> factory,
                                  const std::string& kind, const std::string& identifier);
  void registerSupplementaryNib(const std::string& nibName, const std::string& kind, const std::string& identifier);
  // Null when the identifier is not registered (where the platform would stop).
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);
  std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                           const std::string& identifier,
                                                                           const IndexPath& indexPath);

  void reloadData();
  void reloadItems(const std::vector<IndexPath>& indexPaths);
  void reloadSections(const std::vector<int>& sections);
  // Insertions and deletions do not move single items; both reload everything.
  void insertItems(const std::vector<IndexPath>&) { reloadData(); }
  void deleteItems(const std::vector<IndexPath>&) { reloadData(); }
  void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
  // Counts reloadData calls, direct or through the batch, insert and delete helpers, so tests can
  // check that a reload happened.
  int reloadCount() const { return reloadCount_; }

  // These queries load lazily, so any of them can trigger data source and delegate calls.
  int numberOfSections();
  int numberOfItems(int section);
  std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath);
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleItems();
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell);
  std::shared_ptr<CollectionReusableView> supplementaryView(const std::string& kind, int section);
  Size sizeForItem(const IndexPath& indexPath);
  EdgeInsets insetForSection(int section);

  // When false, tapItem returns false; selectItem does not check it.
  bool allowsSelection = true;
  // When false, a tap or selectItem clears the other selections first; when true, a tap on a
  // selected item deselects it.
  bool allowsMultipleSelection = false;
  void selectItem(std::optional<IndexPath> indexPath, bool animated);
  void deselectItem(const IndexPath& indexPath, bool animated);
  // In IndexPath order, since selected_ is a std::set.
  std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
  std::shared_ptr<View> backgroundView;
  void scrollToItem(const IndexPath& indexPath, bool animated);
  std::optional<IndexPath> lastScrolledItem() const { return lastScrolledItem_; }

  // A person's tap on an item: shouldSelect, deselect of the previous one,
  // select, didSelect.
  bool tapItem(const IndexPath& indexPath);

 private:
  // One loaded section; the header and footer are null when the data source gave none.
  struct Section {
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    std::shared_ptr<CollectionReusableView> header, footer;
  };
  void ensureLoaded();
  void loadSection(int section);
  std::shared_ptr<CollectionViewCell> makeCell(const IndexPath& indexPath);
  void recycle(const std::shared_ptr<CollectionReusableView>& view, const std::string& kind);
  void recycleSection(Section& s);
  bool isValid(const IndexPath& indexPath);
  ReusePool& supplementaryPool(const std::string& kind);

  // Never null after construction.
  std::shared_ptr<CollectionViewFlowLayout> layout_;
  std::weak_ptr<CollectionViewDataSource> dataSource_;
  std::weak_ptr<CollectionViewDelegate> delegate_;
  ReusePool cells_;
  std::map<std::string, ReusePool> supplementary_;
  std::vector<Section> sections_;
  // False from reloadData until the next query; reloadItems and reloadSections do nothing while it
  // is false.
  bool loaded_ = false;
  int reloadCount_ = 0;
  // Selected index paths; makeCell reselects any new cell whose path is here.
  std::set<IndexPath> selected_;
  // Set only by scrollToItem.
  std::optional<IndexPath> lastScrolledItem_;
};

}  // namespace platform::ui
