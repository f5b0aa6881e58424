#pragma once
// The process set-up every fuzz program shares, called from its
// LLVMFuzzerInitialize: resources come from the source tree unless
// RAZAD_RESOURCES says otherwise, and anything the code under test writes
// lands in a fresh temporary home folder, never in the user's own.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace razad_fuzz {

inline void prepareEnvironment() {
#ifdef RAZAD_RESOURCES_DIR
  setenv("RAZAD_RESOURCES", RAZAD_RESOURCES_DIR, /*overwrite=*/0);
#endif
  const char* home = std::getenv("RAZAD_HOME");
  if (home && *home) return;
  std::string folder = "/tmp/razad-fuzz-home.XXXXXX";
  if (mkdtemp(folder.data())) setenv("RAZAD_HOME", folder.c_str(), /*overwrite=*/1);
}

// Aborts so that libFuzzer reports the input: used where a result breaks a
// promise of the interface under test (not merely when a parser refuses).
[[noreturn]] inline void violated(const char* what) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
  std::abort();
}

}  // namespace razad_fuzz
