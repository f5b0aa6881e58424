#include "platform/StoreWriteBatch.hpp"

#include <atomic>
#include <vector>

#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/UserDefaults.hpp"

namespace platform {
namespace {

std::atomic<int> openStoreWriteBatches{0};

}  // namespace

StoreWriteBatch::StoreWriteBatch() { openStoreWriteBatches.fetch_add(1); }

StoreWriteBatch::~StoreWriteBatch() {
  if (openStoreWriteBatches.fetch_sub(1) != 1) return;
  // A store checks isOpen() under its own lock when it changes and
  // writePending() holds that lock, so a change made while this batch was
  // closing is either written here or written by the store itself. Both
  // locks are held (defaults first, always) while the changed files are
  // written as one.
  UserDefaults::standard().writePending([](const StoreFile* defaults) {
    return Keychain::shared().writePending([defaults](const StoreFile* keychain) {
      std::vector<StoreFile> files;
      if (defaults) files.push_back(*defaults);
      if (keychain) files.push_back(*keychain);
      return writeStoreFilesTogether(FileManager::libraryDir(), std::move(files));
    });
  });
}

bool StoreWriteBatch::isOpen() { return openStoreWriteBatches.load() > 0; }

}  // namespace platform
