#pragma once
// An installer's authorisation to configure a place.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/model/Place.hpp"
#include "app/model/User.hpp"

struct PlaceAuthConfig {
  std::optional<double> serialVersionUID;
  std::optional<int64_t> id;
  std::optional<std::string> userUid;
  std::optional<std::string> electricianUid;
  std::optional<std::string> uuid;
  std::optional<std::string> placeUid;
  std::optional<std::string> otp;
  std::optional<double> createdTime;
  std::optional<double> configStartedTime;
  std::optional<double> configEndedTime;
  std::optional<std::string> createdBy;
  std::optional<int64_t> status;  // configuration status, stored as it comes
  std::optional<std::string> errorMsg;
  std::optional<std::string> code;
  std::shared_ptr<User> userDet;  // the person the authorisation concerns
  std::shared_ptr<Place> place;
};
