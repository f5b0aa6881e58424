#pragma once
// The local cache's one entry for the rest of the application: the shared
// manager owns the database connection, the serial queue on which all cache
// work runs, and the value cipher of the signed-in user.
//
// The database is the file "KastrelSS.sqlite3" in the home folder's NWCache/,
// opened once when the manager is made; when it cannot be opened the
// connection stays absent for the life of the process and cache work is
// skipped. "The cache is open" means a connection and a cipher.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "cache/CacheConnection.hpp"
#include "cache/Cryptogrpahy.hpp"
#include "platform/Dispatch.hpp"

class CacheManager {
 public:
  static constexpr const char* kFileName = "KastrelSS.sqlite3";
  static constexpr const char* kQueueLabel = "com.kastrel.cacheManager";
  // The keychain item holding the IV text, shared by every user of the phone.
  static constexpr const char* kIvKeychainItem = "cryptography-iv";

  static CacheManager& shared();

  // Absent when the database could not be opened.
  const std::shared_ptr<CacheConnection>& connection() const { return connection_; }
  platform::DispatchQueue& cacheDispatchQueue() const { return *queue_; }

  // The cipher of the signed-in user (user default "userUid"); nothing while
  // no user id is stored, or when the id or the IV cannot make an AES key.
  // The IV text is made once (32 upper-case hexadecimal digits of a random
  // UUID) and kept in the keychain.
  std::shared_ptr<Cryptogrpahy> getCrypto();

  // Writes the place's gateway flag (NWCacheStore::updatePlaceGateway) and
  // then calls the completion. Runs on the calling thread; callers queue it on
  // cacheDispatchQueue().
  static void updatePlaceGateway(const std::shared_ptr<CacheConnection>& connection, int64_t gwEnabled,
                                 const std::string& placeUuid, const std::shared_ptr<Cryptogrpahy>& crypto,
                                 const std::function<void()>& completion);

  CacheManager();

 private:
  std::shared_ptr<CacheConnection> connection_;
  std::shared_ptr<platform::DispatchQueue> queue_;
  std::mutex cryptoMutex_;
  std::shared_ptr<Cryptogrpahy> crypto_;
};
