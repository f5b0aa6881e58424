#pragma once
// The history of device operations sent over Bluetooth: after each switch
// frame one `DeviceOpHistory` record is assembled from the cached load, the
// signed-in user and the current place, stored as a row of the cache's
// history table (not yet uploaded), and the rows not yet uploaded are sent
// to the cloud as one JSON array; each is marked once the cloud answers
// "success": true.
//
// Invariants:
//  - at most one upload is in flight (`uploading`), so no row is sent twice
//    by overlapping uploads; a row stays unsynced until its answer, and is
//    sent again by the next upload when that answer never comes;
//  - nothing is recorded or uploaded while the cache is not open.
//
// Transitions of the upload:
//   idle     -> fetching   uploadLog() (after each stored record)
//   fetching -> idle       nothing unsynced, or no network
//   fetching -> sending    uploadLog(): the list goes to the cloud
//   sending  -> idle       the cloud's answer (rows marked on "success": true)
//
// Thread: the entries run on the main thread; the record is built and stored
// on the cache's serial queue; the upload state is only touched on the main
// thread.
#include <cstdint>
#include <string>

#include "cloud/CloudReply.hpp"

class SeverSync {
 public:
  static SeverSync& shared();

  void recordOperation(int64_t command, const std::string& deviceUid, int64_t type, int64_t currentState);
  void uploadLog();

  bool isUploading() const { return uploading; }

  // True when the cloud's answer (a document, or a text holding one) has
  // "success": true. Text is read as any outside JSON is, depth-limited.
  static bool answerSaysSuccess(const CloudReply& reply);

 private:
  bool uploading = false;
};
