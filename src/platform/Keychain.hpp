#pragma once
// Secure items by key: text and data, persisted in <home>/Library/keychain.json
// with mode 0600, written atomically. Values are never logged or printed.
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
  // Each returns false when the item could not be persisted.
  bool set(const std::string& key, const std::string& value);
  bool setData(const std::string& key, const Bytes& value);
  bool remove(const std::string& key);
  // Removes every one of `keys` with one durable write.
  bool removeItems(const std::vector<std::string>& keys);
  bool removeAll();
  bool contains(const std::string& key) const;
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
