#include "platform/Keychain.hpp"

// The file is {"<key>": {"text": "..."}} or {"<key>": {"data": "<hex>"}} per
// item, readable only by the owner (0600). Outside a StoreWriteBatch a change
// is applied in memory only once it is stored: the new file has replaced the
// old one, or the settings journal holds it (StoreJournal: a file that could
// not be put in place is put there by the next write or start, and read from
// the journal until then). So memory and file agree even when a write fails:
// a write refused whole leaves both as they were, and a refused write carried
// by the journal is in memory and comes back at the next start. Inside a
// batch, memory runs ahead of the file until the batch closes (or flush())
// writes it; a close that cannot store it puts memory back to the file.
// Nothing here prints an item's value.

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <variant>

#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "platform/Log.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Singletons.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/StoreWriteBatch.hpp"

namespace platform {
namespace {

constexpr unsigned kFileMode = 0600;
constexpr const char* kKeychainFileName = "keychain.json";

using Item = std::variant<std::string, Bytes>;  // text or data
using Items = std::map<std::string, Item>;

// The file's text. It holds every item: whoever lets it go clears it first
// (as the JSON it is made from is cleared here).
std::string serialize(const Items& items) {
  Json json = Json::object();
  // The object's entries cannot be moved: grown, it would copy every entry
  // before and let the old copies go uncleared.
  json.get_ref<Json::object_t&>().reserve(items.size());
  for (const auto& [key, item] : items) {
    Json entry = Json::object();
    if (const auto* text = std::get_if<std::string>(&item))
      entry["text"] = *text;
    else
      entry["data"] = toHex(std::get<Bytes>(item));
    json[key] = std::move(entry);
  }
  std::string text = dumpSecretJson(json, 2, "\n");
  clearJson(json);
  return text;
}

// Items hold keys, tokens and password digests: each copy of them that is
// let go is overwritten first.
void clearItem(Item& item) {
  if (auto* text = std::get_if<std::string>(&item))
    clearText(*text);
  else
    clearBytes(std::get<Bytes>(item));
}

void clearItems(Items& items) {
  for (auto& [key, item] : items) clearItem(item);
  items.clear();
}

// Puts `text` in place as the whole keychain file (carrying a leftover
// settings journal along), then clears it.
StoreWrite writeFile(std::string text) {
  return writeStoreFile(FileManager::libraryDir(), StoreFile{kKeychainFileName, std::move(text), kFileMode});
}

}  // namespace

struct Keychain::Impl {
  mutable std::mutex mutex;
  Items items;
  Items onDisk;  // what the file holds, or the settings journal for it
  std::string path;
  bool unsaved = false;  // memory ahead of the file (a batch's changes)

  void loadLocked() {
    clearItems(items);
    clearItems(onDisk);
    unsaved = false;
    path = FileManager::libraryDir() + "/" + kKeychainFileName;
    // A file left readable by others is closed down before it is read.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(path.c_str(), kFileMode);
    // A batch of writes left half done is finished first (or read from its
    // journal when it still cannot be).
    std::string text;
    if (!readStoreFile(FileManager::libraryDir(), kKeychainFileName, text)) return;
    std::string error = "not a JSON object";
    auto json = parseSecretJson(text, &error);
    clearText(text);
    if (!json || !json->is_object()) {
      if (json) clearJson(*json);
      Log::write("Keychain", path + ": " + error + "; starting empty");
      return;
    }
    size_t unusable = 0;
    for (auto it = json->begin(); it != json->end(); ++it) {
      const Json& entry = it.value();
      auto t = entry.is_object() ? entry.find("text") : entry.end();
      auto d = entry.is_object() ? entry.find("data") : entry.end();
      Bytes bytes;
      if (t != entry.end() && t->is_string()) {
        items.emplace(it.key(), t->get<std::string>());
      } else if (d != entry.end() && d->is_string() && fromHex(d->get_ref<const std::string&>(), bytes)) {
        items.emplace(it.key(), std::move(bytes));
      } else {
        ++unusable;
      }
      clearBytes(bytes);
    }
    clearJson(*json);
    if (unusable > 0)
      Log::write("Keychain", path + ": " + std::to_string(unusable) + " item(s) neither text nor hex data; " +
                                 (items.empty() ? "starting empty" : "those left out"));
    onDisk = items;
  }

  // Memory takes `next` (and, when it is what the file now holds, so does
  // onDisk); what they held before is cleared.
  void adoptLocked(Items&& next, bool written) {
    clearItems(items);
    items = std::move(next);
    if (!written) return;
    clearItems(onDisk);
    onDisk = items;
  }

  // Persists `next` and adopts it only when the write succeeded; inside an
  // open batch, adopts it and leaves the write to the batch's close.
  bool commitLocked(Items next) {
    if (StoreWriteBatch::isOpen()) {
      adoptLocked(std::move(next), false);
      unsaved = true;
      return true;
    }
    if (!stored(writeFile(serialize(next)))) {
      clearItems(next);
      return false;
    }
    adoptLocked(std::move(next), true);
    unsaved = false;
    return true;
  }

  // The file gets `item` on top of what it holds; memory gets it too.
  bool setDurablyLocked(const std::string& key, Item item) {
    Items file = onDisk;
    replaceLocked(file, key, item);
    if (!stored(writeFile(serialize(file)))) {
      clearItems(file);
      clearItem(item);
      return false;
    }
    clearItems(onDisk);
    onDisk = std::move(file);
    replaceLocked(items, key, std::move(item));
    return true;
  }

  // The file loses `keys` (one write, when it held any); memory too.
  bool removeDurablyLocked(const std::vector<std::string>& keys) {
    Items file = onDisk;
    bool changed = false;
    for (const auto& key : keys) changed = eraseLocked(file, key) || changed;
    if (changed && !stored(writeFile(serialize(file)))) {
      clearItems(file);
      return false;
    }
    if (changed) {
      clearItems(onDisk);
      onDisk = std::move(file);
    } else {
      clearItems(file);
    }
    for (const auto& key : keys) eraseLocked(items, key);
    return true;
  }

  // Removes `key` from `in`, its value cleared; whether it was there.
  static bool eraseLocked(Items& in, const std::string& key) {
    auto gone = in.find(key);
    if (gone == in.end()) return false;
    clearItem(gone->second);
    in.erase(gone);
    return true;
  }

  // `in[key]` = `item`, the value it replaces cleared.
  static void replaceLocked(Items& in, const std::string& key, Item item) {
    auto [it, added] = in.try_emplace(key, std::move(item));
    if (added) return;
    clearItem(it->second);
    it->second = std::move(item);
  }

  bool flushLocked() {
    if (!unsaved) return true;
    if (!stored(writeFile(serialize(items)))) {
      Log::write("Keychain", "could not write " + path);
      return false;
    }
    clearItems(onDisk);
    onDisk = items;
    unsaved = false;
    return true;
  }

  // Setting `key` again to the value it holds writes nothing.
  template <typename Value>
  bool setLocked(const std::string& key, const Value& value) {
    const Item* held = findLocked(key);
    if (held) {
      const auto* same = std::get_if<Value>(held);
      if (same && *same == value) return true;
    }
    Items next = items;
    replaceLocked(next, key, Item(value));
    return commitLocked(std::move(next));
  }

  const Item* findLocked(const std::string& key) const {
    auto it = items.find(key);
    return it == items.end() ? nullptr : &it->second;
  }
};

Keychain::Keychain() : impl_(new Impl) {
  std::lock_guard lock(impl_->mutex);
  impl_->loadLocked();
}

Keychain::~Keychain() {
  clearItems(impl_->items);
  clearItems(impl_->onDisk);
  delete impl_;
}

Keychain& Keychain::shared() { return ResettableSingleton<Keychain>::get(); }

std::optional<std::string> Keychain::string(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  const Item* item = impl_->findLocked(key);
  if (!item) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(item)) return *text;
  return stringOf(std::get<Bytes>(*item));
}

std::optional<Bytes> Keychain::data(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  const Item* item = impl_->findLocked(key);
  if (!item) return std::nullopt;
  if (const auto* bytes = std::get_if<Bytes>(item)) return *bytes;
  return bytesOf(std::get<std::string>(*item));
}

bool Keychain::set(const std::string& key, const std::string& value) {
  std::lock_guard lock(impl_->mutex);
  return impl_->setLocked(key, value);
}

bool Keychain::setData(const std::string& key, const Bytes& value) {
  std::lock_guard lock(impl_->mutex);
  return impl_->setLocked(key, value);
}

bool Keychain::setDurably(const std::string& key, const std::string& value) {
  std::lock_guard lock(impl_->mutex);
  return impl_->setDurablyLocked(key, value);
}

bool Keychain::setDataDurably(const std::string& key, const Bytes& value) {
  std::lock_guard lock(impl_->mutex);
  return impl_->setDurablyLocked(key, value);
}

bool Keychain::removeItemsDurably(const std::vector<std::string>& keys) {
  std::lock_guard lock(impl_->mutex);
  return impl_->removeDurablyLocked(keys);
}

bool Keychain::remove(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->findLocked(key)) return true;
  Items next = impl_->items;
  auto gone = next.find(key);
  clearItem(gone->second);
  next.erase(gone);
  return impl_->commitLocked(std::move(next));
}

bool Keychain::removeItems(const std::vector<std::string>& keys) {
  std::lock_guard lock(impl_->mutex);
  Items next = impl_->items;
  size_t removed = 0;
  for (const auto& key : keys) {
    auto gone = next.find(key);
    if (gone == next.end()) continue;
    clearItem(gone->second);
    next.erase(gone);
    ++removed;
  }
  if (removed > 0) return impl_->commitLocked(std::move(next));
  clearItems(next);
  return true;
}

bool Keychain::removeAll() {
  std::lock_guard lock(impl_->mutex);
  return impl_->commitLocked({});
}

bool Keychain::contains(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->findLocked(key) != nullptr;
}

bool Keychain::flush() {
  std::lock_guard lock(impl_->mutex);
  return impl_->flushLocked();
}

StoreWrite Keychain::writePending(const std::function<StoreWrite(StoreFile*)>& write) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->unsaved) return write(nullptr);
  StoreFile file{kKeychainFileName, serialize(impl_->items), kFileMode};
  const StoreWrite written = write(&file);
  clearText(file.contents);
  impl_->unsaved = false;
  if (!stored(written)) {
    // A failed write of what was kept back: memory goes back to the file.
    impl_->adoptLocked(Items(impl_->onDisk), false);
    return written;
  }
  clearItems(impl_->onDisk);
  impl_->onDisk = impl_->items;
  return written;
}

void Keychain::reload() {
  std::lock_guard lock(impl_->mutex);
  impl_->loadLocked();
}

}  // namespace platform
