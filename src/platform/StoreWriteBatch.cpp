#include "platform/StoreWriteBatch.hpp"

#include <atomic>
#include <vector>

#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Log.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/UserDefaults.hpp"

namespace platform {
namespace {

std::atomic<int> openStoreWriteBatches{0};

}  // namespace

StoreWriteBatch::StoreWriteBatch() { openStoreWriteBatches.fetch_add(1); }

StoreWriteBatch::~StoreWriteBatch() { close(); }

bool StoreWriteBatch::close() {
  if (closed_) return answer_;
  closed_ = true;
  if (openStoreWriteBatches.fetch_sub(1) != 1) return answer_;
  // A store checks isOpen() under its own lock when it changes and
  // writePending() holds that lock, so a change made while this batch was
  // closing is either written here or written by the store itself. Both
  // locks are held (defaults first, always) while the changed files are
  // written as one. When that write fails, each store drops what it kept
  // back, under the same locks.
  // The files' texts are moved into the write, not copied: the keychain's
  // holds every item.
  const StoreWrite written = UserDefaults::standard().writePending([](StoreFile* defaults) {
    return Keychain::shared().writePending([defaults](StoreFile* keychain) {
      std::vector<StoreFile> files;
      if (defaults) files.push_back(std::move(*defaults));
      if (keychain) files.push_back(std::move(*keychain));
      return writeStoreFilesTogether(FileManager::libraryDir(), std::move(files));
    });
  });
  answer_ = stored(written);
  if (!answer_)
    Log::write("StoreWriteBatch",
               "the settings changes could not be written; the defaults and the keychain keep what their files hold");
  return answer_;
}

bool StoreWriteBatch::isOpen() { return openStoreWriteBatches.load() > 0; }

}  // namespace platform
