/*
 * Shared helpers of the in-memory cloud store: identifiers from the one counter that also numbers
 * records, user lookup by uuid or by sign-in name, the reply form of a user, and the place a user
 * owns.
 */
#include "sim/cloud/CloudData.hpp"

#include <cstdio>

namespace sim {

platform::Json deviceOfflineAnswer() {
  platform::Json error{
      {"errorCode", kDeviceOfflineError}, {"trackingId", "sim-offline"}, {"message", "Device is offline"}};
  // The message is the error record serialised to text, so a reader parses the body and then
  // parses the message again.
  return platform::Json{{"code", "404"}, {"message", error.dump()}};
}

std::string CloudData::newUuid() {
  char text[48];
  // Shares nextId with record ids. With n 42 the result is "00000042-0000-4000-8000-000000000042".
  int64_t n = nextId++;
  std::snprintf(text, sizeof text, "%08lld-0000-4000-8000-%012lld", static_cast<long long>(n),
                static_cast<long long>(n));
  return text;
}

CloudUser* CloudData::userByName(const std::string& userName) {
  for (auto& [uuid, user] : users)
    if (user.contactNumber == userName || (!user.email.empty() && user.email == userName)) return &user;
  return nullptr;
}

CloudUser* CloudData::user(const std::string& uuid) {
  auto it = users.find(uuid);
  return it == users.end() ? nullptr : &it->second;
}

platform::Json CloudData::userJson(const CloudUser& user) const {
  return {{"id", user.id},
          {"uuid", user.uuid},
          {"firstName", user.firstName},
          {"email", user.email},
          {"contactNumber", user.contactNumber},
          {"status", user.status}};
}

const platform::Json* CloudData::placeOf(const std::string& userUuid) const {
  for (const auto& [uuid, place] : places)
    if (place.value("userUid", "") == userUuid) return &place;
  return nullptr;
}

}  // namespace sim
