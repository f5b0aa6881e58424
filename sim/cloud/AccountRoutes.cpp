// The simulated cloud's account operations: the signed-in user, registration,
// one-time passwords, password reset, the profile and its picture.
#include "sim/cloud/CloudRouter.hpp"

namespace sim {
namespace {

using platform::Json;

// The sign-in reply: the user's record with the pass-phrase parameters, the
// user's place and the installer authorisation for it.
Json signInReply(const CloudData& data, const CloudUser& user) {
  // Starts from userJson, so the password never appears in the reply.
  Json reply = data.userJson(user);
  reply["passphraseRandomPos"] = user.passphraseRandomPos;
  reply["passphraseSalt"] = user.passphraseSalt;
  reply["passphraseHashSalt"] = user.passphraseHashSalt;
  // The sign-in reply always carries 0 here, never the code the account is waiting for.
  reply["otp"] = 0;
  // With several matching authorisations, each later one in uuid order overwrites
  // "placeAuthConfig".
  if (const Json* place = data.placeOf(user.uuid)) {
    reply["place"] = *place;
    for (const auto& [uuid, auth] : data.placeAuths)
      if (auth.value("placeUid", "") == place->value("uuid", "")) {
        reply["placeAuthConfig"] = auth;
        // The installer's owner details travel beside the authorisation.
        if (auth.contains("userDet")) reply["userDet"] = auth["userDet"];
      }
  }
  return reply;
}

}  // namespace

void addAccountRoutes(CloudRouter& router) {
  // Returns 404 when the token is still valid but its user is no longer in the store.
  router.add("GET", "/api/user", RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res, CloudData& data) {
    CloudUser* user = data.user(call.userUuid);
    if (!user) return reply(res, 404, refusal("404", "User not found"));
    reply(res, 200, signInReply(data, *user));
  });

  // Only firstName is changed. A body uuid that is not the caller's gets HTTP 200 with code "403"
  // in the body: these routes report most refusals in the body's code.
  router.add("PUT", "/api/user", RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res, CloudData& data) {
    auto body = call.json();
    if (!body || !body->is_object()) return reply(res, 400, refusal("400", "Bad request"));
    if (text(*body, "uuid") != call.userUuid) return reply(res, 200, refusal("403", "Not your account"));
    CloudUser* user = data.user(call.userUuid);
    if (!user) return reply(res, 404, refusal("404", "User not found"));
    user->firstName = text(*body, "firstName");
    reply(res, 200, success({{"entity", data.userJson(*user)}}));
  });

  // A duplicate is found through userByName, so a contact number equal to an existing user's
  // contact or email counts as taken.
  router.add("POST", "/api/user/register", RouteAuth::none,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               auto body = call.json();
               if (!body || !body->is_object()) return reply(res, 400, refusal("400", "Bad request"));
               std::string contact = text(*body, "contactNumber");
               if (contact.empty() || text(*body, "password").empty())
                 return reply(res, 200, refusal("400", "Contact number and password are required"));
               if (data.userByName(contact)) return reply(res, 200, refusal("409", "User already exists"));
               CloudUser user;
               // The id is read before newUuid advances the counter, so both share one number.
               // From nextId 5: id 5, uuid "00000005-…-000000000005", nextId 6.
               user.id = data.nextId;
               user.uuid = data.newUuid();
               user.firstName = text(*body, "firstName");
               user.email = text(*body, "email");
               user.contactNumber = contact;
               user.password = text(*body, "password");
               // A new account starts unverified and expects the current otpForNewCodes.
               user.status = 0;
               user.otp = data.otpForNewCodes;
               // The reply is built before the move because the user object is emptied by
               // std::move.
               Json entity = data.userJson(user);
               data.users[user.uuid] = std::move(user);
               reply(res, 200, success({{"entity", entity}}));
             });

  // userName may be either a contact number or an email. The reply gives the user's record so the
  // caller has the uuid the reset and verification routes need.
  router.add("POST", "/api/user/forgotPassword", RouteAuth::none,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               auto body = call.json();
               if (!body || !body->is_object()) return reply(res, 400, refusal("400", "Bad request"));
               CloudUser* user = data.userByName(text(*body, "userName"));
               if (!user) return reply(res, 200, refusal("404", "User not found"));
               user->otp = data.otpForNewCodes;
               reply(res, 200, success({{"entity", data.userJson(*user)}}));
             });

  // Identifies the account by the body's uuid; an empty password is refused and the stored one is
  // left as it was.
  router.add("POST", "/api/user/resetPassword", RouteAuth::none,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               auto body = call.json();
               if (!body || !body->is_object()) return reply(res, 400, refusal("400", "Bad request"));
               CloudUser* user = data.user(text(*body, "uuid"));
               if (!user) return reply(res, 200, refusal("404", "User not found"));
               if (text(*body, "password").empty()) return reply(res, 200, refusal("400", "Password is required"));
               user->password = text(*body, "password");
               reply(res, 200, success());
             });

  // The code itself is the credential: a person resetting a forgotten
  // password checks it before anyone is signed in.
  router.add("PUT", "/api/user/otp", RouteAuth::none, [](const CloudCall& call, httplib::Response& res,
                                                         CloudData& data) {
    auto body = call.json();
    if (!body || !body->is_object()) return reply(res, 400, refusal("400", "Bad request"));
    CloudUser* user = data.user(text(*body, "uuid"));
    if (!user) return reply(res, 200, refusal("404", "User not found"));
    // A stored code that is empty refuses every attempt. Because the code is cleared on success,
    // each issued code verifies only once.
    if (user->otp.empty() || text(*body, "otp") != user->otp) return reply(res, 200, refusal("400", "Invalid OTP"));
    user->otp.clear();
    user->status = 1;
    reply(res, 200, success({{"entity", data.userJson(*user)}}));
  });

  // Issues the current setting again, which also makes verification possible after an earlier
  // success cleared the code.
  router.add("POST", "/api/user/otp/resend", RouteAuth::none,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               auto body = call.json();
               if (!body || !body->is_object()) return reply(res, 400, refusal("400", "Bad request"));
               CloudUser* user = data.user(text(*body, "uuid"));
               if (!user) return reply(res, 200, refusal("404", "User not found"));
               user->otp = data.otpForNewCodes;
               reply(res, 200, success());
             });

  // Sends the stored bytes as image/jpeg whatever was uploaded; 404 when nothing is stored.
  router.add("GET", "/api/user/profilePicture", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               CloudUser* user = data.user(call.userUuid);
               if (!user || user->profilePicture.empty()) return reply(res, 404, refusal("404", "No picture"));
               res.status = 200;
               res.set_content(platform::stringOf(user->profilePicture), "image/jpeg");
             });

  router.add("POST", "/api/user/profilePicture", RouteAuth::bearer,
             [](const CloudCall& call, httplib::Response& res, CloudData& data) {
               // Reads the multipart field "file"; a new upload replaces the previous picture.
               if (!call.request.has_file("file")) return reply(res, 200, refusal("400", "No file"));
               CloudUser* user = data.user(call.userUuid);
               if (!user) return reply(res, 404, refusal("404", "User not found"));
               user->profilePicture = platform::bytesOf(call.request.get_file_value("file").content);
               reply(res, 200, success());
             });
}

}  // namespace sim
