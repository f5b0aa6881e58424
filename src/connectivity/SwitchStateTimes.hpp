#pragma once
// When each switch board last gave the state its rows show, so that a state
// the cloud hands on late never overwrites a newer one.
//
// A board's state comes back two ways: its own answer over the mesh, which
// arrives as the board sends it, and the gateway's record of it in the
// cloud's answers and live status, stamped (in whole seconds) when the
// gateway heard it and used for up to 30 seconds after that. After a gateway
// has gone quiet and the phone has switched over Bluetooth, the cloud still
// hands on the gateway's last records for those 30 seconds; taken as they
// stand, they would turn a board's rows back to what the board held before
// its later answers (the rows then show the opposite of the board until it
// answers again).
//
// So each board keeps the instant of the newest state taken for it:
//   tookAnswer     an answer over the mesh is always taken; its arrival
//                  becomes the board's instant;
//   takesRelayed   a state the cloud hands on is taken (and its instant
//                  becomes the board's) only when the gateway heard it no
//                  earlier than the board's instant; an older one is not;
//   forget         every board's instant goes (a session's end: the next
//                  person's boards may carry the same ids).
// A board with no instant yet takes whatever comes.
//
// Main thread, where state frames are handled. Kept in memory only: after a
// start the first answer of a board sets its instant again.
#include <cstdint>
#include <map>
#include <optional>

class SwitchStateTimes {
 public:
  static SwitchStateTimes& shared();

  void tookAnswer(int64_t deviceId, double arrivedAt);
  bool takesRelayed(int64_t deviceId, double heardAt);
  // The instant of the newest state taken for the board, if any.
  std::optional<double> newest(int64_t deviceId) const;
  void forget();

 private:
  std::map<int64_t, double> newest_;  // Unix seconds, by mesh device id
};
