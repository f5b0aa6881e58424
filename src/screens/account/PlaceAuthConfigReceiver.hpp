#pragma once
// The installer's screens (configuration, installer one-time password) live in
// the set-up layer above this one; the sign-in opens them by storyboard
// identifier and hands them the authorisation through this interface, which
// they adopt.
#include <string>
#include <vector>

#include "app/model/PlaceAuthConfig.hpp"

class PlaceAuthConfigReceiver {
 public:
  virtual ~PlaceAuthConfigReceiver() = default;
  virtual void setPlaceAuthConfig(const PlaceAuthConfig& config) = 0;
  // The installer's one-time password, one character each.
  virtual void setOtpArray(const std::vector<std::string>& /*characters*/) {}
};
