#pragma once
// The mesh library's debug lines ("Tx = %@", "Rx = %@", "MASP retry %d" ...).
// They go to the platform's one log channel (platform::Log, channel "mesh"),
// never to standard output or the application's log file, and only when the
// setting "mesh.packetLog" is true: by default they are off and not even
// formatted. A test can capture them with setSink(); a reset of the
// singletons goes back to the default. Lines never carry key material.
// Any thread may write (the sequence-number store logs from its queue).
#include <functional>
#include <string>

class MeshLog {
 public:
  using Sink = std::function<void(const std::string&)>;
  static constexpr const char* kPacketLogSetting = "mesh.packetLog";
  static constexpr const char* kChannel = "mesh";

  static bool enabled();
  static void write(const std::string& line);
  // Routes the lines to `sink`; an empty sink switches them off.
  static void setSink(Sink sink);
  // Back to the default: platform::Log when the setting is on, else off.
  static void restoreDefault();
};

// Formats only when the log is on: MESH_LOG("Tx = " + hex(packet)).
#define MESH_LOG(expr)                            \
  do {                                            \
    if (MeshLog::enabled()) MeshLog::write(expr); \
  } while (0)
