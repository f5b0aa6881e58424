#include "platform/BindAtLoad.hpp"

#include <unistd.h>

#include <cstdlib>

namespace platform {

void bindEverySymbolAtLoad(char** argv) {
  // Any value but the empty one binds at load (the dynamic linker's rule).
  const char* bound = std::getenv("LD_BIND_NOW");
  if (bound && *bound) return;
  if (::setenv("LD_BIND_NOW", "1", 1) != 0) return;
  ::execv("/proc/self/exe", argv);
  ::unsetenv("LD_BIND_NOW");  // not started again: nothing else runs with it
}

}  // namespace platform
