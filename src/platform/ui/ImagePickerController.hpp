#pragma once
// The system's image picker: a source (camera or photo library, each
// available or not, as tests set), editing allowed or not, media types, and
// a delegate told what the person picked or that they cancelled.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::ui {

class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

struct PickedMedia {
  ImagePtr originalImage;
  ImagePtr editedImage;
  std::optional<std::string> mediaType;
};

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void imagePickerDidFinishPicking(ImagePickerController&, const PickedMedia&) {}
  virtual void imagePickerDidCancel(ImagePickerController&) {}
};

class ImagePickerController : public ViewController {
 public:
  static bool isSourceTypeAvailable(ImagePickerSourceType type);
  static void setSourceTypeAvailable(ImagePickerSourceType type, bool available);

  const char* kind() const override { return "ImagePickerController"; }

  ImagePickerSourceType sourceType = ImagePickerSourceType::PhotoLibrary;
  bool allowsEditing = false;
  std::vector<std::string> mediaTypes{"public.image"};

  void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }

  // The person picks a picture (edited when editing is allowed), or cancels.
  void pick(ImagePtr original, ImagePtr edited = nullptr);
  void cancel();

 private:
  std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace platform::ui
