#include "platform/Keychain.hpp"

// The file is {"<key>": {"text": "..."}} or {"<key>": {"data": "<hex>"}} per
// item, readable only by the owner (0600). Outside a StoreWriteBatch a change
// is applied in memory only once the new file has replaced the old one, so
// memory and file agree even when a write fails. Inside one, memory runs ahead
// of the file until the batch closes (or flush()) writes it. Nothing here
// prints an item's value.

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <variant>

#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "platform/Log.hpp"
#include "platform/Singletons.hpp"
#include "platform/StoreJournal.hpp"
#include "platform/StoreWriteBatch.hpp"

namespace platform {
namespace {

constexpr unsigned kFileMode = 0600;
constexpr const char* kKeychainFileName = "keychain.json";

using Item = std::variant<std::string, Bytes>;  // text or data
using Items = std::map<std::string, Item>;

std::string serialize(const Items& items) {
  Json json = Json::object();
  for (const auto& [key, item] : items) {
    if (const auto* text = std::get_if<std::string>(&item))
      json[key] = Json{{"text", *text}};
    else
      json[key] = Json{{"data", toHex(std::get<Bytes>(item))}};
  }
  return json.dump(2) + "\n";
}

}  // namespace

struct Keychain::Impl {
  mutable std::mutex mutex;
  Items items;
  Items onDisk;  // what the file holds
  std::string path;
  bool unsaved = false;  // memory ahead of the file (a batch's changes)

  void loadLocked() {
    items.clear();
    onDisk.clear();
    unsaved = false;
    // A batch of writes that a killed process left half done is finished
    // before the file is read.
    finishStoreJournal(FileManager::libraryDir());
    path = FileManager::libraryDir() + "/" + kKeychainFileName;
    // A file left readable by others is closed down before it is read.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(path.c_str(), kFileMode);
    std::string text;
    if (!FileManager::readText(path, text)) return;
    std::string error = "not a JSON object";
    auto json = parseJson(text, &error);
    if (!json || !json->is_object()) {
      Log::write("Keychain", path + ": " + error + "; starting empty");
      return;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
      const Json& entry = it.value();
      if (!entry.is_object()) continue;
      if (auto t = entry.find("text"); t != entry.end() && t->is_string()) {
        items.emplace(it.key(), t->get<std::string>());
      } else if (auto d = entry.find("data"); d != entry.end() && d->is_string()) {
        Bytes bytes;
        if (fromHex(d->get<std::string>(), bytes)) items.emplace(it.key(), std::move(bytes));
      }
    }
    onDisk = items;
  }

  // Persists `next` and adopts it only when the write succeeded; inside an
  // open batch, adopts it and leaves the write to the batch's close.
  bool commitLocked(Items next) {
    if (StoreWriteBatch::isOpen()) {
      items = std::move(next);
      unsaved = true;
      return true;
    }
    if (!FileManager::writeAtomically(path, serialize(next), kFileMode)) return false;
    items = std::move(next);
    onDisk = items;
    unsaved = false;
    return true;
  }

  // The file gets `item` on top of what it holds; memory gets it too.
  bool setDurablyLocked(const std::string& key, Item item) {
    Items file = onDisk;
    file[key] = item;
    if (!FileManager::writeAtomically(path, serialize(file), kFileMode)) return false;
    onDisk = std::move(file);
    items[key] = std::move(item);
    return true;
  }

  bool flushLocked() {
    if (!unsaved) return true;
    if (!FileManager::writeAtomically(path, serialize(items), kFileMode)) {
      Log::write("Keychain", "could not write " + path);
      return false;
    }
    onDisk = items;
    unsaved = false;
    return true;
  }

  // Whether `key` already holds `item`: setting it again writes nothing.
  bool holdsLocked(const std::string& key, const Item& item) const {
    const Item* held = findLocked(key);
    return held && *held == item;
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

Keychain::~Keychain() { delete impl_; }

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
  if (impl_->holdsLocked(key, Item(value))) return true;
  Items next = impl_->items;
  next[key] = value;
  return impl_->commitLocked(std::move(next));
}

bool Keychain::setData(const std::string& key, const Bytes& value) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->holdsLocked(key, Item(value))) return true;
  Items next = impl_->items;
  next[key] = value;
  return impl_->commitLocked(std::move(next));
}

bool Keychain::setDurably(const std::string& key, const std::string& value) {
  std::lock_guard lock(impl_->mutex);
  return impl_->setDurablyLocked(key, value);
}

bool Keychain::setDataDurably(const std::string& key, const Bytes& value) {
  std::lock_guard lock(impl_->mutex);
  return impl_->setDurablyLocked(key, value);
}

bool Keychain::remove(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->findLocked(key)) return true;
  Items next = impl_->items;
  next.erase(key);
  return impl_->commitLocked(std::move(next));
}

bool Keychain::removeItems(const std::vector<std::string>& keys) {
  std::lock_guard lock(impl_->mutex);
  Items next = impl_->items;
  size_t removed = 0;
  for (const auto& key : keys) removed += next.erase(key);
  return removed == 0 || impl_->commitLocked(std::move(next));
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

bool Keychain::writePending(const std::function<bool(const StoreFile*)>& write) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->unsaved) return write(nullptr);
  const StoreFile file{kKeychainFileName, serialize(impl_->items), kFileMode};
  if (!write(&file)) return false;
  impl_->onDisk = impl_->items;
  impl_->unsaved = false;
  return true;
}

void Keychain::reload() {
  std::lock_guard lock(impl_->mutex);
  impl_->loadLocked();
}

}  // namespace platform
