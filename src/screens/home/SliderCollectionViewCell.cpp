/*
 * Creates the cell's single bar view and paints it with the default selected colour, read from its
 * hex string.
 */
#include "screens/home/SliderCollectionViewCell.hpp"

#include "utilities/ColorHelpers.hpp"

SliderCollectionViewCell::SliderCollectionViewCell() {
  setReuseIdentifier(kReuseIdentifier);
  auto bar = std::make_shared<platform::ui::View>();
  contentView()->addSubview(bar);
  barView = bar;
  bar->backgroundColor = colorFromHex(selectedColor);
}
