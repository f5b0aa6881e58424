#pragma once
// Stand-in for the phone's location service beside the permission (which
// Reachability keeps): whether location services are on and the last known
// position. The launcher and tests set them; screens read them. A
// process-wide instance (reset between tests); main thread only.
#include <optional>

namespace platform {

struct LocationCoordinate {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const LocationCoordinate&) const = default;
};

class LocationManager {
 public:
  static LocationManager& shared();

  bool locationServicesEnabled = true;
  // The last position; nothing before the first fix. The stand-in starts
  // with a fix, as a phone that has been outdoors has one.
  std::optional<LocationCoordinate> location = LocationCoordinate{12.9715987, 77.5945627};

  int updateStarts = 0;
  void startUpdatingLocation() { ++updateStarts; }
};

}  // namespace platform
