#include "cache/CacheManager.hpp"

#include "app/model/StoredKeys.hpp"
#include "cache/CacheKeys.hpp"
#include "cache/CacheLog.hpp"
#include "cache/CacheReply.hpp"
#include "cache/NWCacheStore.hpp"
#include "cache/PlaceTreeReader.hpp"
#include "cache/PlaceTreeWriter.hpp"
#include "platform/Keychain.hpp"
#include "platform/SecureClear.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"

CacheManager& CacheManager::shared() { return platform::ResettableSingleton<CacheManager>::get(); }

CacheManager::CacheManager()
    : store_(std::make_unique<NWCacheStore>()), queue_(platform::DispatchQueue::serial(kQueueLabel)) {
  connection_ = store_->connection();
}

CacheManager::~CacheManager() = default;

std::shared_ptr<CacheConnection> CacheManager::connection() const {
  std::lock_guard lock(connectionMutex_);
  return connection_;
}

bool CacheManager::isOpen() { return connection() && getCrypto(); }

std::shared_ptr<Cryptogrpahy> CacheManager::getCrypto() {
  auto userUid = platform::UserDefaults::standard().object(user_default::kUserUid);
  if (!userUid || !userUid->isString() || userUid->asString()->empty()) return nullptr;
  const std::string& user = *userUid->asString();
  const std::string keyItem = keychain_item::kCacheKeyPrefix + user;

  auto& slot = *cryptoSlot_;
  std::lock_guard lock(slot.mutex);
  // A cipher whose key left the keychain is never used again: a value written
  // under it could not be read at the next launch.
  if (slot.crypto && slot.user == user && platform::Keychain::shared().contains(keyItem)) return slot.crypto;
  if (slot.crypto) {
    slot.crypto.reset();
    slot.user.clear();
    queue_->async([] { Cryptogrpahy::forgetRememberedTexts(); });
  }
  if (slot.unreadableRowsKept) return nullptr;
  auto ivText = CacheKeys::ivText(keychain_item::kCacheIv);
  auto key = CacheKeys::userKey(keyItem);
  // Copies of the keychain's items, let go cleared whichever way this ends.
  const platform::ClearedOnExit cleared{[&] {
    if (ivText) platform::clearText(*ivText);
    if (key) platform::clearBytes(*key);
  }};
  if (!ivText || !key) return nullptr;
  auto crypto = std::make_shared<Cryptogrpahy>(std::move(*key), platform::bytesOf(*ivText));
  if (!crypto->isUsable()) return nullptr;
  slot.crypto = std::move(crypto);
  slot.user = user;
  checkRowsReadable(slot.crypto);
  return slot.crypto;
}

// Queued on the cache queue before getCrypto hands the new cipher out, so it
// runs before any work queued there with it; the one read made with the
// cipher off the queue (the place's gateway flag, CacheSeams) may come first,
// and finds no row written under another key. Rows that the cipher cannot
// read (a key or IV lost or replaced since they were written) would stay
// beside what it writes for ever, and no query would find them. The file is
// set aside and a new one made, so the place is downloaded again; when it
// cannot be moved, no cipher is handed out for it again in this process.
void CacheManager::checkRowsReadable(std::shared_ptr<Cryptogrpahy> crypto) {
  auto connection = this->connection();
  if (!connection) return;
  queue_->async([connection = std::move(connection), crypto = std::move(crypto), slot = cryptoSlot_] {
    std::string table;
    if (NWCacheStore::rowsReadableWith(*connection, *crypto, &table)) return;
    const std::string problem = "rows of \"" + table + "\" cannot be read with the user's key";
    if (NWCacheStore::setAsideUnreadableRows(*connection, problem)) return;
    std::lock_guard lock(slot->mutex);
    slot->unreadableRowsKept = true;
    slot->crypto.reset();
    slot->user.clear();
  });
}

bool CacheManager::cannotBeOpened() {
  if (!connection()) return true;
  getCrypto();
  queue_->sync([] {});  // the check of a cipher just made
  std::lock_guard lock(cryptoSlot_->mutex);
  return cryptoSlot_->unreadableRowsKept;
}

// A home whose place the cache could not take would show empty: a sign-in
// first gives the file another chance, as the start gave it one.
bool CacheManager::openAgainIfUnusable() {
  openFileAgainIfClosed();
  {
    std::lock_guard lock(cryptoSlot_->mutex);
    cryptoSlot_->unreadableRowsKept = false;
  }
  return !cannotBeOpened();
}

std::shared_ptr<CacheConnection> CacheManager::openFileAgainIfClosed() {
  std::shared_ptr<CacheConnection> connection;
  bool opened = false;
  {
    std::lock_guard lock(connectionMutex_);
    if (!connection_) {
      connection_ = store_->openAgain();
      opened = connection_ != nullptr;
      // Migrated as at the start, before any work that the connection, once
      // handed out, could queue.
      if (opened) queue_->async([connection = connection_] { NWCacheStore::migrateTables(*connection); });
    }
    connection = connection_;
  }
  if (opened) {
    // A cipher made while there was no file is checked against the file now
    // open before it is handed out again.
    std::lock_guard lock(cryptoSlot_->mutex);
    cryptoSlot_->crypto.reset();
    cryptoSlot_->user.clear();
  }
  return connection;
}

void CacheManager::deleteEveryRowAtNextOpen() { NWCacheStore::markRowsOfForgottenKey(); }

void CacheManager::CryptoSlot::drop() {
  {
    std::lock_guard lock(mutex);
    crypto.reset();
    user.clear();
  }
  Cryptogrpahy::forgetRememberedTexts();
}

void CacheManager::dropCrypto() {
  queue_->async([slot = cryptoSlot_] { slot->drop(); });
}

bool CacheManager::holdsCrypto() const {
  std::lock_guard lock(cryptoSlot_->mutex);
  return cryptoSlot_->crypto != nullptr;
}

void CacheManager::setupDatabase() {
  auto connection = this->connection();
  if (!connection) return;
  writeCacheLine("Setup Database and tables for CacheManager");
  queue_->async([connection = std::move(connection)] { NWCacheStore::setupTables(*connection); });
}

void CacheManager::migrateDatabase() {
  auto connection = this->connection();
  if (!connection) return;
  queue_->async([connection = std::move(connection)] { NWCacheStore::migrateTables(*connection); });
}

void CacheManager::keepPlace(std::shared_ptr<Place> place, std::function<void(bool)> completion) {
  // Before the signed-in user's cipher checks the rows: those of another
  // user's unfinished sign-in would read as damage.
  if (!deleteAnotherUsersUnfinishedSignIn() || !openAgainIfUnusable()) return completion(false);
  setupDatabase();
  savePlace(Places{std::move(place)}, std::move(completion));
}

void CacheManager::savePlace(std::optional<Places> places, std::function<void(bool)> completion) {
  whenOpen(
      [places = std::move(places), completion](CacheConnection& c, Cryptogrpahy& k) {
        reply(completion, PlaceTreeWriter::write(c, places, k));
      },
      [&] { reply(completion, false); });
}

bool CacheManager::holdsPlace(const std::string& placeUid) {
  bool held = false;
  whenOpen([&](CacheConnection& c, Cryptogrpahy& k) { held = NWCacheStore::hasPlace(c, placeUid, k); }, [] {},
           /*wait=*/true);
  return held;
}

void CacheManager::fetchPlaceTree(const std::string& placeUid,
                                  std::function<void(std::optional<Places>)> completion) {
  whenOpen(
      [placeUid, completion](CacheConnection& c, Cryptogrpahy& k) {
        writeCacheLine("db path is " + c.description());
        reply(completion, PlaceTreeReader::read(c, placeUid, k));
      },
      [&] { reply(completion, std::nullopt); });
}
