/*
 * Builds the sign-in reply as nested Json arrays (floors holding rooms, rooms holding switch
 * boards, boards holding loads). Every uid is made by benchUid from the element's indices, so
 * every call gives the same reply.
 */
#pragma once
// The cloud's sign-in reply for a homeowner whose place holds 500 loads
// (4 floors x 5 rooms x 5 switch boards x 5 loads), shared by the benchmarks
// that start from a signed-in place.
#include <cstdio>
#include <string>

#include "platform/Json.hpp"

// Formats five dash-separated fields: at most 8 characters of kind, then a, b, c, d in hex. For
// example benchUid("load0000", 1, 2, 3, 4) gives "load0000-0001-0002-0003-000000000004".
inline std::string benchUid(const char* kind, int a, int b = 0, int c = 0, int d = 0) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8s-%04x-%04x-%04x-%012x", kind, a, b, c, d);
  return text;
}

// The cloud's sign-in reply for a place of 500 loads.
inline platform::Json fiveHundredLoadSignInReply() {
  const std::string placeUid = benchUid("place000", 1);
  platform::Json floors = platform::Json::array();
  // Each board takes the next deviceId from 32769 up, and its loads carry that same id, because
  // the increment happens only in the board's push. So the 100 boards use 32769 to 32868.
  int deviceId = 32769;
  for (int f = 0; f < 4; ++f) {
    platform::Json rooms = platform::Json::array();
    for (int r = 0; r < 5; ++r) {
      platform::Json boards = platform::Json::array();
      for (int b = 0; b < 5; ++b) {
        platform::Json loads = platform::Json::array();
        // status is l % 2, so within a board it runs 0, 1, 0, 1, 0 by ordinal.
        for (int l = 0; l < 5; ++l)
          loads.push_back({{"uuid", benchUid("load0000", f, r, b, l)}, {"name", "Load " + std::to_string(l)},
                           {"status", l % 2}, {"ordinal", l}, {"deviceId", deviceId}, {"deviceType", "Light"},
                           {"roomUid", benchUid("room0000", f, r)}, {"placeUid", placeUid}});
        // deviceHash 1000 + b and the dmKey repeat in every room; only uid and deviceId tell the
        // boards apart.
        boards.push_back({{"uid", benchUid("board000", f, r, b)}, {"deviceId", deviceId++}, {"name", "Board"},
                          {"deviceType", "SWITCH"}, {"deviceHash", 1000 + b}, {"dmKey", "00112233445566778899aabbccddeeff"},
                          {"roomUid", benchUid("room0000", f, r)}, {"placeUid", placeUid}, {"devices", loads}});
      }
      rooms.push_back({{"uuid", benchUid("room0000", f, r)}, {"name", "Room " + std::to_string(r)},
                       {"roomType", "Bedroom"}, {"floorUid", benchUid("floor000", f)}, {"placeUid", placeUid},
                       {"switchboards", boards}});
    }
    floors.push_back({{"uuid", benchUid("floor000", f)}, {"name", "Floor " + std::to_string(f)}, {"placeUid", placeUid},
                      {"rooms", rooms}});
  }
  return {{"id", 7},
          {"uuid", "user-0000-bench"},
          {"firstName", "Asha"},
          {"status", 1},
          {"passphraseRandomPos", 3},
          {"passphraseSalt", "salt"},
          {"passphraseHashSalt", "hashSalt"},
          {"otp", 0},
          {"place", {{"uuid", placeUid}, {"name", "Home"}, {"status", 0}, {"floors", floors}}}};
}

