/*
 * Builds each pop-up's contents from a sentence, an isCare flag and an asset image name through
 * one helper. The four edit confirmations share the "scheduleRemoved" image with isCare false. The
 * care confirmations build their sentence from the name the caller passes.
 */
#include "screens/common/SuccessAlertStruct.hpp"

#include "utilities/StringExtensions.hpp"

namespace {

SuccessAlertStruct alertOf(std::string sentence, bool isCare, const char* image) {
  // The image's C string becomes the optional std::string, and the sentence is moved in.
  return SuccessAlertStruct{std::move(sentence), isCare, std::string(image)};
}

}  // namespace

SuccessAlertStruct SuccessAlertStruct::roomRenamed() {
  return alertOf("Room name successfully renamed", false, "scheduleRemoved");
}
SuccessAlertStruct SuccessAlertStruct::roomTypeChanged() {
  return alertOf("Room type successfully changed", false, "scheduleRemoved");
}
SuccessAlertStruct SuccessAlertStruct::deviceNameChanged() {
  return alertOf("Device name successfully changed", false, "scheduleRemoved");
}
SuccessAlertStruct SuccessAlertStruct::deviceIconChanged() {
  return alertOf("Device icon successfully changed", false, "scheduleRemoved");
}
SuccessAlertStruct SuccessAlertStruct::roomAddedToCare(const std::string& roomName) {
  // Room names pass through capitalizedWords and device names stay as given; this is the only care
  // sentence with isCare false.
  return alertOf(capitalizedWords(roomName) + " room successfully added to care", false, "careRoomAdded");
}
SuccessAlertStruct SuccessAlertStruct::roomRemovedFromCare(const std::string& roomName) {
  return alertOf(capitalizedWords(roomName) + " room successfully removed from care", true, "careRoomRemoved");
}
SuccessAlertStruct SuccessAlertStruct::deviceAddedToCare(const std::string& deviceName) {
  return alertOf(deviceName + " successfully added to care", true, "caredeviceAdded");
}
SuccessAlertStruct SuccessAlertStruct::deviceRemovedFromCare(const std::string& deviceName) {
  // Removing a device reuses the room removal's "careRoomRemoved" image.
  return alertOf(deviceName + " successfully removed from care", true, "careRoomRemoved");
}
