#pragma once
// A span of work whose changes to the settings stores (user defaults and the
// keychain) reach their files together, once: while any batch is open,
// anywhere in the process, a change is kept in memory and its store marked
// changed; when the last open batch closes, the changed stores
// rewrite their files as one (StoreJournal: the new files or the old ones,
// even when the process is killed between the two). A handler that sets many
// values in one go (a sign-in reply) opens one for its duration, or until the
// work its changes describe is durable elsewhere (the sign-in's place in the
// cache), as sign-out writes its many removals with one write per store.
//
// A crash before the close loses the batch's changes and nothing else: each
// file stays as its last complete write left it. A crash inside the close
// leaves the journal, which the next start finishes before either store is
// read. So does a close that could not put one of its files in place: both
// stores then take the journal's contents as their files, and every later
// write builds on them. A close that could write neither its files nor the
// journal is a failed write of every change kept back: each store's memory
// goes back to what its file holds (so no reader, in this process or after a
// kill, sees a value that is not stored), the log says so once, and close()
// answers false, as a refused Keychain::set does.
//
// Threads: any thread. Batches may nest and overlap across threads.
namespace platform {

class StoreWriteBatch {
 public:
  StoreWriteBatch();
  // Closes the batch when close() has not.
  ~StoreWriteBatch();
  StoreWriteBatch(const StoreWriteBatch&) = delete;
  StoreWriteBatch& operator=(const StoreWriteBatch&) = delete;

  // Closes the batch; the last batch to close writes every changed store.
  // False when that write failed (nothing stored, memory back to the files);
  // true when the changes are stored or there were none, and from a close
  // while another batch is open, whose own close then writes them. A second
  // call gives the first one's answer.
  bool close();

  // Whether a batch is open (the stores then defer their writes).
  static bool isOpen();

 private:
  bool closed_ = false;
  bool answer_ = true;
};

}  // namespace platform
