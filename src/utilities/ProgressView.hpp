#pragma once
// The activity overlay shown during network work. Every operation returns at
// once and does its work on the main queue, so it may be called from any
// thread; calls made in one order are carried out in that order.
//   show            fade durations 0, default mask "custom" (the screen is
//                   dimmed and touches beneath are blocked), spinner, no text
//   showWithStatus  the same with the text below the spinner
//   showError       fade durations 0, the error state with the text; the mask
//                   is left as it was
//   hide            dismisses the overlay, unless a flow holds it (below)
//
// There is one overlay for the whole application. A flow that keeps it up
// over several steps, while other screens may show and hide it meanwhile (a
// sign-in, from its request until its next screen opens, while a link comes
// in), holds it with a Hold: while any hold lives, hide() from anyone else
// shows the last holder's overlay again instead of taking it down, and the
// overlay goes when the last hold is released.
//
// Holds (on the main queue, in the order of the calls):
//   none -> held with a status            Hold()            overlay shown with it
//   held -> held, another status          Hold::setStatus   shown with it
//   held -> held, someone else's hide()   hide()            the last hold's overlay shown again
//   held -> none                          Hold::release     overlay dismissed (another hold's shown)
#include <cstdint>
#include <optional>
#include <string>

class ProgressView {
 public:
  static void show();
  static void showWithStatus(std::optional<std::string> status);
  static void showError(std::optional<std::string> status);
  static void hide();

  class Hold {
   public:
    // Shows the overlay with `status` and holds it.
    explicit Hold(std::optional<std::string> status);
    // Releases the hold when release() has not.
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    void setStatus(std::optional<std::string> status);
    // Hides the overlay unless another hold lives (its overlay then shows).
    // A second call does nothing.
    void release();

   private:
    uint64_t id_;
    bool released_ = false;
  };
};
