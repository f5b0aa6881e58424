#pragma once
// The sign-out as one whole: it ends done, or it says it did not, and one cut
// short is finished before anything reads what it left. The application's
// sign-out and the accepted password reset both take this road. Main thread.
//
// Its first write, one settings write of both stores, stores the mark
// (keychain_item::kSignOutUnderway, naming the user) and removes everything
// that lets anyone act as the user or read their place: the credentials, the
// cloud's tokens, the place's identifiers, the mesh pass-phrase values and
// the session's defaults, the user id among them. A refused first write
// changes nothing: the person stays signed in and is told, and the
// connections to the devices were not stopped (they stop only once that
// write is stored). What the mark stands for then goes in turn: the mesh
// store's places (saved under a new key), every row of the cache with the
// copies set aside, and, in the last write, the user's cache key with the
// mark. A process killed anywhere after the first write starts again with
// the mark, and the start finishes the sign-out before it shows anything;
// so does a sign-in as it begins, for a sign-out that could not finish in
// the run that began it.
//
// A mark that cannot be finished (a store that still refuses) holds every
// next comer out until it can: the start goes no further than the login
// screen, a sign-in is not begun, and a new sign-out is not begun either (its
// first write would name another user over the one whose key is still to
// go). So a mark never stands beside a session, and the mark names the one
// user whose key the finish removes.
//
//   signed in -> marked, nothing of the session stored    signOut: the first write
//   first write refused -> as before                       signOut: SignOutEnd::notBegun
//   marked -> places, rows, key and mark gone              signOut (the rows on the cache queue),
//                                                          finishUnfinishedSignOut (waits)
//   marked, a later step fails -> still marked             SignOutEnd::unfinished; the next
//                                                          sign-out, sign-in or start tries again
//   marked, signOut again -> that one finished first,      finishUnfinishedSignOut, then the
//     then a first write of its own                        first write
//   marked, cannot be finished -> still marked, nothing    signOut: SignOutEnd::held;
//     new begun                                            finishUnfinishedSignOut: false
//   marked, the cache closed -> rows go at its next open   the last write (deleteEveryRowAtNextOpen)
#include <functional>

namespace local_data {

enum class SignOutEnd {
  done,        // nothing of the user is left: the login screen may show
  notBegun,    // nothing was stored (the first write refused): whoever was
               // signed in stays so
  held,        // nothing was stored: an older mark stands that cannot be
               // finished (kSignOutHeldMessage)
  unfinished,  // signed out, but the mark stands: what it names is not all gone
};

// Each names the cause (the phone could not store or remove data) and what
// to do, never a "your details" that are another person's.
//
// What the screen in front says when a sign-out stored nothing: the person
// stays signed in.
inline constexpr const char* kSignOutFailedMessage =
    "This phone could not store or remove data, so you are still logged in. Make sure it has free storage, then "
    "try again.";
// What every road says while a mark stands that cannot be finished (the
// start, a login, a registration, a password reset): the details left are
// those of whoever signed out last.
inline constexpr const char* kSignOutHeldMessage =
    "This phone could not store or remove data: the details of the last person who logged out are still on it, "
    "and no one can log in or register until they are removed. Make sure it has free storage, then try again.";
// What follows a sign-out that stored its first write but could not remove
// all that its mark names.
inline constexpr const char* kSignOutUnfinishedMessage =
    "You are logged out, but this phone could not remove some of your details yet: they will be removed when the "
    "app starts again or at the next login.";

// Signs the signed-in user out as above, an older mark finished first, and
// calls `ended` on the main queue; at once with notBegun or held.
void signOut(std::function<void(SignOutEnd)> ended);

// Whether a sign-out's mark stands.
bool signOutUnderway();

// For a start, before anything reads the stores, and for a sign-in as it
// begins: finishes a marked sign-out before it returns (waiting for the cache
// queue). True when no mark stands afterwards.
bool finishUnfinishedSignOut();

}  // namespace local_data
