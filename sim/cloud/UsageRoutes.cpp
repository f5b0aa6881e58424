// The simulated cloud's usage summary: how long each load of a place was on,
// per time bucket of the period asked for, place-wide (light and heavy
// series), room by room or device by device for one room. The figures are
// deterministic: each load's series is drawn from a generator seeded with the
// load's uuid and the period, so every run and every test sees the same
// usage; the previous period is the same load's series under another seed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/cloud/CloudRouter.hpp"

namespace sim {
namespace {

using platform::Json;

// One switchable device, with the names and uids of its room and floor copied onto it.
struct Load {
  std::string uuid, name, roomUid, roomName, floorUid, floorName;
  bool heavy = false;
};

struct Period {
  // Bucket indices run from first to last inclusive, and seriesOf keeps each bucket below
  // maxSeconds. For example, DAY_WISE has the 24 buckets 0..23, each under 3600 seconds.
  int64_t first, last, maxSeconds;
};

std::optional<Period> periodOf(const std::string& mode) {
  if (mode == "DAY_WISE") return Period{0, 23, 3600};
  if (mode == "WEEK_WISE") return Period{1, 7, 6 * 3600};
  if (mode == "MONTH_WISE") return Period{1, 31, 6 * 3600};
  if (mode == "YEAR_WISE") return Period{0, 11, 120 * 3600};
  return std::nullopt;
}

// FNV-1a over the bytes; it only seeds the series.
uint64_t fnv(const std::string& text, uint64_t hash = 1469598103934665603ull) {
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// One load's seconds in each bucket; about a third of the buckets are idle.
std::vector<int64_t> seriesOf(const Load& load, const std::string& mode, const Period& period, bool previous) {
  // The seed mixes the uuid, the mode and the previous flag. The same load therefore gets the same
  // series for each mode, and a different one for the previous period.
  uint64_t state = fnv(load.uuid + "|" + mode + (previous ? "|previous" : ""));
  std::vector<int64_t> sums;
  for (int64_t b = period.first; b <= period.last; ++b) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // Each bucket advances a 64-bit linear congruential state and takes its top 31 bits. A draw
    // divisible by 3 gives an idle bucket, and any other draw is reduced below maxSeconds.
    const uint64_t draw = state >> 33;
    sums.push_back(draw % 3 == 0 ? 0 : static_cast<int64_t>(draw % static_cast<uint64_t>(period.maxSeconds)));
  }
  return sums;
}

bool isHeavyName(const std::string& name) {
  // A case-sensitive substring match anywhere in the name.
  for (const char* word : {"Fan", "AC", "Geyser", "Heater"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

std::vector<Load> loadsOf(const Json& place) {
  std::vector<Load> loads;
  for (const auto& floor : place.value("floors", Json::array())) {
    for (const auto& room : floor.value("rooms", Json::array())) {
      Load at{"", "", text(room, "uuid"), text(room, "name"), text(floor, "uuid"), text(floor, "name")};
      for (const auto& board : room.value("switchboards", Json::array())) {
        // Missing arrays count as empty, and every smartFans entry is heavy whatever its name.
        for (const char* list : {"devices", "smartBattens", "smartFans"}) {
          for (const auto& device : board.value(list, Json::array())) {
            Load load = at;
            load.uuid = text(device, "uuid");
            load.name = text(device, "name");
            load.heavy = std::string(list) == "smartFans" || isHeavyName(load.name);
            loads.push_back(std::move(load));
          }
        }
      }
    }
  }
  return loads;
}

Json usageValues(const std::vector<int64_t>& sums, const Period& period) {
  Json values = Json::array();
  for (size_t i = 0; i < sums.size(); ++i)
    values.push_back({{"usageSum", sums[i]}, {"usageTime", period.first + static_cast<int64_t>(i)}});
  return values;
}

void addInto(std::vector<int64_t>& into, const std::vector<int64_t>& sums) {
  // The first series sizes an empty accumulator; all series of one period have the same length.
  if (into.empty()) into.assign(sums.size(), 0);
  for (size_t i = 0; i < sums.size(); ++i) into[i] += sums[i];
}

// Which loads a room-wise or device-wise "type" asks for.
bool wanted(const std::string& type, const Load& load) {
  // "LIGHT" is checked before "HEAVY", and a type with neither word asks for every load.
  if (type.find("LIGHT") != std::string::npos) return !load.heavy;
  if (type.find("HEAVY") != std::string::npos) return load.heavy;
  return true;
}

Json summary(const std::vector<Load>& loads, const Json& body, const Period& period) {
  const std::string mode = text(body, "durationMode");
  const std::string type = text(body, "type");
  std::vector<int64_t> light, heavy;
  int64_t previous = 0;
  for (const auto& load : loads) {
    addInto(load.heavy ? heavy : light, seriesOf(load, mode, period, false));
    // The previous total covers all loads and buckets whatever the type, and the light and heavy
    // series are always filled.
    for (int64_t s : seriesOf(load, mode, period, true)) previous += s;
  }
  Json reply{{"previousTotalConsumption", previous},
             {"lightLoads", light.empty() ? Json::array() : usageValues(light, period)},
             {"heavyLoads", heavy.empty() ? Json::array() : usageValues(heavy, period)},
             {"loads", Json::array()}};
  if (type.rfind("ROOM_WISE", 0) == 0) {
    std::vector<std::string> order;
    // Rooms are keyed by uid, each holding its first load for the names. `order` keeps first-seen
    // order, because the map itself is sorted.
    std::map<std::string, std::pair<const Load*, std::vector<int64_t>>> rooms;
    for (const auto& load : loads) {
      auto [it, isNew] = rooms.try_emplace(load.roomUid, &load, std::vector<int64_t>{});
      if (isNew) order.push_back(load.roomUid);
      // A room with no wanted loads is still listed, with an empty "loads" array.
      if (wanted(type, load)) addInto(it->second.second, seriesOf(load, mode, period, false));
    }
    for (const auto& uid : order) {
      const auto& [room, sums] = rooms[uid];
      reply["loads"].push_back({{"floorUid", room->floorUid}, {"floorName", room->floorName}, {"roomUid", uid},
                                {"roomName", room->roomName}, {"loads", usageValues(sums, period)}});
    }
  } else if (type.rfind("DEVICE_WISE", 0) == 0) {
    // DEVICE_WISE covers only the room named in the body; an unknown room gives an empty list.
    const std::string roomUid = text(body, "roomUid");
    for (const auto& load : loads) {
      if (load.roomUid != roomUid || !wanted(type, load)) continue;
      reply["loads"].push_back({{"floorUid", load.floorUid}, {"floorName", load.floorName},
                                {"roomUid", load.roomUid}, {"roomName", load.roomName}, {"deviceUid", load.uuid},
                                {"deviceName", load.name},
                                {"loads", usageValues(seriesOf(load, mode, period, false), period)}});
    }
  }
  return reply;
}

}  // namespace

void addUsageRoutes(CloudRouter& router) {
  router.add("POST", "/api/usage/summary", RouteAuth::bearer, [](const CloudCall& call, httplib::Response& res,
                                                             CloudData& data) {
    auto body = call.json();
    // Errors go out as HTTP 200 with the refusal code in the body.
    if (!body || !body->is_object()) return reply(res, 200, refusal("400", "Invalid request"));
    auto period = periodOf(text(*body, "durationMode"));
    if (!period) return reply(res, 200, refusal("400", "Invalid duration mode"));
    auto place = data.places.find(text(*body, "placeUid"));
    // The place must belong to the caller, and the body's userUid must name the caller. Any
    // mismatch gets the same answer as an unknown place.
    if (place == data.places.end() || place->second.value("userUid", "") != call.userUuid ||
        text(*body, "userUid") != call.userUuid)
      return reply(res, 200, refusal("404", "Place not found"));
    reply(res, 200, summary(loadsOf(place->second), *body, *period));
  });
}

}  // namespace sim
