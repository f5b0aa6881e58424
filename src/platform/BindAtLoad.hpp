#pragma once
// A call into a shared library (libc, libstdc++, libcrypto, libcurl...)
// whose symbol is not bound yet goes through the dynamic linker's resolver,
// which first saves every vector register of the caller on the calling
// thread's stack, and leaves them there. The vector registers hold what the
// last copies left in them (a copy of a keychain file's text leaves its last
// lines there), so each such first call would write a secret on a stack that
// nothing clears. Bound as they load, calls go straight to their library.
//
// The libraries come from the system and bind lazily unless the process is
// told otherwise from its start (LD_BIND_NOW): a link flag reaches only the
// objects the tree links, not the libraries they call.
#include <string>

namespace platform {

// Starts the program again over itself (same process, arguments and
// environment) with LD_BIND_NOW=1, unless it already runs so; called first
// thing in main(). When it cannot (no /proc, the start refused), the run
// goes on as it is and says so on standard error (Log) and, once the
// application starts its day's log, there too (bindAtLoadRefusal). The start over costs a start's
// loading once more (docs/ARCHITECTURE.md has the figures). `program` is the
// program started again.
void bindEverySymbolAtLoad(char** argv, const char* program = "/proc/self/exe");

// The line said when this process could not be started again bound at
// load; empty when it was, or was not asked to be.
const std::string& bindAtLoadRefusal();

}  // namespace platform
