/*
 * Builds each account, place, room, installer and history request: it resolves a named address
 * from the endpoint table, builds any body, then hands the send to the shared NetworkUtility,
 * mostly inside withToken's callback so the request goes out with the token it supplies. Inputs
 * are checked and bodies and addresses formed before any token is asked for, so a failure calls
 * the completion synchronously: mostly with faiedJsonObject through cannotForm, and with nothing
 * for the picture and room calls, while getRoomsForCache just returns. Bodies that hold a password
 * or a code are built inside the callback from secret texts and cleared right after the send call.
 * Room replies go through rooms_reply::firstRoom, and the device history goes by postBasicAuth
 * rather than withToken.
 */
#include "cloud/UserProfileNetworkInterface.hpp"

#include "app/model/CurrentPlace.hpp"
#include "app/model/DeviceOpHistory.hpp"
#include "app/model/ObjectMapper.hpp"
#include "app/model/Place.hpp"
#include "app/model/User.hpp"
#include "cloud/CloudAddress.hpp"
#include "cloud/NetworkUtility.hpp"
#include "cloud/RoomsReply.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Singletons.hpp"

namespace {

using platform::Json;

// An absent value becomes JSON null, so the key still appears in the body: a user with first name
// "Ann" and no uuid gives {"firstName": "Ann", "uuid": null}.
Json textOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// The PUT bodies: pretty-printed JSON in UTF-8. nullopt when it cannot be
// written (text that is not UTF-8).
std::optional<platform::Bytes> prettyBody(const Json& body) {
  // dump throws a JSON error when a string is not valid UTF-8; turning that into nullopt lets
  // every caller fall back to cannotForm instead of sending a partial body. The text is indented
  // two spaces per level.
  try {
    return platform::bytesOf(body.dump(2));
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// {"placeUid": <keychain PlaceUID>} plus `extra` first, or {} without the item.
Json placeBody(const Json& extra) {
  // Without a stored place uid the result is {} and `extra` is dropped too, so verifyElectrician
  // then sends an empty object with no electricianUid.
  auto placeUid = currentPlaceUidIfPresent();
  if (!placeUid) return Json::object();
  Json body = extra;
  // Set after `extra` is copied, so a "placeUid" key already in `extra` is replaced by the stored
  // one.
  body["placeUid"] = *placeUid;
  return body;
}

}  // namespace

UserProfileNetworkInterface& UserProfileNetworkInterface::shared() {
  return platform::ResettableSingleton<UserProfileNetworkInterface>::get();
}

// The pointer is to the shared NetworkUtility and is not deleted here; every operation sends
// through it.
UserProfileNetworkInterface::UserProfileNetworkInterface() : responseFromRequest(&NetworkUtility::shared()) {}

UserProfileNetworkInterface::~UserProfileNetworkInterface() = default;

void UserProfileNetworkInterface::cannotForm(const Completion& completion) const {
  // Hands over NetworkUtility's canned failure object synchronously, before any request or token
  // exists.
  completion(responseFromRequest->faiedJsonObject);
}

// ---- Account ----

void UserProfileNetworkInterface::getUser(const User&, Completion completion) {
  // The User argument is not read; the address alone names the request.
  auto url = CloudAddress{"getUser"}.resolve();
  if (!url) return cannotForm(completion);
  responseFromRequest->withToken(std::nullopt,
                                 [url = *url, completion = std::move(completion)](NetworkUtility& utility, auto token) {
                                   utility.getJSON(token, url, completion);
                                 });
}

void UserProfileNetworkInterface::registerUser(const User& user, Completion completion) {
  // First name, phone number and password must all be present; a missing email is sent as an empty
  // string instead.
  if (!user.firstName || !user.phoneNumber || !user.password) {
    platform::Log::write("cloud", "Show alert here");
    return cannotForm(completion);
  }
  auto url = CloudAddress{"postUser"}.resolve();
  if (!url) return cannotForm(completion);
  // The password is wrapped as SecretText when captured, so until the token arrives it is held
  // only in that form; the plain body is made inside the callback.
  responseFromRequest->withToken(true, [url = *url, firstName = *user.firstName, email = user.email.value_or(""),
                                        contact = *user.phoneNumber, password = platform::SecretText(*user.password),
                                        completion = std::move(completion)](NetworkUtility& utility, auto token) {
    Json body = platform::secretJsonObject({{"firstName", firstName},
                                            {"email", email},
                                            {"contactNumber", contact},
                                            {"password", password.text()},
                                            {"securityAnswer", ""}});
    utility.postJSON(token, body, url, true, completion);
    // Cleared once postJSON returns, so the JSON holding the password lives only for the send
    // call.
    platform::clearJson(body);
  });
}

void UserProfileNetworkInterface::forgotPassword(const User& user, Completion completion) {
  if (!user.firstName) {
    platform::Log::write("cloud", "Show alert here");
    return cannotForm(completion);
  }
  // The tenant uid is read now, at call time, rather than when the token arrives.
  Json body = {{"userName", *user.firstName}, {"tenantUid", cloudTenantUid()}};
  auto url = CloudAddress{"forgotPassword"}.resolve();
  if (!url) return cannotForm(completion);
  responseFromRequest->withToken(
      true, [url = *url, body = std::move(body), completion = std::move(completion)](
                NetworkUtility& utility, auto token) { utility.postJSON(token, body, url, true, completion); });
}

void UserProfileNetworkInterface::resetPassword(const platform::SecretText& password, const std::string& uuid,
                                                Completion completion) {
  auto url = CloudAddress{"resetPassword"}.resolve();
  if (!url) return cannotForm(completion);
  responseFromRequest->withToken(
      true, [url = *url, uuid, password, completion = std::move(completion)](NetworkUtility& utility, auto token) {
        Json body = platform::secretJsonObject({{"uuid", uuid}, {"password", password.text()}});
        utility.postJSON(token, body, url, true, completion);
        platform::clearJson(body);
      });
}

// The code is a secret until the cloud spent it: its body is made just
// before it is sent and cleared after, as a password's is.
void UserProfileNetworkInterface::generateOtp(const std::string& uuid, const std::string& otp, Completion completion) {
  auto url = CloudAddress{"generateOtp"}.resolve();
  if (!url) return cannotForm(completion);
  responseFromRequest->withToken(
      std::nullopt, [url = *url, uuid, code = platform::SecretText(otp), completion = std::move(completion)](
                        NetworkUtility& utility, auto token) {
        Json members = platform::secretJsonObject({{"uuid", uuid}, {"otp", code.text()}});
        std::string text;
        try {
          // dumpSecretJson can throw on text that is not valid UTF-8; the members are cleared on
          // both the failing and the normal path.
          text = platform::dumpSecretJson(members, 2);
        } catch (const Json::exception&) {
          platform::clearJson(members);
          return completion(utility.faiedJsonObject);  // not text JSON can carry: nothing is sent
        }
        platform::clearJson(members);
        // The bytes are copied out of the text and the text is cleared at once, so during
        // putRequest only this buffer holds the code, and it is cleared after the call.
        std::optional<platform::Bytes> body(std::in_place, text.begin(), text.end());
        platform::clearText(text);
        utility.putRequest(token, url, body, completion);
        platform::clearBytes(*body);
      });
}

void UserProfileNetworkInterface::resendOtp(const std::string& uuid, Completion completion) {
  Json body = {{"uuid", uuid}, {"tenantUid", cloudTenantUid()}};
  auto url = CloudAddress{"resendOtp"}.resolve();
  if (!url) return cannotForm(completion);
  responseFromRequest->withToken(
      true, [url = *url, body = std::move(body), completion = std::move(completion)](
                NetworkUtility& utility, auto token) { utility.postJSON(token, body, url, true, completion); });
}

void UserProfileNetworkInterface::updateUser(const User* user, Completion completion) {
  // A null user gets faiedJsonObject at once and no token is requested.
  if (!user) return cannotForm(completion);
  auto body = prettyBody({{"firstName", textOrNull(user->firstName)}, {"uuid", textOrNull(user->uuid)}});
  // The same "getUser" address as getUser, sent here as a PUT with the pretty-printed body.
  auto url = CloudAddress{"getUser"}.resolve();
  if (!body || !url) return cannotForm(completion);
  responseFromRequest->withToken(
      std::nullopt, [url = *url, body = std::move(body), completion = std::move(completion)](
                        NetworkUtility& utility, auto token) { utility.putRequest(token, url, body, completion); });
}

void UserProfileNetworkInterface::getProfilePicture(PictureCompletion completion) {
  auto url = CloudAddress{"profilePic"}.resolve();
  // Failures give nothing rather than faiedJsonObject because PictureCompletion takes bytes, not a
  // reply.
  if (!url) return completion(std::nullopt);
  responseFromRequest->withToken(std::nullopt,
                                 [url = *url, completion = std::move(completion)](NetworkUtility& utility, auto token) {
                                   utility.getData(token, url, completion);
                                 });
}

void UserProfileNetworkInterface::uploadProfilePicture(const platform::ui::ImagePtr& image, Completion completion) {
  if (!image || image->data().empty()) return completion(std::nullopt);
  auto url = CloudAddress{"profilePic"}.resolve();
  if (!url) return completion(std::nullopt);
  responseFromRequest->withToken(
      std::nullopt,
      [url = *url, picture = image->data(), completion = std::move(completion)](NetworkUtility& utility, auto token) {
        utility.uploadMultipart(token, picture, url, completion);
      });
}

// ---- Place, rooms, installer and history ----

void UserProfileNetworkInterface::putPlace(const Place& place, Completion completion) {
  // A place without a name sends nothing; the name is the only member of the body.
  if (!place.name) return cannotForm(completion);
  auto body = prettyBody({{"name", *place.name}});
  auto url = CloudAddress{"putPlace"}.resolve();
  if (!body || !url) return cannotForm(completion);
  responseFromRequest->withToken(
      std::nullopt, [url = *url, body = std::move(body), completion = std::move(completion)](
                        NetworkUtility& utility, auto token) { utility.putRequest(token, url, body, completion); });
}

void UserProfileNetworkInterface::saveToCloud(const Place& place, Completion completion) {
  // The whole place as ObjectMapper maps it; one non-UTF-8 string anywhere in it stops the
  // request.
  auto body = prettyBody(ObjectMapper::toJson(place));
  auto url = CloudAddress{"saveToCloud"}.resolve();
  if (!body || !url) return cannotForm(completion);
  responseFromRequest->withToken(std::nullopt, [url = *url, body = std::move(body), completion = std::move(completion)](
                                                   NetworkUtility& utility, auto token) {
    // An empty reply is swallowed here, whereas the failures to form the request above still call
    // the completion with faiedJsonObject.
    utility.putRequest(token, url, body, [completion](CloudReply reply) {
      if (reply) completion(std::move(reply));
    });
  });
}

void UserProfileNetworkInterface::deletePlace(const std::string& uuid, Completion completion) {
  // The uuid replaces the "{uuid}" placeholder as one percent-encoded segment, so "a/b" goes in as
  // "a%2Fb" and cannot add a path level.
  auto url = CloudAddress{"deletePlace", {{"{uuid}", uuid}}}.resolve();
  if (!url) return cannotForm(completion);
  responseFromRequest->withToken(std::nullopt,
                                 [url = *url, completion = std::move(completion)](NetworkUtility& utility, auto token) {
                                   utility.delete_(token, url, completion);
                                 });
}

void UserProfileNetworkInterface::getPlaceDetails(const std::string& uuid, Completion completion) {
  auto url = CloudAddress{"getPlaceDetails", {{"{uuid}", uuid}}}.resolve();
  if (!url) return cannotForm(completion);
  responseFromRequest->withToken(std::nullopt,
                                 [url = *url, completion = std::move(completion)](NetworkUtility& utility, auto token) {
                                   utility.get(token, url, completion);
                                 });
}

void UserProfileNetworkInterface::getPlaceConfigStatus(const std::string& placeAuthUid, Completion completion) {
  // The uid goes into CloudAddress's third field rather than into a placeholder pair.
  auto url = CloudAddress{"placeConfigStatus", {}, placeAuthUid}.resolve();
  if (!url) return cannotForm(completion);
  responseFromRequest->withToken(std::nullopt,
                                 [url = *url, completion = std::move(completion)](NetworkUtility& utility, auto token) {
                                   utility.get(token, url, completion);
                                 });
}

void UserProfileNetworkInterface::updateStatus(const std::string& uuid, const std::string& status,
                                               Completion completion) {
  // The body is {"placeUid": <stored uid>}, or {} when none is stored; uuid and status go into the
  // address, e.g. "p1" and "on" fill "{uuid}" and "{status}".
  auto body = prettyBody(placeBody(Json::object()));
  auto url = CloudAddress{"updateStatus", {{"{uuid}", uuid}, {"{status}", status}}}.resolve();
  if (!body || !url) return cannotForm(completion);
  responseFromRequest->withToken(
      std::nullopt, [url = *url, body = std::move(body), completion = std::move(completion)](
                        NetworkUtility& utility, auto token) { utility.putRequest(token, url, body, completion); });
}

void UserProfileNetworkInterface::verifyElectrician(const std::string& electricianUid, Completion completion) {
  // The body is built before the address is resolved, so the keychain is read even when the
  // address then fails.
  Json body = placeBody({{"electricianUid", electricianUid}});
  auto url = CloudAddress{"vrifyElectrician"}.resolve();
  if (!url) return cannotForm(completion);
  // Unlike the other place calls, this one passes false both to withToken and to postJSON.
  responseFromRequest->withToken(
      false, [url = *url, body = std::move(body), completion = std::move(completion)](
                 NetworkUtility& utility, auto token) { utility.postJSON(token, body, url, false, completion); });
}

void UserProfileNetworkInterface::getRooms(const std::optional<std::string>& placeUid, RoomCompletion completion) {
  // No place uid or no address calls back with nothing, the same as a reply that is not JSON.
  if (!placeUid) return completion(std::nullopt);
  auto url = CloudAddress{"getRoom", {{"{placeUid}", *placeUid}}}.resolve();
  if (!url) return completion(std::nullopt);
  responseFromRequest->withToken(std::nullopt,
                                 [url = *url, completion = std::move(completion)](NetworkUtility& utility, auto token) {
                                   utility.get(token, url, [completion](CloudReply reply) {
                                     // Traces: a null reply or [] gives noRoom and no callback;
                                     // text that does not parse gives notJson and
                                     // completion(nullopt); [{"name":"Hall"},{"name":"Den"}] gives
                                     // room and the Hall object.
                                     rooms_reply::Outcome outcome;
                                     auto room = rooms_reply::firstRoom(reply, outcome);
                                     if (outcome != rooms_reply::Outcome::noRoom) completion(std::move(room));
                                   });
                                 });
}

void UserProfileNetworkInterface::getRoomsForCache(const std::optional<std::string>& placeUid) {
  // Absent place uid or address: nothing is sent or reported, since this call has no completion.
  if (!placeUid) return;
  auto url = CloudAddress{"getRoom", {{"{placeUid}", *placeUid}}}.resolve();
  if (!url) return;
  responseFromRequest->withToken(std::nullopt,
                                 [url = *url, handler = roomsReplyHandler](NetworkUtility& utility, auto token) {
                                   utility.get(token, url, [handler](CloudReply reply) {
                                     if (handler) handler(reply);
                                   });
                                 });
}

void UserProfileNetworkInterface::uploadDeviceHistory(const std::vector<std::shared_ptr<DeviceOpHistory>>& history,
                                                      Completion completion) {
  Json records = Json::array();
  // Null entries are skipped, so an empty or all-null history still sends [].
  for (const auto& record : history)
    if (record) records.push_back(ObjectMapper::toJson(*record));
  auto body = prettyBody(records);
  auto url = CloudAddress{"devOpHistory"}.resolve();
  if (!body || !url) return cannotForm(completion);
  // Sent with postBasicAuth and no withToken step, with the body already written as bytes.
  responseFromRequest->postBasicAuth(*url, *body, std::move(completion));
}
