#pragma once
// Uploads the current place's device records that the cloud does not have
// yet ("addDevice" with every pending record, in the cache's order) and, when
// the cloud answers with the text code "200", marks exactly those records
// synced, records "auto_sync" and logs the upload. A failed upload is logged
// and leaves the records pending for the next time. `where` names the screen
// in the log line. The outcome goes to `done` on the main queue.
//
// Stateless; started on the main thread; the cache work runs on its queue.
#include <functional>
#include <string>

#include "app/model/LogCategory.hpp"

class UnsyncedDevicesUpload {
 public:
  enum class Outcome { nothingPending, uploaded, failed };
  static void run(const std::string& where, LogCategory category, std::function<void(Outcome)> done);
};
