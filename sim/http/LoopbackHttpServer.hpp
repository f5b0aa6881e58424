#pragma once
// The one way the simulated peers and the test servers put an HTTP server on
// loopback: bound to a free port of 127.0.0.1, its accept loop on a thread of
// its own.
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace sim {

// Binds `server` (routes already added) to a free port of 127.0.0.1, runs its
// accept loop on `thread` and returns the port once the loop runs: a stop()
// before it would be lost (the wait is bounded). Throws "<who>: cannot listen
// on 127.0.0.1" when no port can be bound.
int listenOnLoopback(httplib::Server& server, std::thread& thread, const std::string& who);

}  // namespace sim
