#pragma once
// The application on the demo home (sim/home): the cloud and the radio start
// first, the homeowner's credentials are printed, then the application runs,
// interactively on the real clock or from a script on the test clock. The
// return value is the session's or the script's; 2 when the home cannot start.
#include <istream>
#include <ostream>

namespace razad {

int runDemo();
int runDemoScript(std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace razad
