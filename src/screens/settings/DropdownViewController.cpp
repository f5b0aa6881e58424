/*
 * Runs the drop-down list. loadView builds the mask, the table, the Done button and a height
 * constraint that starts at the minimum, and viewDidLoad wires the table. viewDidAppear animates
 * the height to fit the options and only then makes the mask tappable. Choosing a row edits
 * dropdownItem in place, and Done or a tap on the mask passes it to the delegate and dismisses
 * without animation. dropdownItem must be set before the list shows; with no item or no options
 * the table has no rows.
 */
#include "screens/settings/DropdownViewController.hpp"

#include <algorithm>

#include "platform/WhileAlive.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "screens/settings/DropdownTableViewCell.hpp"

using namespace platform::ui;
using platform::whileAlive;

namespace {

constexpr const char* kDropdownCell = "DropdownTableViewCell";
constexpr double kDropdownMaskAlpha = 0.3;

}  // namespace

std::shared_ptr<DropdownViewController> DropdownViewController::instantiate() {
  return instantiateScene<DropdownViewController>();
}

void DropdownViewController::loadView() {
  ViewController::loadView();
  auto mask = std::make_shared<View>();
  auto table = std::make_shared<TableView>();
  auto done = std::make_shared<Button>();
  done->setTitle(std::string("Done"));
  done->addTarget(this, [this](Control&) { didTapOnDone(); }, TouchUpInside);
  view()->addSubview(mask);
  view()->addSubview(table);
  view()->addSubview(done);
  // heightConstraint_ keeps the constraint alive while dropdownTableViewHeight only refers to it
  // weakly, so viewDidAppear can still change it later.
  heightConstraint_ = table->heightAnchor().constraintEqualToConstant(kMinimumHeight);
  LayoutConstraint::activate({heightConstraint_});
  maskView = mask;
  dropdownTableView = table;
  dropdownTableViewHeight = heightConstraint_;
}

void DropdownViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto table = dropdownTableView.lock();
  table->registerClass<DropdownTableViewCell>(kDropdownCell);
  auto self = std::dynamic_pointer_cast<DropdownViewController>(shared_from_this());
  table->setDataSource(self);
  table->setDelegate(self);
  table->setTableFooterView(std::make_shared<View>());
  table->separatorStyle = TableView::SeparatorStyle::None;
  // The screen's own background is clear so the presenting screen shows through, dimmed only by
  // the mask.
  view()->backgroundColor = Color::clear();
  maskView.lock()->backgroundColor = Color::black().withAlphaComponent(kDropdownMaskAlpha);
}

void DropdownViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  const size_t options = dropdownItem && dropdownItem->dropdownData ? dropdownItem->dropdownData->size() : 0;
  View::animate(
      0.2,
      [this, options] {
        // With 5 options the height is max(40 x 5, 120) = 200; with 2 options 80 is raised to the
        // 120 minimum.
        heightConstraint_->constant = std::max(cellHeight * static_cast<double>(options), kMinimumHeight);
        maskView.lock()->backgroundColor = Color::black().withAlphaComponent(kDropdownMaskAlpha);
      },
      whileAlive(this, [](DropdownViewController& self, bool) {
        self.maskView.lock()->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
            whileAlive(&self, [](DropdownViewController& screen, GestureRecognizer&) { screen.didReceiveGesture(); })));
      }));
}

void DropdownViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Fades the mask to fully transparent as the list leaves.
  View::animate(0.1, [this] { maskView.lock()->backgroundColor = Color::black().withAlphaComponent(0); });
}

int DropdownViewController::numberOfRowsInSection(TableView&, int) {
  return dropdownItem && dropdownItem->dropdownData ? static_cast<int>(dropdownItem->dropdownData->size()) : 0;
}

std::shared_ptr<TableViewCell> DropdownViewController::cellForRowAt(TableView& table, const IndexPath& path) {
  // A row outside the option count gets a plain cell, so the dereference of dropdownData below is
  // only reached when the list is non-empty.
  if (path.row < 0 || path.row >= numberOfRowsInSection(table, 0)) return std::make_shared<TableViewCell>();
  auto cell = std::dynamic_pointer_cast<DropdownTableViewCell>(table.dequeueReusableCell(kDropdownCell, path));
  if (!cell) return std::make_shared<TableViewCell>();
  cell->configure((*dropdownItem->dropdownData)[static_cast<size_t>(path.row)]);
  return cell;
}

void DropdownViewController::didSelectRowAt(TableView& table, const IndexPath& path) {
  if (path.row < 0 || path.row >= numberOfRowsInSection(table, 0)) return;
  auto& options = *dropdownItem->dropdownData;
  // Every flag is cleared first, so exactly one option stays selected.
  for (auto& option : options) option.selected = false;
  auto& chosen = options[static_cast<size_t>(path.row)];
  chosen.selected = true;
  // The row takes the chosen option's title as its value and its uuid; the delegate sees these
  // only on Done.
  dropdownItem->value = chosen.title;
  dropdownItem->uuid = chosen.uuid;
  // Reloading the section redraws every check mark, not only the chosen row.
  table.reloadSections({path.section});
}

void DropdownViewController::didTapOnDone() {
  auto delegate = dropdownDelegate.lock();
  // The row goes back only while the delegate is alive and indexPath is set; the list closes
  // either way.
  if (delegate && indexPath) delegate->didSelectDropdownItem(dropdownItem, *indexPath);
  dismiss(false);
}

void DropdownViewController::didReceiveGesture() { didTapOnDone(); }
