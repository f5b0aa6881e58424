/*
 * Keeps one shared set of picker sources that tests can switch on and off, and turns a person's
 * pick or cancel into a single call on the delegate, if the delegate still exists. The set starts
 * with all three source types and lives in a resettable singleton shared by every picker.
 */
#include "platform/ui/ImagePickerController.hpp"

#include <set>

#include "platform/Singletons.hpp"

namespace platform::ui {
namespace {

struct Sources {
  std::set<ImagePickerSourceType> available{ImagePickerSourceType::PhotoLibrary, ImagePickerSourceType::Camera,
                                            ImagePickerSourceType::SavedPhotosAlbum};
};

Sources& sources() { return ResettableSingleton<Sources>::get(); }

}  // namespace

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
  // A source that was never inserted, or that was erased, reads as unavailable.
  return sources().available.count(type) > 0;
}

void ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType type, bool available) {
  if (available) {
    sources().available.insert(type);
  } else {
    sources().available.erase(type);
  }
}

void ImagePickerController::pick(ImagePtr original, ImagePtr edited) {
  // Holding a strong reference keeps this picker alive if the delegate drops it during the
  // callback; the result is null when no shared_ptr owns the picker.
  auto keep = weak_from_this().lock();
  // The edited image is kept only when allowsEditing is set, and the media type is always
  // "public.image", whatever mediaTypes holds.
  PickedMedia media{std::move(original), allowsEditing ? std::move(edited) : nullptr, std::string("public.image")};
  if (auto d = delegate()) d->imagePickerDidFinishPicking(*this, media);
}

void ImagePickerController::cancel() {
  auto keep = weak_from_this().lock();
  if (auto d = delegate()) d->imagePickerDidCancel(*this);
}

}  // namespace platform::ui
