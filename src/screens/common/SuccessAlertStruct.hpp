#pragma once
// What the success pop-up shows, and the sentences the home, room, palette
// and Care screens put into it after an action has succeeded.
#include <optional>
#include <string>

struct SuccessAlertStruct {
  std::optional<std::string> decp;       // the sentence
  bool isCare = false;                   // set on the Care paths; the pop-up does not read it
  std::optional<std::string> imageName;  // an image of the application's assets

  // The callers' contents. Names are passed as the caller shows them; a room
  // name is capitalised word by word first.
  static SuccessAlertStruct roomRenamed();
  static SuccessAlertStruct roomTypeChanged();
  static SuccessAlertStruct deviceNameChanged();
  static SuccessAlertStruct deviceIconChanged();
  static SuccessAlertStruct roomAddedToCare(const std::string& roomName);
  static SuccessAlertStruct roomRemovedFromCare(const std::string& roomName);
  static SuccessAlertStruct deviceAddedToCare(const std::string& deviceName);
  static SuccessAlertStruct deviceRemovedFromCare(const std::string& deviceName);
};

// Told by the rename screen (true) and the type icon screen (false) that a
// change succeeded, after they closed themselves.
class EditSucessDelegate {
 public:
  virtual ~EditSucessDelegate() = default;
  virtual void editDidSucceed(bool isName) = 0;
};
