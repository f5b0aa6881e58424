/*
 * Lets the user rename a room or a load: loadView builds the controls and keeps weak handles to
 * them, viewDidLoad fills the title, caption and field from the item the screen was opened with,
 * and Save leads through saveAction to save. save checks the typed name on the spot, then asks the
 * cache whether the name is taken and writes it only when it is free. Both answers come back on
 * the main queue, and only while the screen is alive. After a successful write the in-memory item
 * takes the new name, then finish closes the screen and tells the delegate.
 */
#include "screens/places/RenameViewController.hpp"

#include "cache/CacheManager.hpp"
#include "platform/Dispatch.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/TextRange.hpp"
#include "screens/common/TextInputFilters.hpp"
#include "screens/common/TypedName.hpp"
#include "screens/places/ItemEditorOpening.hpp"
#include "screens/places/NameFieldFilter.hpp"
#include "screens/places/TypeNames.hpp"
#include "utilities/AnalyticsManager.hpp"
#include "utilities/Helper.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/StringExtensions.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;
using platform::onMainWhileAlive;

std::shared_ptr<RenameViewController> RenameViewController::instantiate() {
  return instantiateScene<RenameViewController>();
}

std::shared_ptr<RenameViewController> RenameViewController::open(ViewController& opener, std::shared_ptr<Room> room,
                                    std::weak_ptr<EditSucessDelegate> delegate, bool animated) {
  return presentItemEditor<RenameViewController>(opener, std::move(room), std::move(delegate), animated);
}

std::shared_ptr<RenameViewController> RenameViewController::open(ViewController& opener, std::shared_ptr<Device> device,
                                    std::weak_ptr<EditSucessDelegate> delegate, bool animated) {
  return presentItemEditor<RenameViewController>(opener, std::move(device), std::move(delegate), animated);
}

// The view holds the controls; the fields below keep only weak handles, so every later use locks
// them and skips its step when a control is gone.
void RenameViewController::loadView() {
  ViewController::loadView();
  auto back = std::make_shared<Button>();
  back->setTitle("< Back");
  back->addTarget(this, [this](Control&) { dismiss(true); }, TouchUpInside);
  auto title = std::make_shared<Label>();
  auto caption = std::make_shared<Label>();
  auto field = std::make_shared<TextField>();
  auto error = std::make_shared<Label>("Maximum 18 characters");
  auto save = std::make_shared<Button>();
  save->setTitle("Save");
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{back, title, caption, field, error, save})
    view()->addSubview(v);
  titleLable = title;
  typeLable = caption;
  nameTextField = field;
  errorLabel = error;
  saveButton = save;
}

void RenameViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->backgroundColor = Color::whiteColor();
  auto field = nameTextField.lock();
  if (auto save = saveButton.lock()) {
    save->layer().cornerRadius = 10;
    save->addTarget(this, [this](Control&) { saveAction(); }, TouchUpInside);
  }
  if (field) {
    field->placeholder = "Enter name";
    field->setDelegate(weakAs<TextFieldDelegate>());
  }
  auto title = titleLable.lock();
  auto caption = typeLable.lock();
  // A room with a missing or empty uuid leaves the texts as loadView set them; the room block runs
  // first, so with both items set the device's texts are the ones left.
  if (room_ && room_->uuid && !room_->uuid->empty()) {
    // selectedType keeps the stored type in normalised form, e.g. "Living Room" becomes
    // "livingroom".
    if (room_->roomType) selectedType = normalisedType(*room_->roomType);
    if (title) title->setText("Rename Room");
    if (caption) caption->setText("Room name");
    // A room's name is shown through capitalizedWords while a load's is shown as stored, so for a
    // room the field can differ from the stored name before any edit, and save then treats it as a
    // new name.
    if (field) field->setText(capitalizedWords(room_->name.value_or("")));
  }
  if (device_ && device_->uuid && !device_->uuid->empty()) {
    if (device_->deviceType) selectedType = normalisedType(*device_->deviceType);
    if (title) title->setText("Rename Device");
    if (caption) caption->setText("Device name");
    if (field) field->setText(device_->name.value_or(""));
  }
}

void RenameViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  AnalyticsManager::shared().logScreenView("Halvern_Rename", "RenameViewController");
}

bool RenameViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                           const std::string& replacement) {
  bool tooLong = false;
  // nameFieldAccepts decides the edit with kLongestName as the limit and reports through tooLong;
  // the error label shakes only on that report, and the edit is taken or refused as
  // nameFieldAccepts returned.
  const bool accepted = nameFieldAccepts(field, range, replacement, kLongestName, &tooLong);
  if (tooLong)
    if (auto error = errorLabel.lock()) shake(*error);
  return accepted;
}

bool RenameViewController::validateName() {
  auto field = nameTextField.lock();
  const std::string text = field ? field->text() : "";
  if (field && text.empty()) {
    // The message is chosen by room_: a load gets the switch wording.
    ProgressView::showError(room_ ? "Please enter room name" : "Please enter switch name");
    return false;
  }
  const auto first = firstLetter(text);
  // Only a first character that is a single byte from 0 to 9 is refused, e.g. "2nd Floor"; any
  // other first character passes.
  if (first && first->size() == 1 && (*first)[0] >= '0' && (*first)[0] <= '9') {
    ProgressView::showError("First letter should be alphabet");
    return false;
  }
  // Length counts UTF-16 units, not bytes: 18 letters such as é, two bytes each but one unit,
  // still pass, and 19 do not.
  if (utf16Length(text) > kLongestName) {
    if (auto error = errorLabel.lock()) shake(*error);
    return false;
  }
  return true;
}

void RenameViewController::saveAction() {
  // A room comes first: with both items set, only the room is saved.
  if (room_) return save(true);
  if (device_) save(false);
}

void RenameViewController::finish() {
  // The delegate is locked before the dismiss and told afterwards, always with true.
  auto told = delegate_.lock();
  dismiss(false);
  if (told) told->editDidSucceed(true);
}

void RenameViewController::save(bool isRoom) {
  auto field = nameTextField.lock();
  if (!field) return;
  const std::string text = field->text();
  const std::string stored = isRoom ? room_->name.value_or("") : device_->name.value_or("");
  // An unchanged name closes the screen as a success without touching the cache.
  if (text == stored) return finish();
  if (!validateName() || text.empty()) return;
  // The duplicate lookup and the write both use this trimmed name, not the text as typed.
  const std::string name = trimmedTypedName(text);
  if (isBlankName(name)) return ProgressView::showError(isRoom ? "Please enter room name" : "Please enter switch name");
  // A closed cache ends the save here with a toast: nothing is written and the screen stays open.
  if (!CacheManager::shared().isOpen()) return Helper::showToast(kNotSavedMessage);
  auto& cache = CacheManager::shared();
  // The check runs on the name that is stored; a write that fails leaves the item as it was.
  auto written = onMainWhileAlive(this, [isRoom, name](RenameViewController& self, bool ok) {
    if (!ok) return Helper::showToast(kNotSavedMessage);
    if (isRoom)
      self.room_->name = name;
    else
      self.device_->name = name;
    self.finish();
  });
  // Refusals also reach the user only while the screen is alive.
  auto refuse =
      onMainWhileAlive(this, [](RenameViewController&, const std::string& message) { Helper::showToast(message); });
  if (isRoom) {
    // The uuid and type are copied out now for the cache callback; the stored type is written back
    // unchanged.
    const std::string uuid = room_->uuid.value_or(""), type = room_->roomType.value_or("");
    // The write is started from inside the lookup's callback, so it always follows the check; a
    // room found under the name stops the save with a toast.
    cache.fetchRoomByName(name, [refuse, uuid, name, type, written](std::shared_ptr<Room> found) {
      if (found) return refuse(std::string("Room with same name is already exists. Please give a another name"));
      CacheManager::shared().updateRoomName(uuid, name, type, written);
    });
    return;
  }
  const std::string uuid = device_->uuid.value_or(""), type = device_->deviceType.value_or("");
  // A load's name is checked only against the loads of its own room, found by roomUid.
  cache.fetchRoomDeviceByName(
      device_->roomUid.value_or(""), name, [refuse, uuid, name, type, written](std::shared_ptr<Device> found) {
        if (found) return refuse(std::string("Device with same name is already exists. Please give a another name"));
        CacheManager::shared().updateDeviceName(uuid, name, type, written);
      });
}
