#include "platform/StoreWriteBatch.hpp"

#include <atomic>

#include "platform/Keychain.hpp"
#include "platform/UserDefaults.hpp"

namespace platform {
namespace {

std::atomic<int> openStoreWriteBatches{0};

}  // namespace

StoreWriteBatch::StoreWriteBatch() { openStoreWriteBatches.fetch_add(1); }

StoreWriteBatch::~StoreWriteBatch() {
  if (openStoreWriteBatches.fetch_sub(1) != 1) return;
  // A store checks isOpen() under its own lock when it changes and flush()
  // takes that lock, so a change made while this batch was closing is either
  // written here or written by the store itself.
  UserDefaults::standard().flush();
  Keychain::shared().flush();
}

bool StoreWriteBatch::isOpen() { return openStoreWriteBatches.load() > 0; }

}  // namespace platform
