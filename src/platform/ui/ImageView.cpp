/*
 * Answers what an image view shows: the highlighted image is used only while isHighlighted is true
 * and one is set, otherwise the plain image.
 */
#include "platform/ui/ImageView.hpp"

namespace platform::ui {

std::string ImageView::imageName() const {
  const ImagePtr& shown = isHighlighted && highlightedImage ? highlightedImage : image;
  return shown ? shown->name() : std::string{};
}

}  // namespace platform::ui

namespace platform::ui {

std::optional<Color> ImageView::colorAt(Point inView) const {
  const ImagePtr& shown = isHighlighted && highlightedImage ? highlightedImage : image;
  const Rect box = bounds();
  // Empty bounds return nothing, which also keeps the divisions below from dividing by zero.
  if (!shown || box.width() <= 0 || box.height() <= 0) return std::nullopt;
  if (inView.x < 0 || inView.y < 0 || inView.x >= box.width() || inView.y >= box.height()) return std::nullopt;
  const Size size = shown->size();
  // The point is scaled from the view's bounds to the image's size; for example, x 50 in a
  // 100-point-wide view over a 300-wide image reads x 150.
  return shown->colorAt({inView.x / box.width() * size.width, inView.y / box.height() * size.height});
}

}  // namespace platform::ui
