// The account cases the application's sign-in routes on: an unverified user,
// places with and without a status, and an installer's authorisation.
#include "sim/cloud/SimulatedCloud.hpp"

namespace sim {

using platform::Json;

// Registers the account through addUser, then in a second locked step sets status 0 and the
// current otpForNewCodes. A later PUT /api/user/otp with that code verifies it. If the setting
// changes in between, the account still expects the code it was given here.
std::string SimulatedCloud::addUnverifiedUser(const std::string& contactNumber, const std::string& password,
                                              const std::string& firstName, const std::string& email) {
  const std::string uuid = addUser(contactNumber, password, firstName, email);
  withData([&](CloudData& data) {
    CloudUser* user = data.user(uuid);
    user->status = 0;
    user->otp = data.otpForNewCodes;
  });
  return uuid;
}

// newUuid advances nextId before the id is taken. From nextId 1, the place gets uuid
// "00000001-0000-4000-8000-000000000001" and id 2, and nextId ends at 3.
std::string SimulatedCloud::addPlace(const std::string& ownerUuid, const std::string& name,
                                     std::optional<int64_t> status) {
  return withData([&](CloudData& data) {
    const std::string uuid = data.newUuid();
    Json place = {{"id", data.nextId++}, {"uuid", uuid}, {"name", name}, {"userUid", ownerUuid},
                  {"floors", Json::array()}};
    // With no status the key is left out entirely; it is not set to null. This gives the "place
    // without a status" case.
    if (status) place["status"] = *status;
    data.places[uuid] = place;
    return uuid;
  });
}

// signInReply finds this record only by "placeUid", so placeUuid must equal the place's "uuid"
// text.
std::string SimulatedCloud::addInstallerAuthorisation(const std::string& placeUuid, std::optional<int64_t> status,
                                                      const std::string& otp) {
  return withData([&](CloudData& data) {
    const std::string uuid = data.newUuid();
    Json auth = {{"id", data.nextId++},
                 {"uuid", uuid},
                 {"placeUid", placeUuid},
                 {"otp", otp},
                 {"userDet", {{"firstName", "Ravi"}, {"lastName", "Kumar"}, {"contactNumber", "9123456780"}}}};
    if (status) auth["status"] = *status;
    data.placeAuths[uuid] = auth;
    return uuid;
  });
}

// Reads the setting under the data lock because the server thread may be changing it.
std::string SimulatedCloud::oneTimePassword() {
  return withData([](CloudData& data) { return data.otpForNewCodes; });
}

}  // namespace sim
