#pragma once
// Lets the user take or choose a picture (the profile screen): an action
// sheet offers "Take photo" (when there is a camera), "Photo library" (when
// there is one) and "Cancel"; the chosen source opens the system picker with
// editing allowed and images only. The delegate gets the edited picture, or
// nothing when the user cancels or the picker returns no edited picture; the
// unedited picture is never passed on. The presenting screen and the delegate
// are held weakly; the picker is made once and reused. Main thread only.
#include <memory>

#include "platform/ui/Image.hpp"
#include "platform/ui/ImagePickerController.hpp"
#include "platform/ui/ViewController.hpp"

class ImagePickerDelegate {
 public:
  virtual ~ImagePickerDelegate() = default;
  virtual void didSelect(platform::ui::ImagePtr image) = 0;
};

class ImagePicker : public platform::ui::ImagePickerControllerDelegate,
                    public std::enable_shared_from_this<ImagePicker> {
 public:
  static std::shared_ptr<ImagePicker> make(const std::shared_ptr<platform::ui::ViewController>& presentationController,
                                           const std::shared_ptr<ImagePickerDelegate>& delegate);

  const std::shared_ptr<platform::ui::ImagePickerController> pickerController;
  std::weak_ptr<platform::ui::ViewController> presentationController;
  std::weak_ptr<ImagePickerDelegate> delegate;

  // Offers the sources, the sheet pointing at `sourceView` on a pad.
  void present(const std::shared_ptr<platform::ui::View>& sourceView);
  // Opens the picker on a source.
  void showPicker(platform::ui::ImagePickerSourceType sourceType);

  void imagePickerDidFinishPicking(platform::ui::ImagePickerController& picker,
                                   const platform::ui::PickedMedia& media) override;
  void imagePickerDidCancel(platform::ui::ImagePickerController& picker) override;

  // Only make() builds one (it needs the screen and the delegate).
  struct Token {
    explicit Token() = default;
  };
  explicit ImagePicker(Token);

 private:
  void finish(platform::ui::ImagePtr image);
};
