#pragma once
// The upper levels of a home as the cloud keeps it: a place with its floors,
// each floor with its rooms, each room with its switch boards. Parents own
// their children; children name their parents by uid only (no back links).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/SmartDevice.hpp"

struct Room {
  std::optional<int64_t> id;
  std::optional<int64_t> status;
  std::optional<std::string> uuid;
  std::optional<std::string> userUid;  // replies spell the key "useruid"
  std::optional<std::string> floorUid;
  std::optional<std::string> facilityUid;
  std::optional<std::string> name;
  std::optional<int64_t> masterCount;
  std::optional<std::string> roomType;
  // No list at all until one is read (unlike Floor::rooms).
  std::optional<std::vector<std::shared_ptr<SmartDevice>>> switchboards;
  std::optional<bool> favourite;  // in the Care group
  std::optional<std::string> placeUid;
};

struct Floor {
  std::optional<int64_t> id;
  std::optional<std::string> uuid;
  std::optional<std::string> userUid;
  std::optional<std::string> facilityUid;
  std::optional<std::string> templateUid;
  std::optional<std::string> name;
  std::optional<std::string> descrip;  // replies carry it as "description"
  std::optional<double> createdTime;
  std::optional<double> modifiedTime;
  std::optional<std::string> createdOn;
  std::optional<std::string> modifiedOn;
  std::optional<std::string> createdBy;
  std::vector<std::shared_ptr<Room>> rooms;
  std::optional<std::string> placeUid;
};

struct Place {
  std::optional<int64_t> id;
  std::optional<int64_t> status;
  std::optional<std::string> uuid;
  std::optional<std::string> userUid;
  std::optional<std::string> templateUid;
  std::optional<std::string> name;
  std::optional<std::string> descrip;  // replies carry it as "description"
  std::optional<double> createdTime;
  std::optional<double> modifiedTime;
  std::optional<std::string> createdOn;
  std::optional<std::string> modifiedOn;
  std::optional<std::string> createdBy;
  std::optional<std::string> submittedTime;
  std::optional<int64_t> gwEnabled = 0;  // 1 when the place runs through the gateway
  std::vector<std::shared_ptr<Floor>> floors;
};

// One floor with the rooms shown for it. A value: copies have their own list,
// while the records inside are shared.
struct PlaceModel {
  std::shared_ptr<Floor> floor;
  std::optional<std::vector<std::shared_ptr<Room>>> rooms;
};
