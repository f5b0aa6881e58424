/*
 * Parses `peer NAME quiet|back` against one file-scope peer directory pointer that
 * setPeerDirectory sets. Each failure returns a result with ok false and a message; success sets
 * answerAlways, so the answer prints even when the screen changed.
 */
#include "apps/razad/PeerCommand.hpp"

#include "apps/razad/CommandInterpreter.hpp"
#include "sim/cloud/PeerDirectory.hpp"

namespace razad {
namespace {

// Null until a run names its directory; peerCommand refuses while it is null.
sim::PeerDirectory* directory = nullptr;

CommandResult refused(std::string message) {
  CommandResult r;
  r.ok = false;
  r.message = std::move(message);
  return r;
}

std::string unquoted(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Only trailing blanks are dropped, then one enclosing pair of quotes: `"Hall lamp" ` gives Hall
  // lamp.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return name;
}

}  // namespace

void setPeerDirectory(sim::PeerDirectory* peers) { directory = peers; }

CommandResult peerCommand(const std::string& rest) {
  // The last space splits NAME from the state, so "Hall lamp quiet" gives the name "Hall lamp"
  // even unquoted.
  const auto space = rest.find_last_of(' ');
  if (space == std::string::npos) return refused("peer needs a name and quiet or back");
  const std::string name = unquoted(rest.substr(0, space));
  const std::string state = rest.substr(space + 1);
  if (name.empty() || (state != "quiet" && state != "back")) return refused("peer needs a name and quiet or back");
  if (!directory) return refused("there are no simulated peers in this run");
  if (!directory->setQuiet(name, state == "quiet")) {
    std::string known;
    // An unknown name is answered with every known name, comma-separated.
    for (const auto& peer : directory->names()) known += (known.empty() ? "" : ", ") + peer;
    return refused("no simulated peer " + name + " (peers: " + known + ")");
  }
  CommandResult r;
  r.answer = name + (state == "quiet" ? ": quiet, answering nothing" : ": back, answering again");
  r.answerAlways = true;
  return r;
}

}  // namespace razad
