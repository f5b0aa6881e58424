#pragma once
// Secure items by key: text and data, persisted in <home>/Library/keychain.json
// with mode 0600, written atomically after each change, or once at the close
// of a StoreWriteBatch open at the time of the change. Values are never
// logged or printed.
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"

namespace platform {

class Keychain {
 public:
  static Keychain& shared();

  std::optional<std::string> string(const std::string& key) const;
  std::optional<Bytes> data(const std::string& key) const;
  // Each returns false when the item could not be persisted. Inside an open
  // StoreWriteBatch the change is kept in memory and true returned; a caller
  // that must know the item is on disk before it goes on calls flush().
  bool set(const std::string& key, const std::string& value);
  bool setData(const std::string& key, const Bytes& value);
  bool remove(const std::string& key);
  // Removes every one of `keys` with one durable write.
  bool removeItems(const std::vector<std::string>& keys);
  bool removeAll();
  bool contains(const std::string& key) const;
  // Writes the changes kept back by an open StoreWriteBatch now. True when
  // there were none or the file was written; false (the changes stay pending
  // and are retried by the next write) when it could not be.
  bool flush();
  void reload();

  Keychain();
  ~Keychain();
  Keychain(const Keychain&) = delete;
  Keychain& operator=(const Keychain&) = delete;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace platform
