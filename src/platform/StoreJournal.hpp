#pragma once
// Writes several settings files (user defaults and the keychain) as one: a
// process killed anywhere in the write leaves either every file as it was or
// every file as it is meant to become, never one new and one old.
//
// The scheme: the new contents of every file go first into one journal file
// ("StoreWriteBatch.journal" beside them), itself written atomically (a
// temporary file synced and renamed into place); then each file is replaced
// atomically; then the journal is removed, once every file is in place. A journal found at the next start
// is whole (the rename made it appear at once) and names the files as they
// are meant to be: finishStoreJournal() writes them all again and removes
// it. No stored file changes form; the journal is private to the owner (it
// holds keychain items) and nothing else reads it.
//
// Threads: any thread; calls are serialised on one lock. The stores call
// finishStoreJournal() before they read their file.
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

// Writes `files` into `folder` as one (one file: a plain atomic replace; none:
// nothing). True when every one of them is in place. When one is not, the
// journal stays, holding the newest contents of every file not yet in place:
// each later write carries what it still holds for other files along with
// its own (and takes its own file out of it), so that finishing it, at the
// next write or the next start, never brings back an older file over a newer.
// The files' contents (they hold keychain items) are cleared before it
// returns, as is every copy it made of them.
bool writeStoreFilesTogether(const std::string& folder, std::vector<StoreFile> files);
// One file, as writeStoreFilesTogether: a leftover journal is carried along.
bool writeStoreFile(const std::string& folder, StoreFile file);

// Finishes the write a killed process left in `folder`, if any.
void finishStoreJournal(const std::string& folder);

}  // namespace platform
