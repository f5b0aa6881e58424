#pragma once
// An image view: the image it shows (by name, through Image::named), and a
// highlighted image.
#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

class ImageView : public View {
 public:
  ImageView() { isUserInteractionEnabled = false; }
  explicit ImageView(ImagePtr image) : ImageView() { this->image = std::move(image); }
  explicit ImageView(const Rect& frame) : View(frame) { isUserInteractionEnabled = false; }
  const char* kind() const override { return "ImageView"; }

  ImagePtr image;
  ImagePtr highlightedImage;
  bool isHighlighted = false;

  // The name of the image shown, or "" when none (or an unnamed one).
  std::string imageName() const;
  // The colour of the pixel under a point of this view (the image stretched
  // over the view's bounds), or nothing outside it or without pixels.
  std::optional<Color> colorAt(Point inView) const;
};

}  // namespace platform::ui
