#pragma once
// The crawler: a bounded walk through the running application on the demo
// home, on the test clock. After a road's sign-in it opens every tab and, on
// each screen it reaches, taps every control once (rows, buttons, switches,
// sliders, pages, alert actions), follows each new screen it opens, and
// comes back by the screen's own way back (the back button, Close, Cancel).
// Where a screen cannot be left, it puts the application back at the tab's
// root and replays the taps that led to where it was.
//
// Controls are told apart by screen class, the screen it was opened from,
// and label (with the row that holds it), so a second room screen does not
// repeat what the first one tapped, while a screen opened from elsewhere
// (with other inputs) is walked again. The walk never confirms an alert
// that deletes, removes or resets (the rest of the walk needs the demo home
// whole); the report lists those answers as held back. The walk is bounded
// in taps, depth and virtual time; the report says when a bound stopped it.
//
// Findings, each what a person would be stuck with:
//   placeholder   a scene that is not in this build, reached from a built one
//   overlay       the progress overlay still up after its time-out
//   silent save   a save that neither succeeded nor said why (nothing changed)
//   dead end      a pushed or presented screen with no way back or close, or
//                 a back or close button that does nothing
//   refused       a screen that the platform refused to show (console)
//   crash         an exception out of a tap
//   stuck         the road could not start or get back to its home screen
// Main thread only.
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace platform::ui {
class ApplicationDelegate;
}

namespace razad {

struct CrawlRoad {
  std::string name;
  // Launcher commands from the first screen to the home tabs; replayed when
  // the walk signs out.
  std::vector<std::string> signIn;
  // Launcher commands after the first sign-in, before the walk.
  std::vector<std::string> prelude;
};

// The demo home's roads: the homeowner, the second homeowner, and the second
// homeowner after the installer configured the place.
const std::vector<CrawlRoad>& demoRoads();

struct CrawlOptions {
  int maxTaps = 800;                  // taps of one road, replays included
  double maxVirtualSeconds = 3600;    // virtual time of one road
  int maxDepth = 7;                   // screens deep below a tab's root
  double settleSeconds = 1.0;         // virtual time let pass after each tap
  double overlayTimeoutSeconds = 30;  // the longest a busy overlay may stay up
  int maxRowsPerScreen = 12;          // rows of one screen (by where it was opened) that are tapped
  int maxRowsInPlace = 3;             // of those, rows that leave the screen in place
  int maxSignIns = 4;                 // sign-ins after the walk signed out
  std::ostream* trace = nullptr;      // each tap as it happens: "screen [control] -> screen"
};

struct CrawlFinding {
  std::string kind;    // one of the kinds listed above
  std::string screen;  // with the screen and control that opened it: "RenameViewController (from ZoneViewController
                       // [Rename Room])"
  std::string control;
  std::string detail;
  // "kind: screen -> control: detail"
  std::string text() const;
};

struct CrawlEdge {
  std::string from, control, to;
  bool operator<(const CrawlEdge& o) const;
};

struct CrawlReport {
  std::string road;
  std::set<std::string> screens;
  std::set<CrawlEdge> edges;
  std::set<std::string> heldBack;  // "alert \"Delete\" [Yes]": answers the walk did not give
  std::vector<CrawlFinding> findings;
  int taps = 0;
  double virtualSeconds = 0;
  bool bounded = false;  // a bound ended the walk before every control was tapped

  // One line a screen, then "  [control] -> screen" for each way out of it.
  std::string map() const;
};

// Walks one road on the test clock, launching `application` (the
// application's own delegate when null) on a world that is already started;
// the application is terminated at the end.
CrawlReport crawlApplication(const CrawlRoad& road, const CrawlOptions& options = {},
                             std::shared_ptr<platform::ui::ApplicationDelegate> application = nullptr);

// Starts a demo home and walks the road on it (the caller gives a fresh home
// folder and singletons).
CrawlReport crawlDemoHome(const CrawlRoad& road, const CrawlOptions& options = {});

class DiagnosticsFile;

// `razad crawl`: every road, each on a fresh home folder, with a line as it
// starts, then its map and findings (and with `trace`, each tap as it
// happens); returns 1 when any
// road has a finding. The log lines go to `log` when given: it stays the
// sink through the resets between roads.
int runCrawl(std::ostream& out, bool trace = false, DiagnosticsFile* log = nullptr);

}  // namespace razad
