#pragma once
// What the access-point set-up's progress and result screens show (and the
// new-device entry's re-configuration row): two image names, two texts and
// whether it is a success. The values the set-up uses are below.
#include <optional>
#include <string>

struct ApModeProgress {
  std::optional<std::string> progressImage;
  std::optional<std::string> statusImage;
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<bool> isSuccess;

  static ApModeProgress failureResult();
  static ApModeProgress gatewaySuccessResult();
  static ApModeProgress fanSuccessResult();
  static ApModeProgress connecting();
  static ApModeProgress onHomeNetwork(const std::optional<std::string>& deviceConnectionMessage);
  static ApModeProgress configured(const std::optional<std::string>& deviceConnectionMessage);
};
