#pragma once
// The state of the gateway session: the keys, diversifiers and IVs of both
// directions that the handshake derives, the sequence numbers of the sealed
// channel, and who the phone is to the gateway. One per process.
//
// Invariants:
//  - hasKeys() holds only while both session keys and both IVs are stored;
//    the sealed channel seals and opens only while hasKeys() and
//    `authenticated` both hold.
//  - sequenceNumberCE counts sealed requests since the last reset (the first
//    one after a reset is 1); only nextSequenceNumber() and
//    resetSequenceNumber() change it, under the lock.
//  - sequenceNumberGateway is the number of the last reply whose tag
//    verified; a number that was already accepted is never accepted again
//    until the next reset.
//
// Transitions:
//   no keys --storeCE/storeGateway (handshake)-----> keys, not authenticated
//   keys    --authenticated = true (handshake)-----> session open
//   any     --storeSession (keys known beforehand)--> session open
//   any     --clearSession (failure, expiry, sign-out)-> no keys (cleared), not authenticated
//   any     --resetSequenceNumber (start, renewal)-> counters 0, no numbers accepted
//
// Lives on the main thread; the counters are guarded by a lock so that a
// request sealed elsewhere never takes a number twice.
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/Bytes.hpp"

class RIVOzavAuthConfig {
 public:
  static RIVOzavAuthConfig& sharedInstance();
  RIVOzavAuthConfig();

  int64_t nextSequenceNumber();
  void resetSequenceNumber();
  int64_t sequenceNumberCE() const;
  int64_t sequenceNumberGateway() const;
  void setSequenceNumberGateway(int64_t value);
  // Whether `number` may still be accepted: within the last accepted number
  // - 4 .. + 6 and never accepted before.
  enum class Acceptance { Accepted, OutsideWindow, Repeated };
  Acceptance checkGatewayNumber(int64_t number) const;
  // Records a reply number once its tag has verified.
  void acceptGatewayNumber(int64_t number);

  bool hasKeys() const;
  // Opens a session on keys and IVs known beforehand (a benchmark, a fuzz
  // program, a test): stores them and sets `authenticated`.
  void storeSession(platform::Bytes keyCE, platform::Bytes ivCE, platform::Bytes keyGateway,
                    platform::Bytes ivGateway);
  // Forgets keys, diversifiers and IVs and clears `authenticated`.
  void clearSession();

  bool authenticated = false;
  std::optional<platform::Bytes> sessionKeyCE;
  std::optional<platform::Bytes> sessionKeyGateway;
  std::optional<platform::Bytes> diversifierCE;
  std::optional<platform::Bytes> diversifierGateway;
  std::optional<platform::Bytes> initialVectorCE;
  std::optional<platform::Bytes> initialVectorGateway;
  std::string deviceUUID;
  std::optional<std::string> authSeed;
  std::optional<std::string> meshID;

 private:
  mutable std::mutex mutex_;
  int64_t sequenceNumberCE_ = 0;
  int64_t sequenceNumberGateway_ = 0;
  std::set<int64_t> acceptedGatewayNumbers_;
};

// Lowest and highest distance from the last accepted reply number that a
// reply may carry.
inline constexpr int64_t kRIVOzavWindowBehind = 4;
inline constexpr int64_t kRIVOzavWindowAhead = 6;
