#pragma once
// The application on the demo home (sim/home): the cloud and the radio start
// first, the homeowner's credentials are printed, then the application runs,
// interactively on the real clock or from a script on the test clock. The
// return value is the session's or the script's; 2 when the home cannot start.
#include <istream>
#include <ostream>

namespace razad {

// Says on the log, before anything else runs, which resources of the
// application and of the demo home are missing (and whether the resources
// folder is there at all), with the folder looked in and how to name another.
// The launcher calls it while the log still goes to standard error, so these
// are a run's first lines. False when something is missing.
bool checkResources();

int runDemo();
int runDemoScript(std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace razad
