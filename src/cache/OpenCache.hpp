#pragma once
// "The cache is open": its connection and the signed-in user's cipher, taken
// together so that a task queued with them keeps both alive. The cache's own
// code only; the rest of the application asks CacheManager::isOpen() (which
// may, as current() does, make and store a user's key). Any thread.
#include <memory>
#include <optional>

class CacheConnection;
class Cryptogrpahy;

struct OpenCache {
  std::shared_ptr<CacheConnection> connection;
  std::shared_ptr<Cryptogrpahy> crypto;

  // Nothing while there is no connection or no signed-in user's cipher.
  static std::optional<OpenCache> current();
};
