#include "platform/UserDefaults.hpp"

// The file is one JSON object, key -> value. Bytes are kept as
// {"$bytes": "<hex>"} so that they come back as bytes, not as text.
// Every change rewrites the whole file atomically while the lock is held (a
// value set again as it is changes nothing and writes nothing), so
// the file always matches the last completed change (or the settings journal
// does, when the file could not be put in place: StoreJournal); while a
// StoreWriteBatch is open the rewrite waits for its close, and the file
// matches the state before the batch until then; a close that cannot write
// it puts memory back to the file.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>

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

constexpr const char* kBytesTag = "$bytes";
constexpr const char* kDefaultsFileName = "Preferences.json";

Value toStored(const Value& v) {
  if (const Bytes* b = v.asBytes()) return Value(Value::Map{{kBytesTag, Value(toHex(*b))}});
  if (const Value::Array* a = v.asArray()) {
    Value::Array out;
    out.reserve(a->size());
    for (const auto& e : *a) out.push_back(toStored(e));
    return Value(std::move(out));
  }
  if (const Value::Map* m = v.asMap()) {
    Value::Map out;
    for (const auto& [k, e] : *m) out.emplace(k, toStored(e));
    return Value(std::move(out));
  }
  return v;
}

Value fromStored(const Value& v) {
  if (const Value::Map* m = v.asMap()) {
    if (m->size() == 1 && m->begin()->first == kBytesTag && m->begin()->second.isString()) {
      Bytes bytes;
      if (fromHex(*m->begin()->second.asString(), bytes)) return Value(std::move(bytes));
    }
    Value::Map out;
    for (const auto& [k, e] : *m) out.emplace(k, fromStored(e));
    return Value(std::move(out));
  }
  if (const Value::Array* a = v.asArray()) {
    Value::Array out;
    out.reserve(a->size());
    for (const auto& e : *a) out.push_back(fromStored(e));
    return Value(std::move(out));
  }
  return v;
}

// -[NSString boolValue]: true on a leading "Y", "y", "T", "t" or a digit 1-9
// after spaces, a sign and zeros.
bool boolFromText(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] == '0') ++i;
  if (i == s.size()) return false;
  char c = s[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::optional<std::string> textOf(const Value& v) {
  if (const std::string* s = v.asString()) return *s;
  if (auto b = v.asBool()) return std::string(*b ? "1" : "0");
  if (auto i = v.asInt()) return std::to_string(*i);
  if (v.isDouble()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", *v.asDouble());
    return std::string(buf);
  }
  return std::nullopt;
}

}  // namespace

struct UserDefaults::Impl {
  mutable std::mutex mutex;
  Value::Map values;
  Value::Map onDisk;  // what the file holds, or the settings journal for it
  std::string path;
  bool unsaved = false;  // changed while a batch was open

  void loadLocked() {
    values.clear();
    onDisk.clear();
    unsaved = false;
    path = FileManager::libraryDir() + "/" + kDefaultsFileName;
    // A batch of writes left half done is finished first (or read from its
    // journal when it still cannot be).
    std::string text;
    if (!readStoreFile(FileManager::libraryDir(), kDefaultsFileName, text)) return;
    std::string error = "not a JSON object";
    // The file may hold a password digest: its text and JSON are cleared.
    auto json = parseSecretJson(text, &error);
    clearText(text);
    if (!json || !json->is_object()) {
      if (json) clearJson(*json);
      Log::write("UserDefaults", path + ": " + error + "; starting empty");
      return;
    }
    Value stored = valueFromJson(*json);
    clearJson(*json);
    if (const Value::Map* m = stored.asMap())
      for (const auto& [k, v] : *m) values.emplace(k, fromStored(v));
    onDisk = values;
  }

  // After each change: written now, or at the close of the open batch.
  void changedLocked() {
    if (StoreWriteBatch::isOpen()) {
      unsaved = true;
    } else {
      saveLocked();
    }
  }

  // Carries a leftover settings journal along (StoreJournal).
  void saveLocked() {
    unsaved = false;
    if (stored(writeStoreFile(FileManager::libraryDir(), StoreFile{kDefaultsFileName, serializedLocked(), 0600})))
      onDisk = values;
    else
      Log::write("UserDefaults", "could not write " + path);
  }

  // The file's text; it may hold a password digest, so whoever lets it go
  // clears it first.
  std::string serializedLocked() const {
    Json json = Json::object();
    for (const auto& [k, v] : values) json[k] = jsonFromValue(toStored(v));
    std::string text = dumpSecretJson(json, 2, "\n");
    clearJson(json);
    return text;
  }

  const Value* findLocked(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }
};

UserDefaults::UserDefaults() : impl_(new Impl) {
  std::lock_guard lock(impl_->mutex);
  impl_->loadLocked();
}

UserDefaults::~UserDefaults() { delete impl_; }

UserDefaults& UserDefaults::standard() { return ResettableSingleton<UserDefaults>::get(); }

std::optional<Value> UserDefaults::object(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  if (const Value* v = impl_->findLocked(key)) return *v;
  return std::nullopt;
}

std::string UserDefaults::string(const std::string& key) const { return stringIfPresent(key).value_or(""); }

std::optional<std::string> UserDefaults::stringIfPresent(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  const Value* v = impl_->findLocked(key);
  return v ? textOf(*v) : std::nullopt;
}

long long UserDefaults::integer(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  const Value* v = impl_->findLocked(key);
  if (!v) return 0;
  if (const std::string* s = v->asString()) return std::strtoll(s->c_str(), nullptr, 10);
  return v->intOr(0);
}

double UserDefaults::real(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  const Value* v = impl_->findLocked(key);
  if (!v) return 0;
  if (const std::string* s = v->asString()) return std::strtod(s->c_str(), nullptr);
  return v->doubleOr(0);
}

bool UserDefaults::boolean(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  const Value* v = impl_->findLocked(key);
  if (!v) return false;
  if (const std::string* s = v->asString()) return boolFromText(*s);
  return v->boolOr(false);
}

bool UserDefaults::contains(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->findLocked(key) != nullptr;
}

void UserDefaults::set(const std::string& key, Value value) {
  if (value.isNull()) {  // setting nil removes the key
    remove(key);
    return;
  }
  std::lock_guard lock(impl_->mutex);
  auto& stored = impl_->values[key];
  if (stored == value) return;  // the file already says so
  stored = std::move(value);
  impl_->changedLocked();
}

void UserDefaults::remove(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->values.erase(key) > 0) impl_->changedLocked();
}

void UserDefaults::apply(const std::vector<std::pair<std::string, std::optional<Value>>>& changes) {
  std::lock_guard lock(impl_->mutex);
  bool changed = false;
  for (const auto& [key, value] : changes) {
    if (value && !value->isNull()) {
      auto& stored = impl_->values[key];
      if (stored == *value) continue;
      stored = *value;
      changed = true;
    } else {
      changed = impl_->values.erase(key) > 0 || changed;
    }
  }
  if (changed) impl_->changedLocked();
}

void UserDefaults::clear() {
  std::lock_guard lock(impl_->mutex);
  impl_->values.clear();
  impl_->changedLocked();
}

void UserDefaults::flush() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->unsaved) impl_->saveLocked();
}

StoreWrite UserDefaults::writePending(const std::function<StoreWrite(StoreFile*)>& write) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->unsaved) return write(nullptr);
  StoreFile file{kDefaultsFileName, impl_->serializedLocked(), 0600};
  const StoreWrite written = write(&file);
  clearText(file.contents);
  impl_->unsaved = false;
  // Stored, the file holds memory; failed, memory goes back to the file.
  if (stored(written))
    impl_->onDisk = impl_->values;
  else
    impl_->values = impl_->onDisk;
  return written;
}

void UserDefaults::reload() {
  std::lock_guard lock(impl_->mutex);
  impl_->loadLocked();
}

}  // namespace platform
