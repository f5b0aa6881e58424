#pragma once
// The mesh library's log lines ("Tx = %@", "Rx = %@", "Resend %@ [%@]" ...).
// They go to the platform's system log (syslog on Linux), never to the
// application's log file. A test or the launcher can route them elsewhere
// or switch them off; a line is only formatted when a sink is set.
#include <functional>
#include <string>

class MeshLog {
 public:
  using Sink = std::function<void(const std::string&)>;

  static bool enabled();
  static void write(const std::string& line);
  // An empty sink switches the lines off; restoreDefault() goes back to syslog.
  static void setSink(Sink sink);
  static void restoreDefault();
};

// Formats only when the log is on: MESH_LOG("Tx = " + hex(packet)).
#define MESH_LOG(expr)                         \
  do {                                         \
    if (MeshLog::enabled()) MeshLog::write(expr); \
  } while (0)
