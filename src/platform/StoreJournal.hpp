#pragma once
// Writes several settings files (user defaults and the keychain) as one: a
// process killed anywhere in the write leaves either every file as it was or
// every file as it is meant to become, never one new and one old.
//
// The scheme: the new contents of every file go first into one journal file
// ("StoreWriteBatch.journal" beside them), itself written atomically (a
// temporary file synced and renamed into place); then each file is replaced
// atomically; then the journal is removed, once every file is in place. A
// journal found later is whole (the rename made it appear at once) and names
// the files as they are meant to be: the next write carries it along, and a
// store that reads its file (readStoreFile) finishes it first.
//
// While a journal stands it keeps every file of the write that left it, each
// with its newest contents: a later write takes its own files' entries out
// and puts their new contents in their place. So the journal, not the file,
// is what a store takes as its file while one stands: readStoreFile answers
// the journal's entry when the file could not be put in place.
//
// No stored file changes form; the journal is private to the owner (it holds
// keychain items) and nothing else reads it. A journal that cannot be read
// whole is named on the log and removed (nothing in it can be trusted, and
// it may hold keychain items).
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
  // Nothing was written: every file, and any journal, stands as before.
  failed,
  // The journal holds the new contents but a file is not in place yet: they
  // survive a kill, the next write or start puts them in place, and
  // readStoreFile answers them meanwhile.
  journaled,
  // Every file asked for is in place.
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
// is finished first, and when it still stands (a file it could not put in
// place) its entry for `name` is the answer. False when there is neither.
// `text` holds keychain items: the caller clears it.
bool readStoreFile(const std::string& folder, const std::string& name, std::string& text);

}  // namespace platform
