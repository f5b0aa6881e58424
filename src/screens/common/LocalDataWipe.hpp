#pragma once
// Wiping what the phone keeps of a session and of its place: one list of
// steps for the sign-out, the password reset and the deleted configuration,
// which differ only in the arguments below. Main thread.
#include <functional>
#include <vector>

namespace local_data {

// The place's data: the cache's rows and the place's user defaults
// ("IsConfigDone", "PlaceUID", "PlaceAuthUID").
struct PlaceWipe {
  // With no current place nothing is cleared (`done` still runs).
  bool onlyWithCurrentPlace = false;
};

// With the cache open, empties its place tables on the cache queue (the
// battens', fans' and installer authorisations' rows stay, under the same
// user's key), then removes the place's defaults there and runs `done` on the
// main queue: the defaults go only once every table is emptied, so a failed
// or slow wipe never leaves rows behind identifiers that are already gone,
// and a caller that waits for `done` cannot have what it writes next removed
// by a late wipe. With the cache closed, all of it happens before this
// returns. (A wipe that takes the user's key too is the sign-out's:
// SignOutWipe.hpp.)
void wipePlace(PlaceWipe what, std::function<void()> done = {});

// The session's data, beyond what every wipe does: the Bluetooth and gateway
// roads stop first (nothing they deliver can write into what is wiped), the
// mesh store's places go and the set-up flags are set false.
struct SessionWipe {
  std::vector<const char*> keychainItems;  // removed in one write
  std::vector<const char*> defaults;       // removed, with the flags, in one write
  bool resetViewType = false;              // the view type is set to ""
  bool clearPassphrase = false;            // the mesh pass-phrase values go, and the pass phrase the mesh holds
};

void wipeSession(const SessionWipe& what);

// The settings part of a session wipe alone: the keychain items, the
// pass-phrase values and the defaults (with the set-up flags and the view
// type) removed; one write of each store, or, inside an open
// platform::StoreWriteBatch, part of its write.
void removeSessionSettings(const SessionWipe& what);

// Disconnects the Bluetooth bridge and stops a scan; stops the Internet-side
// timers, marking the gateway not connected; forgets when each board last
// gave its state (the next place's boards may carry the same ids).
void stopDeviceConnections();

}  // namespace local_data
