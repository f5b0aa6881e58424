#include "cache/CacheManager.hpp"

#include <cstdio>

#include "cache/NWCacheStore.hpp"
#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Keychain.hpp"
#include "platform/Singletons.hpp"
#include "platform/UserDefaults.hpp"

namespace {

// A fresh random UUID's text, upper case, without its dashes.
std::string newIvText() {
  platform::Bytes uuid = platform::crypto::randomBytes(16);
  uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40);
  uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80);
  return platform::toHexUpper(uuid);
}

}  // namespace

CacheManager& CacheManager::shared() { return platform::ResettableSingleton<CacheManager>::get(); }

CacheManager::CacheManager() : queue_(platform::DispatchQueue::serial(kQueueLabel)) {
  const std::string folder = platform::FileManager::nwCacheDir();
  if (!platform::FileManager::createDirectories(folder))
    std::printf("NWCache Store - Create Dir & File Error - %s\n", folder.c_str());
  std::printf("NWCache Store - try Connection\n");
  std::string error;
  platform::FileManager::makePrivate(folder + "/" + kFileName);  // 0600 before SQLite creates it
  connection_ = CacheConnection::open(folder + "/" + kFileName, &error);
  if (!connection_) std::printf("NWCache Store - Connection error %s\n", error.c_str());
}

std::shared_ptr<Cryptogrpahy> CacheManager::getCrypto() {
  auto userUid = platform::UserDefaults::standard().object("userUid");
  if (!userUid || !userUid->isString() || userUid->asString()->empty()) return nullptr;
  const std::string& keyText = *userUid->asString();

  std::lock_guard lock(cryptoMutex_);
  if (crypto_ && crypto_->key() == Cryptogrpahy(keyText, {}).key()) return crypto_->isUsable() ? crypto_ : nullptr;

  auto& keychain = platform::Keychain::shared();
  std::optional<std::string> ivText = keychain.string(kIvKeychainItem);
  if (!ivText) {
    ivText = newIvText();
    keychain.set(kIvKeychainItem, *ivText);
  }
  crypto_ = std::make_shared<Cryptogrpahy>(keyText, platform::bytesOf(*ivText));
  return crypto_->isUsable() ? crypto_ : nullptr;
}

void CacheManager::updatePlaceGateway(const std::shared_ptr<CacheConnection>& connection, int64_t gwEnabled,
                                      const std::string& placeUuid, const std::shared_ptr<Cryptogrpahy>& crypto,
                                      const std::function<void()>& completion) {
  if (connection && crypto) NWCacheStore::updatePlaceGateway(*connection, gwEnabled, placeUuid, *crypto);
  if (completion) completion();
}
