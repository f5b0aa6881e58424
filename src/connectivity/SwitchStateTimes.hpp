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
// So each board keeps the instant of the newest state taken for it, and
// whether that state was the board's own answer (and which state it was):
//   tookAnswer     an answer over the mesh is always taken; its arrival
//                  becomes the board's instant;
//   judgeRelayed   a state the cloud hands on is taken (and its instant
//                  becomes the board's) when the gateway heard it no earlier
//                  than the board's instant; an older one is dropped. The one
//                  tie: the gateway's stamp is the whole second of the board's
//                  last answer, whose arrival keeps its fraction, so the
//                  gateway may have heard it before or after that answer. The
//                  same state as the answer changes nothing and is dropped; a
//                  different one is neither taken nor lost: the board is
//                  asked its state, and its answer decides;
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
  enum class Relayed { take, drop, askTheBoard };
  // A board's state as its frame gives it: the control pad and the
  // availability bytes.
  struct State {
    uint8_t pad = 0, availability = 0;
    bool operator==(const State&) const = default;
  };

  static SwitchStateTimes& shared();

  void tookAnswer(int64_t deviceId, double arrivedAt, State state);
  Relayed judgeRelayed(int64_t deviceId, double heardAt, State state);
  // The instant of the newest state taken for the board, if any.
  std::optional<double> newest(int64_t deviceId) const;
  void forget();

 private:
  struct Newest {
    double at;                     // Unix seconds
    std::optional<State> answered;  // the board's own answer, when that is the newest
  };
  std::map<int64_t, Newest> newest_;  // by mesh device id
};
