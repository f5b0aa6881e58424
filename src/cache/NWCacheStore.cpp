#include "cache/NWCacheStore.hpp"

#include "cache/CacheLog.hpp"
#include "cache/CacheRecords.hpp"
#include "platform/FileManager.hpp"

NWCacheStore::NWCacheStore()
    : applicationSupportPath_(platform::FileManager::home()), fileAccessor_(applicationSupportPath_) {
  open();
}

const std::shared_ptr<CacheConnection>& NWCacheStore::openAgain() {
  if (!connection_) open();
  return connection_;
}

void NWCacheStore::open() {
  if (auto error = fileAccessor_.createDirectory(applicationSupportPath_ + "/" + kFolderName)) {
    writeCacheLine("NWCache Store - Create Dir & File Error - " + error->localizedDescription());
  } else {
    // The store holds the user's places and devices: only its owner may read
    // it, and SQLite gives its journal the same mode.
    platform::FileManager::makePrivate(filePath());
  }
  writeCacheLine("NWCache Store - try Connection");
  std::string error;
  bool notADatabase = false;
  connection_ = CacheConnection::open(filePath(), &error, &notADatabase);
  if (!connection_ && notADatabase) connection_ = openInPlaceOfUnreadable(error);
  if (!connection_) {
    writeCacheLine("NWCache Store - Connection error " + error);
    return;
  }
  platform::FileManager::makePrivate(filePath());
  if (!deleteRowsOfForgottenKey(*connection_)) {
    connection_.reset();
    return;
  }
  dropAddedIndexes(*connection_);
}

// The cache is a copy of the cloud's places plus the devices not yet sent
// there: a file that cannot be read as a database is kept for a person to
// look at, and a new one made, which the next sign-in fills again. Left in
// place it would fail every statement of every start.
std::shared_ptr<CacheConnection> NWCacheStore::openInPlaceOfUnreadable(const std::string& problem) const {
  const std::string path = filePath();
  if (!setAsideLogged(path, kSetAsideLabel, problem)) return nullptr;
  std::string error;
  auto connection = CacheConnection::open(path, &error);
  if (!connection) writeCacheLine("NWCache Store - Connection error " + error);
  return connection;
}

namespace {
// The files SQLite keeps beside the database, which go with it.
const std::vector<std::string> kCompanions = {"-wal", "-shm", "-journal"};
}  // namespace

// Only the newest copy of each kind is kept: a person looking into a fault
// needs the last one, and copies must not pile up on the phone.
std::optional<std::string> NWCacheStore::setAsideLogged(const std::string& path, const char* label,
                                                        const std::string& problem) {
  auto aside = platform::FileManager::setAside(path, label, kCompanions);
  if (!aside) {
    writeCacheLine("NWCache Store - " + path + ": " + problem + "; it could not be set aside");
    return std::nullopt;
  }
  writeCacheLine("NWCache Store - " + path + ": " + problem + "; set aside as " + *aside + ", starting empty");
  platform::FileManager::removeSetAside(path, label, kCompanions, *aside);
  platform::FileManager::makePrivate(path);
  return aside;
}

void NWCacheStore::removeSetAsideCopies(const std::string& path) {
  for (const char* label : {kSetAsideLabel, kUnreadableRowsLabel})
    platform::FileManager::removeSetAside(path, label, kCompanions);
}

std::string NWCacheStore::filePath() const {
  return applicationSupportPath_ + "/" + kFolderName + "/" + kFileName;
}

std::shared_ptr<Place> NWCacheStore::placeFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto) {
  return CacheRecords::place().fromRow(row, crypto);
}

std::shared_ptr<Floor> NWCacheStore::floorFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto) {
  return CacheRecords::floor().fromRow(row, crypto);
}

std::shared_ptr<Room> NWCacheStore::roomFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto) {
  return CacheRecords::room().fromRow(row, crypto);
}

std::shared_ptr<SmartDevice> NWCacheStore::smartDeviceFromRow(const CacheConnection::Row& row,
                                                              const Cryptogrpahy& crypto) {
  return CacheRecords::switchboard().fromRow(row, crypto);
}

std::shared_ptr<::Device> NWCacheStore::deviceFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto) {
  return CacheRecords::device().fromRow(row, crypto);
}

std::shared_ptr<GatewayDevice> NWCacheStore::gatewayFromRow(const CacheConnection::Row& row,
                                                            const Cryptogrpahy& crypto) {
  return CacheRecords::gateway().fromRow(row, crypto);
}

std::shared_ptr<WifiFan> NWCacheStore::wifiFanFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto) {
  return CacheRecords::wifiFan().fromRow(row, crypto);
}

std::shared_ptr<SmartBatten> NWCacheStore::battenFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto) {
  return CacheRecords::batten().fromRow(row, crypto);
}

std::shared_ptr<SmartFan> NWCacheStore::fanFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto) {
  return CacheRecords::fan().fromRow(row, crypto);
}

bool NWCacheStore::hasPlace(CacheConnection& connection, const std::string& placeUuid, const Cryptogrpahy& crypto) {
  const auto uuid = crypto.encrypt(placeUuid);
  std::vector<CacheConnection::Row> rows;
  return uuid && connection.run("SELECT 1 FROM \"place\" WHERE \"uuid\" = ?1 LIMIT 1", {uuid}, &rows) &&
         !rows.empty();
}

std::optional<int64_t> NWCacheStore::fetchGatewayEnabled(CacheConnection& connection, const std::string& placeUuid,
                                                         const Cryptogrpahy& crypto) {
  const auto uuid = crypto.encrypt(placeUuid);
  if (!uuid) return std::nullopt;
  std::vector<CacheConnection::Row> rows;
  if (!connection.run("SELECT \"gwEnabled\" FROM \"place\" WHERE \"uuid\" = ?1", {uuid}, &rows) || rows.empty() ||
      rows.front().empty())
    return std::nullopt;
  return crypto.decryptInt(rows.front().front());
}

bool NWCacheStore::updatePlaceGateway(CacheConnection& connection, int64_t gwEnabled, const std::string& placeUuid,
                                      const Cryptogrpahy& crypto) {
  const auto uuid = crypto.encrypt(placeUuid);
  if (!uuid) return false;
  const auto value = crypto.encrypt(CacheValueText::fromInteger(gwEnabled));
  std::string error;
  const bool ok =
      connection.run("UPDATE \"place\" SET \"gwEnabled\" = ?1 WHERE \"uuid\" = ?2", {value, uuid}, nullptr, &error);
  writeCacheLine(ok ? "NWCache - Update successful Place" : "NWCache - Update error Place " + error);
  return ok;
}
