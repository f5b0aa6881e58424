#pragma once
// Writes several settings files (user defaults and the keychain) as one: a
// process killed anywhere in the write leaves the stores reading either every
// file as it was or every file as it is meant to become, never one new and
// one old (on disk the files may be mixed for a while; a journal beside them
// then says what they become, and a store reads through it).
//
// The scheme: the new contents of every file go first into one journal file
// ("StoreWriteBatch.journal" beside them), itself written atomically (a
// temporary file synced and renamed into place); then each file is replaced
// atomically; then the journal is removed, once every file is in place. A
// journal found later appeared whole (the rename made it appear at once) and
// names the files as they are meant to be: the next write carries it along
// and removes it once every file is in place, and a store that reads its file
// (readStoreFile) first tries to put every file in place and remove it.
//
// While a journal stands it keeps every file of the write that left it, each
// with its newest contents: a later write takes its own files' entries out
// and puts their new contents in their place. So the journal, not the file,
// is what a store takes as its file while one stands: readStoreFile answers
// the journal's entry when the journal could not be finished.
//
// No stored file changes form; the journal is private to the owner (0600: it
// holds keychain items) and nothing else reads it. A journal whose text is
// not a journal of whole files (every entry a plain file name of the folder,
// a mode and contents) is named on the log and removed (nothing in it can be
// trusted, and it may hold keychain items); one that cannot be read at all is
// taken for none, and the next write replaces it with its own.
//
// Threads: any thread; calls are serialised on one lock.
#include <string>
#include <vector>

namespace platform {

// One settings file to write: its name inside the folder, its whole new
// contents and its mode.
struct StoreFile {
  std::string name;
  std::string contents;
  unsigned mode = 0600;
};

inline constexpr const char* kStoreJournalName = "StoreWriteBatch.journal";

// How far a write went.
enum class StoreWrite {
  // Nothing was written: every file, and any journal, stands as before (but
  // a journal found not to be a journal of whole files, which is removed).
  failed,
  // The journal holds the new contents but a file asked for is not in place
  // yet: they survive a kill, the next write or the next read of a store (a
  // start's) tries again to put them in place, and readStoreFile answers them
  // meanwhile.
  journaled,
  // Every file asked for is in place (a file carried from a journal that
  // stood may not be: the journal then stays).
  inPlace,
};

// Whether the new contents survive a kill (in place or in the journal): the
// store then takes them as its file.
inline bool stored(StoreWrite write) { return write != StoreWrite::failed; }

// Writes `files` into `folder` as one (one file without a journal standing: a
// plain atomic replace; none: nothing). A journal standing is carried along:
// its other files go into the new journal beside these, so that finishing
// it never brings back an older file over a newer. The files' contents (they
// hold keychain items) are cleared before it returns, as is every copy it
// made of them.
StoreWrite writeStoreFilesTogether(const std::string& folder, std::vector<StoreFile> files);
// One file, as writeStoreFilesTogether.
StoreWrite writeStoreFile(const std::string& folder, StoreFile file);

// Reads the file `name` of `folder` as a store takes it: a journal standing
// is finished first (every file put in place, then the journal removed), and
// when it still stands (a file it could not put in place) its entry for
// `name`, when it has one, is the answer. False when there is neither that
// entry nor the file.
// `text` holds keychain items: the caller clears it.
bool readStoreFile(const std::string& folder, const std::string& name, std::string& text);

}  // namespace platform
