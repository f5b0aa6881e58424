#include "platform/ui/ImageView.hpp"

namespace platform::ui {

std::string ImageView::imageName() const {
  const ImagePtr& shown = isHighlighted && highlightedImage ? highlightedImage : image;
  return shown ? shown->name() : std::string{};
}

}  // namespace platform::ui
