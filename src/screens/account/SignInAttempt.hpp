#pragma once
// One sign-in, from the moment its request is sent until it ends: on the next
// screen, back where it started (a toast, a failed status update), or refused
// (the login screen with the saved-data alert). Only one is under way at a
// time: while one lives, another is not begun, so a second tap on the button
// that sent it sends nothing.
//
// As it begins, before it takes the stored state, nothing of an earlier
// attempt stays in its way: a sign-out that could not finish is finished
// (local_data::finishUnfinishedSignOut; while it cannot be, no attempt
// begins: heldBySignOut), the cloud's tokens go (its request is granted
// afresh with the credentials stored now, whatever an earlier attempt, of
// this person or another, was granted), and what a sign-in that never
// finished left in the cache goes with that user's id
// (CacheManager::deleteWhatAnUnfinishedSignInLeft).
//
// It holds what the sign-in may change as it stood then (StoredBeforeSignIn,
// for a refusal to put back), the request's overlay (a ProgressView::Hold:
// another screen's overlay that comes and goes meanwhile does not take it
// down) and the settings batch in which the reply's settings wait: they reach
// their files together when the next screen is about to open
// (storeSettings), never before the place is in the cache. So a process
// killed before that write starts again from the state as the sign-in began,
// with nothing of it in the cache: the start deletes the rows and the key
// that the sign-in marked as its own (the mark made by
// CacheManager::keepPlaceOfSignIn, what it names deleted by
// CacheManager::deleteWhatAnUnfinishedSignInLeft). The write that stores the
// next screen ends the mark. On the status-3 road the
// settings are stored before the status goes to the cloud and the home's
// write comes after its answer: a kill in between starts on the login screen
// with the sign-in's settings stored, and the mark, its rows and key, and its
// user id go at that start.
//
// An attempt that ends without opening its next screen drops the tokens its
// request was granted, so no later request (a registration's sign-in after
// its code, say) is sent with them. That drop is what keeps them from the
// next person's requests; the one as an attempt begins is a second layer
// behind it. Likewise the cache's clearing of another user's unfinished
// sign-in before a place is kept (CacheManager::keepPlace,
// keepPlaceOfSignIn) stands behind the one as an attempt begins, for when
// that one could not delete what it found.
//
// Whoever carries the sign-in on (the reply handling and the work it waits
// for) holds it; it ends when the last holder lets it go. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "screens/account/StoredBeforeSignIn.hpp"
#include "utilities/ProgressView.hpp"

namespace platform {
class StoreWriteBatch;
}

class SignInAttempt {
 public:
  // A new attempt, begun as above; nothing while another one is under way
  // or while a sign-out's mark stands that cannot be finished.
  static std::shared_ptr<SignInAttempt> begin();
  // Whether a sign-out's mark stands that cannot be finished now (tried
  // here first, waiting for the cache queue): no sign-in may begin, and the
  // screen in front says so (LoginViewController::presentSignInHeld).
  static bool heldBySignOut();
  // For a reply handed over while another sign-in is under way: it puts back
  // what it changes, and leaves the tokens and the overlay to that one.
  static std::shared_ptr<SignInAttempt> alongside();
  static bool isUnderway();

  StoredBeforeSignIn& before() { return *before_; }

  // The request's overlay with `status` (held from the first call on).
  void showProgress(const std::string& status);
  // The overlay goes (another hold's shows). An attempt that never showed
  // one hides the overlay as any screen does.
  void hideProgress();
  // The next screen opens: the grant is that screen's to use.
  void opened() { opened_ = true; }

  // Opens the batch that keeps the sign-in's settings back, unless one is
  // open already.
  void holdSettings();
  // Closes it: false when its settings could be written neither to their
  // files nor to the journal (memory then holds what the files hold). True
  // when none was open.
  bool storeSettings();

  explicit SignInAttempt(bool ownsTheSignIn);
  ~SignInAttempt();
  SignInAttempt(const SignInAttempt&) = delete;
  SignInAttempt& operator=(const SignInAttempt&) = delete;

 private:
  bool ownsTheSignIn_;
  bool opened_ = false;
  bool overlayHeld_ = false;  // once held, released only through overlay_
  std::unique_ptr<StoredBeforeSignIn> before_;
  std::optional<ProgressView::Hold> overlay_;
  std::unique_ptr<platform::StoreWriteBatch> settings_;
};
