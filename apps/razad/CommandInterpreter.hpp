#pragma once
// The launcher's commands, as a person at the phone would give them; the
// list with a line on each is kCommands (what `help` prints).
// REF is a handle shown on the screen (b1, f2, r3, ...) or the text of the
// element; it may be quoted ("Sign out"). Blank lines and lines starting with
// # do nothing.
//
// On the test clock (scripts) a command runs every queue until idle before it
// returns, and `wait` moves virtual time. On the real clock `wait` only
// reports how long to wait; the session does the waiting, and answers once
// it is over. There `link` and `signin allow`, whose answers come from the
// cloud's, wait for them (about 10 s at most) before they return. A wait
// takes an hour at most on either clock.
#include <string>

#include "platform/ui/Renderer.hpp"

namespace razad {

struct CommandHelp {
  const char* usage;  // the command with its arguments
  const char* what;   // what it does, in a line
};

inline constexpr CommandHelp kCommands[] = {
    {"tap REF", "tap a button, row, tab, field or anything with a handle"},
    {"type REF TEXT", "type TEXT into a text field, one character at a time"},
    {"erase REF [N]", "press the delete key N times (all the text when no N, or N is past its length)"},
    {"slide REF VALUE", "drag a slider to VALUE"},
    {"toggle REF", "flip a switch"},
    {"select REF", "select a table row or collection item (or a segment)"},
    {"back", "the navigation bar's back button"},
    {"edge", "swipe in from the left edge: back, also where a screen shows no back button"},
    {"tab REF", "a tab of the tab bar, by number (from 1) or title"},
    {"swipe REF left|right", "turn a pager's page (left shows the next one)"},
    {"open SCENE", "show the storyboard scene SCENE (pushed, or as the window's root)"},
    {"link URL", "hand the application the universal link URL"},
    {"signin allow|cancel", "finish the open web sign-in as a person would"},
    {"wifi NAME [BSSID]", "join the phone to the Wi-Fi network NAME (and allow it the location)"},
    {"wait SECONDS", "let time pass (an hour at most)"},
    {"peer NAME quiet|back", "a simulated device stops answering, or answers again"},
    {"screen", "print the screen"},
    {"expect TEXT", "fail unless TEXT is on the screen"},
    {"help", "list these commands"},
    {"quit", "end the session (also: exit)"},
};

// Every command with its line, then what REF stands for.
std::string helpText();

// What a command did. A session and a script answer every command the same
// way: what went wrong, or its text (`help`), or the screen when it changed,
// and `answer` where the screen does not show what the command did.
struct CommandResult {
  bool ok = true;
  bool quit = false;
  bool printScreen = false;  // the command asked for the screen
  std::string message;       // what went wrong, or what to say (`help`)
  // What the command did, in a line ("gateway: back, answering again"),
  // said when the screen did not change; with `answerAlways` before the
  // screen too, as what it tells is not on it (a peer, the phone's Wi-Fi, a
  // web sign-in that waits).
  std::string answer;
  bool answerAlways = false;
  double waitSeconds = 0;  // real clock: how long the session should wait
};

class CommandInterpreter {
 public:
  enum class Clock { Test, Real };

  explicit CommandInterpreter(Clock clock) : clock_(clock) {}

  CommandResult execute(const std::string& line);
  // The screen as a person sees it now (after the queues have run).
  std::string screen();
  // Runs the queues: on the test clock every queue until idle, on the real
  // clock the main queue.
  void settle();
  // Moves the test clock on by `seconds` (any length: the `wait` command
  // keeps to an hour), firing what falls due at its time.
  void advanceTestClock(double seconds);

 private:
  CommandResult act(const std::string& command, const std::string& rest);

  Clock clock_;
};

}  // namespace razad
