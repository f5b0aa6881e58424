#include "platform/BindAtLoad.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Log.hpp"

namespace platform {

namespace {

std::string& refusal() {
  static std::string line;
  return line;
}

}  // namespace

const std::string& bindAtLoadRefusal() { return refusal(); }

void bindEverySymbolAtLoad(char** argv, const char* program) {
  // Any value but the empty one binds at load (the dynamic linker's rule).
  const char* bound = std::getenv("LD_BIND_NOW");
  if (bound && *bound) return;
  if (::setenv("LD_BIND_NOW", "1", 1) == 0) {
    ::execv(program, argv);
    const int refused = errno;
    ::unsetenv("LD_BIND_NOW");  // not started again: nothing else runs with it
    errno = refused;
  }
  refusal() = std::string("could not start again bound at load (") + std::strerror(errno) +
              "): symbols bind as they are first called, which may leave a secret from the vector registers on a "
              "stack";
  Log::write("BindAtLoad", refusal());
}

}  // namespace platform
