#pragma once
// `peer NAME quiet|back`: a simulated device stops answering or answers
// again. The run that starts the simulated home names its peer directory
// here for as long as the home runs. Main thread.
#include <string>

namespace sim {
class PeerDirectory;
}

namespace razad {

struct CommandResult;

void setPeerDirectory(sim::PeerDirectory* peers);
// `rest` is NAME (quoted when it has blanks) followed by "quiet" or "back".
CommandResult peerCommand(const std::string& rest);

}  // namespace razad
