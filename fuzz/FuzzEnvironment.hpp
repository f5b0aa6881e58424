#pragma once
// The process set-up every fuzz program shares, called from its
// LLVMFuzzerInitialize (whose answer it returns): resources come from the source tree unless
// RAZAD_RESOURCES says otherwise, and anything the code under test writes
// lands in a fresh temporary home folder, never in the user's own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.hpp"

namespace razad_fuzz {

inline int prepareEnvironment() {
#ifdef RAZAD_RESOURCES_DIR
  setenv("RAZAD_RESOURCES", RAZAD_RESOURCES_DIR, /*overwrite=*/0);
#endif
  const char* home = std::getenv("RAZAD_HOME");
  if (home && *home) return 0;
  std::string folder = "/tmp/razad-fuzz-home.XXXXXX";
  if (mkdtemp(folder.data())) setenv("RAZAD_HOME", folder.c_str(), /*overwrite=*/1);
  return 0;
}

// The input of a program that reads cloud replies, as a JSON document;
// nothing when it is not one.
inline std::optional<platform::Json> jsonInput(const uint8_t* data, size_t size) {
  return platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Aborts so that libFuzzer reports the input: used where a result breaks a
// promise of the interface under test (not merely when a parser refuses).
[[noreturn]] inline void violated(const char* what) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
  std::abort();
}

}  // namespace razad_fuzz
