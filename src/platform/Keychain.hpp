#pragma once
// Secure items by key: text and data, persisted in <home>/Library/keychain.json
// with mode 0600, written atomically after each change, or once at the close
// of a StoreWriteBatch open at the time of the change. Values are never
// logged or printed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"

namespace platform {

struct StoreFile;
enum class StoreWrite;

class Keychain {
 public:
  static Keychain& shared();

  std::optional<std::string> string(const std::string& key) const;
  std::optional<Bytes> data(const std::string& key) const;
  // Each returns false when the item could not be persisted: the file holds
  // it, or the settings journal does when the file could not be put in place
  // (StoreJournal: the next write or start puts it there). Inside an open
  // StoreWriteBatch the change is kept in memory and true returned; the
  // batch's close writes it, or answers false and takes it out of memory
  // again when it cannot. A caller that must know the item is on disk before
  // it goes on calls flush().
  bool set(const std::string& key, const std::string& value);
  bool setData(const std::string& key, const Bytes& value);
  // Stores the item and writes it to the file at once, even inside an open
  // StoreWriteBatch, without the batch's other changes (those still wait for
  // its close): for an item that must be on disk before anything is made
  // with it (a cache key). False, and nothing stored, when it cannot be.
  bool setDurably(const std::string& key, const std::string& value);
  bool setDataDurably(const std::string& key, const Bytes& value);
  // Removes every one of `keys` from memory and the file at once, in one
  // write, likewise even inside an open batch: for items whose going must be
  // on disk before what follows is written (the key of a sign-in that never
  // finished). False, and nothing removed, when it cannot be.
  bool removeItemsDurably(const std::vector<std::string>& keys);
  bool remove(const std::string& key);
  // Removes every one of `keys` with one durable write.
  bool removeItems(const std::vector<std::string>& keys);
  bool removeAll();
  bool contains(const std::string& key) const;
  // Writes the changes kept back by an open StoreWriteBatch now. True when
  // there were none or the file was written; false (the changes stay pending
  // and are retried by the next write) when it could not be.
  bool flush();
  // For the close of a StoreWriteBatch: under the keychain's lock, hands
  // `write` the file that the kept-back changes make (null when there are
  // none), whose text it may take (what it leaves is cleared after); they
  // count as written when it answers that they are stored (in place or in
  // the settings journal), and are dropped when it answers that the write
  // failed (memory goes back to the file). Returns its answer.
  StoreWrite writePending(const std::function<StoreWrite(StoreFile*)>& write);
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
