#pragma once
// The launcher's person at the web sign-in sheet: `signin allow` loads the
// open sheet's page (from the simulated cloud, as a browser would), completes
// the sheet with the callback address the page gives and hands that address
// to the application as the universal link the phone would deliver;
// `signin cancel` closes the sheet as a person's cancel does. Main thread.
#include <functional>
#include <string>

namespace razad {

struct CommandResult;

// Whether a web sign-in sheet is open, waiting for `signin allow|cancel`.
bool webSignInOpen();

// Runs `settle` until `done` holds, pausing a moment between rounds for the
// cloud's answers to come in on their threads, for about 10 s at most;
// whether it holds.
bool settleUntil(const std::function<bool()>& done, const std::function<void()>& settle);

// `settle` runs the queues once; it is called until the page's reply has come.
CommandResult finishWebSignIn(const std::string& choice, const std::function<void()>& settle);

}  // namespace razad
