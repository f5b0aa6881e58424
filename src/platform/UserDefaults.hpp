#pragma once
// Typed settings by key, persisted as one JSON file
// (<home>/Library/Preferences.json) written atomically after each change, or
// once at the close of a StoreWriteBatch open at the time of the change.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Value.hpp"

namespace platform {

struct StoreFile;
enum class StoreWrite;

class UserDefaults {
 public:
  static UserDefaults& standard();

  // Readers follow NSUserDefaults: a missing key gives "", 0, false or nullopt.
  std::optional<Value> object(const std::string& key) const;
  std::string string(const std::string& key) const;
  std::optional<std::string> stringIfPresent(const std::string& key) const;
  long long integer(const std::string& key) const;
  double real(const std::string& key) const;
  bool boolean(const std::string& key) const;
  bool contains(const std::string& key) const;

  void set(const std::string& key, Value value);
  void remove(const std::string& key);
  // Several changes with one write of the file: a value sets its key (null
  // or nothing removes it). Nothing is written when nothing changes.
  void apply(const std::vector<std::pair<std::string, std::optional<Value>>>& changes);
  // Writes the changes kept back by an open StoreWriteBatch now; nothing when
  // there are none.
  void flush();
  // For the close of a StoreWriteBatch: under the store's lock, hands `write`
  // the file that the kept-back changes make (null when there are none),
  // whose text it may take (what it leaves is cleared after); they count as
  // written when it answers that they are stored (in place or in the
  // settings journal), and are dropped when it answers that the write failed
  // (memory goes back to the file). Returns its answer.
  StoreWrite writePending(const std::function<StoreWrite(StoreFile*)>& write);
  // Drops everything (tests and sign-out).
  void clear();
  // Re-reads the file (after the home folder changes).
  void reload();

  UserDefaults();
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace platform
