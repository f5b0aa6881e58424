/*
 * Wraps the system image picker. make points the picker controller's delegate back at this object
 * and sets editing and media types. present builds an action sheet of the available sources, and a
 * chosen source calls showPicker. The controller's finish or cancel callback calls finish, which
 * dismisses the picker and passes the image, or null, to the delegate.
 */
#include "utilities/ImagePicker.hpp"

#include "platform/WhileAlive.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Screen.hpp"

using namespace platform::ui;
using platform::whileAlive;

ImagePicker::ImagePicker(Token) : pickerController(std::make_shared<ImagePickerController>()) {}

std::shared_ptr<ImagePicker> ImagePicker::make(const std::shared_ptr<ViewController>& presentationController,
                                               const std::shared_ptr<ImagePickerDelegate>& delegate) {
  auto picker = std::make_shared<ImagePicker>(Token{});
  picker->presentationController = presentationController;
  picker->delegate = delegate;
  // Setting the delegate needs the shared pointer, which exists only after make_shared, so this is
  // done here rather than in the constructor.
  picker->pickerController->setDelegate(picker);
  picker->pickerController->allowsEditing = true;
  picker->pickerController->mediaTypes = {"public.image"};
  return picker;
}

void ImagePicker::present(const std::shared_ptr<View>& sourceView) {
  auto sheet = std::make_shared<AlertController>(std::nullopt, std::nullopt, AlertController::Style::ActionSheet);
  // The lambda captures sheet by reference and is called only within this function.
  auto offer = [&](ImagePickerSourceType source, const char* title) {
    if (!ImagePickerController::isSourceTypeAvailable(source)) return;
    sheet->addAction(std::make_shared<AlertAction>(
        title, AlertAction::Style::Default,
        whileAlive(this, [source](ImagePicker& self, AlertAction&) { self.showPicker(source); })));
  };
  offer(ImagePickerSourceType::Camera, "Take photo");
  offer(ImagePickerSourceType::PhotoLibrary, "Photo library");
  // Cancel has no handler, so choosing it opens nothing and the delegate is not called.
  sheet->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::Cancel));

  // On a pad the sheet is anchored to the source view's bounds. Without a source view, no anchor
  // is set.
  if (Device::current().userInterfaceIdiom == UserInterfaceIdiom::Pad && sourceView) {
    PopoverPresentation& popover = sheet->popoverPresentationController();
    popover.sourceView = sourceView;
    popover.sourceRect = sourceView->bounds();
    popover.permittedArrowDirections = 1u | 2u;  // up or down
  }
  // If the presenting screen is gone, the sheet is not shown.
  if (auto presenter = presentationController.lock()) presenter->present(sheet, true);
}

void ImagePicker::showPicker(ImagePickerSourceType sourceType) {
  pickerController->sourceType = sourceType;
  // The same controller is reused, with only its source type changed for each opening.
  if (auto presenter = presentationController.lock()) presenter->present(pickerController, true);
}

void ImagePicker::finish(ImagePtr image) {
  // Both the finish and cancel paths dismiss the picker here before the delegate, if still alive,
  // is told.
  pickerController->dismiss(true);
  if (auto listener = delegate.lock()) listener->didSelect(std::move(image));
}

void ImagePicker::imagePickerDidFinishPicking(ImagePickerController&, const PickedMedia& media) {
  // Only the edited image is passed on, and it may be null.
  finish(media.editedImage);
}

void ImagePicker::imagePickerDidCancel(ImagePickerController&) { finish(nullptr); }
