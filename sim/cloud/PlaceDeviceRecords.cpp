#include "sim/cloud/PlaceDeviceRecords.hpp"

#include <algorithm>

#include "sim/cloud/CloudRouter.hpp"

namespace sim {
namespace {

using platform::Json;

bool sameDevice(const Json& stored, const Json& device) {
  for (const char* key : {"uid", "uuid", "hardwareUid"}) {
    const std::string wanted = text(device, key);
    if (!wanted.empty() && text(stored, key) == wanted) return true;
  }
  return false;
}

// Every room of the place, in tree order.
template <typename Visit>
void forEachRoom(Json& place, Visit visit) {
  auto floors = place.find("floors");
  if (floors == place.end() || !floors->is_array()) return;
  for (auto& floor : *floors) {
    auto rooms = floor.find("rooms");
    if (!floor.is_object() || rooms == floor.end() || !rooms->is_array()) continue;
    for (auto& room : *rooms)
      if (room.is_object()) visit(room);
  }
}

// The upload's fields replace the stored ones; a child list (loads, fans,
// gateways...) keeps the children the upload does not carry, since removing a
// device is a call of its own.
void mergeRecord(Json& stored, const Json& upload) {
  for (auto field = upload.begin(); field != upload.end(); ++field) {
    Json& mine = stored[field.key()];
    if (!mine.is_array() || !field->is_array()) {
      mine = *field;
      continue;
    }
    for (const auto& child : *field) {
      const std::string uuid = child.is_object() ? text(child, "uuid") : std::string();
      auto same = std::find_if(mine.begin(), mine.end(), [&](const Json& kept) {
        return !uuid.empty() && kept.is_object() && text(kept, "uuid") == uuid;
      });
      if (same == mine.end())
        mine.push_back(child);
      else
        mergeRecord(*same, child);
    }
  }
}

Json& boardsOf(Json& room) {
  Json& boards = room["switchboards"];
  if (!boards.is_array()) boards = Json::array();
  return boards;
}

}  // namespace

bool storeDeviceInPlace(Json& place, const Json& device) {
  if (!device.is_object()) return false;
  Json record = Json::object();
  Json* formerRoom = nullptr;
  // Takes the stored record out; the upload's fields replace its own.
  forEachRoom(place, [&](Json& room) {
    Json& boards = boardsOf(room);
    for (auto it = boards.begin(); it != boards.end();) {
      if (it->is_object() && sameDevice(*it, device)) {
        mergeRecord(record, *it);
        formerRoom = &room;
        it = boards.erase(it);
      } else {
        ++it;
      }
    }
  });
  mergeRecord(record, device);
  Json* target = nullptr;
  const std::string roomUid = text(record, "roomUid");
  forEachRoom(place, [&](Json& room) {
    if (!target && !roomUid.empty() && text(room, "uuid") == roomUid) target = &room;
  });
  if (!target) target = formerRoom;
  if (!target) return false;
  boardsOf(*target).push_back(std::move(record));
  return true;
}

}  // namespace sim
