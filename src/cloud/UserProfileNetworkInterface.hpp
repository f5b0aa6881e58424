#pragma once
// The cloud client's front for the user account, the place with its rooms,
// an installer's access to a place and the upload of the device history.
// Each operation turns its arguments into exactly one request through
// NetworkUtility and hands the reply to its completion; nothing is kept
// between calls.
//
// An operation that cannot form its request (a required input missing, no
// usable endpoint or address, a body that cannot be written) sends nothing and
// calls its completion at once with `faiedJsonObject`, so no caller waits for
// an answer that never comes. Values put into addresses are percent-encoded,
// one segment each.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudReply.hpp"
#include "platform/Bytes.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Seam.hpp"
#include "platform/ui/Image.hpp"

class NetworkUtility;
struct User;
struct Place;
struct DeviceOpHistory;

class UserProfileNetworkInterface {
 public:
  using Completion = CloudCompletion;
  // The first room object of the reply, or nothing.
  using RoomCompletion = std::function<void(std::optional<platform::Json>)>;
  using PictureCompletion = std::function<void(std::optional<platform::Bytes>)>;
  // Where `getRoomsForCache` hands its reply (the local cache installs it).
  using RoomsReplyHandler = std::function<void(const CloudReply&)>;

  static UserProfileNetworkInterface& shared();
  UserProfileNetworkInterface();
  virtual ~UserProfileNetworkInterface();

  NetworkUtility* responseFromRequest;
  // Receives the reply of getRoomsForCache; set by the local cache.
  platform::SetterHook<RoomsReplyHandler> roomsReplyHandler;

  // ---- Account ----
  virtual void getUser(const User& user, Completion completion);
  // The password digest travels as a secret text, and the body that carries
  // it is made just before it is sent and cleared after: neither leaves a
  // copy behind.
  void registerUser(const User& user, Completion completion);
  virtual void forgotPassword(const User& user, Completion completion);
  void resetPassword(const platform::SecretText& password, const std::string& uuid, Completion completion);
  virtual void generateOtp(const std::string& uuid, const std::string& otp, Completion completion);
  virtual void resendOtp(const std::string& uuid, Completion completion);
  virtual void updateUser(const User* user, Completion completion);
  virtual void getProfilePicture(PictureCompletion completion);
  // The image goes as JPEG (the image stand-in carries its encoded bytes);
  // without bytes, or without the endpoint table, the completion gets nothing.
  void uploadProfilePicture(const platform::ui::ImagePtr& image, Completion completion);

  // ---- Place, rooms, installer and history ----
  virtual void putPlace(const Place& place, Completion completion);
  // The completion is not called when the request yields no reply.
  void saveToCloud(const Place& place, Completion completion);
  void deletePlace(const std::string& uuid, Completion completion);
  virtual void getPlaceDetails(const std::string& uuid, Completion completion);
  virtual void getPlaceConfigStatus(const std::string& placeAuthUid, Completion completion);
  virtual void updateStatus(const std::string& uuid, const std::string& status, Completion completion);
  virtual void verifyElectrician(const std::string& electricianUid, Completion completion);
  // Calls back with the first room, with nothing when the reply is not JSON,
  // and not at all when the reply holds no room.
  void getRooms(const std::optional<std::string>& placeUid, RoomCompletion completion);
  void getRoomsForCache(const std::optional<std::string>& placeUid);
  void uploadDeviceHistory(const std::vector<std::shared_ptr<DeviceOpHistory>>& history, Completion completion);

 private:
  void cannotForm(const Completion& completion) const;
};
