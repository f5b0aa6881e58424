#pragma once
// Renames a room or a load: a name of at most 18 UTF-16 units of letters,
// digits and blanks, not starting with a digit, and not used by another room
// (any room of the cache) or another load of the same room, compared
// case-sensitively on the trimmed name that is stored. The stored type is
// kept as it is. Scene "RenameViewController", opened with open(); its
// delegate hears true after a save. Main thread; the
// duplicate check and the write run on the cache queue.
//
// A closed cache is a failure: nothing is written, the item keeps its name,
// the screen stays open and says so.
#include <memory>
#include <string>

#include "app/model/Device.hpp"
#include "app/model/Place.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/SuccessAlertStruct.hpp"

class RenameViewController : public BaseViewController, public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "RenameViewController";
  static constexpr size_t kLongestName = 18;  // UTF-16 units
  static constexpr const char* kNotSavedMessage = "The name could not be saved. Please try again";
  // Presents the naming of `room` (or of the load `device`) full screen over
  // `opener`; `delegate` hears of a save. Nothing opens without an item.
  static std::shared_ptr<RenameViewController> open(platform::ui::ViewController& opener, std::shared_ptr<Room> room,
                                    std::weak_ptr<EditSucessDelegate> delegate, bool animated);
  static std::shared_ptr<RenameViewController> open(platform::ui::ViewController& opener, std::shared_ptr<Device> device,
                                    std::weak_ptr<EditSucessDelegate> delegate, bool animated);
  const char* kind() const override { return "RenameViewController"; }

  std::string selectedType;
  std::weak_ptr<platform::ui::Label> titleLable;
  std::weak_ptr<platform::ui::Label> typeLable;
  std::weak_ptr<platform::ui::Label> errorLabel;
  std::weak_ptr<platform::ui::TextField> nameTextField;
  std::weak_ptr<platform::ui::Button> saveButton;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  bool validateName();
  void saveAction();
  bool textFieldShouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;

  // The room it names (none for a load) and whom it tells, as it was opened.
  const std::shared_ptr<Room>& room() const { return room_; }
  const std::weak_ptr<EditSucessDelegate>& delegate() const { return delegate_; }

 private:
  template <typename Editor, typename Item>
  friend std::shared_ptr<Editor> presentItemEditor(platform::ui::ViewController& opener, std::shared_ptr<Item> item,
                                                   std::weak_ptr<EditSucessDelegate> delegate, bool animated);
  void save(bool isRoom);
  void finish();
  static std::shared_ptr<RenameViewController> instantiate();

  std::shared_ptr<Room> room_;
  std::shared_ptr<Device> device_;
  std::weak_ptr<EditSucessDelegate> delegate_;
};
