/*
 * Keeps the place store's objects in one SQLite file and builds the tables from the model. open
 * checks the secrets' key first, then creates any missing tables and reads or writes the metadata,
 * in that order. readAll turns every table into a Snapshot and opens sealed attributes with the
 * current cipher. The write paths run one transaction that deletes rows, optionally reseals the
 * kept secrets, writes the changed rows and saves the last primary key. Every sealed value is
 * bound to its store, entity, attribute and primary key.
 */
#include "mesh/app/DIZPersistentStoreCoordinator.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/SecureClear.hpp"

namespace {

constexpr const char* kLogChannel = "mesh store";
// Keys of the metadata rows: the model version checked at open, the store's identifier used in
// URIs and associated data, and the last primary key handed out.
constexpr const char* kMetadataTable = "Z_METADATA";
constexpr const char* kModelKey = "model";
constexpr const char* kStoreIdKey = "uuid";
constexpr const char* kLastKeyKey = "lastpk";


// Wraps a model name in double quotes so that SQL reads it as an identifier.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }
// Column name of a to-one relationship; for example, a relationship "owner" becomes column
// Z_owner.
std::string toOneColumn(const std::string& relationship) { return "Z_" + relationship; }

// A to-many relationship is written to a join table when its inverse does not
// record it already (no inverse, or a to-many inverse), from one side only.
bool storesJoinTable(const DIZEntityDescription& entity, const DIZRelationshipDescription& r,
                     const DIZManagedObjectModel& model) {
  // To-one relationships live in a column of the entity's own table, never in a join table.
  if (!r.toMany) return false;
  const auto* inverse = model.inverseOf(r);
  if (!inverse) return true;
  if (!inverse->toMany) return false;
  // Two to-many sides would both qualify, so only the side whose "Entity.relationship" sorts first
  // stores it. Example: Place.members against Person.places compares 'l' with 'e', gives false,
  // and so Person's side holds the table.
  return entity.name + "." + r.name < r.destination + "." + inverse->name;
}

// For example, Place and members give "Z_J_Place_members"; readAll, writeRow and deleteRow must
// all use this same name.
std::string joinTable(const DIZEntityDescription& entity, const DIZRelationshipDescription& r) {
  return quoted("Z_J_" + entity.name + "_" + r.name);
}

std::string newStoreIdentifier() {
  std::string hex = platform::toHexUpper(platform::crypto::randomBytes(16));
  // The 16 random bytes give 32 hex digits, and dashes go in at 8, 13, 18 and 23, each position
  // counting the dashes already added. The result is 36 characters in 8-4-4-4-12 groups.
  for (size_t at : {8, 13, 18, 23}) hex.insert(at, "-");
  return hex;
}

void bindValue(SQLite::Statement& s, int index, const platform::Value& v) {
  switch (v.kind()) {
    case platform::Value::Kind::Int:
      s.bind(index, static_cast<int64_t>(*v.asInt()));
      break;
    // SQLite has no boolean type, so true is stored as 1 and false as 0.
    case platform::Value::Kind::Bool:
      s.bind(index, *v.asBool() ? 1 : 0);
      break;
    case platform::Value::Kind::Double:
      s.bind(index, *v.asDouble());
      break;
    case platform::Value::Kind::String:
      s.bind(index, *v.asString());
      break;
    case platform::Value::Kind::Bytes:
      s.bind(index, v.asBytes()->data(), static_cast<int>(v.asBytes()->size()));
      break;
    // A null value, or any other kind, is stored as SQL NULL.
    default:
      s.bind(index);
  }
}

platform::Value readColumn(const SQLite::Column& c, DIZAttributeKind kind) {
  if (c.isNull()) return {};
  switch (kind) {
    case DIZAttributeKind::Number:
    case DIZAttributeKind::Date:
      // Numbers and dates come back as an integer when SQLite stored one, and otherwise as a
      // double, so 3 stays an Int and 3.5 a Double.
      return c.isInteger() ? platform::Value(static_cast<int64_t>(c.getInt64())) : platform::Value(c.getDouble());
    case DIZAttributeKind::Text:
      return platform::Value(c.getString());
    case DIZAttributeKind::Bytes: {
      const auto* p = static_cast<const uint8_t*>(c.getBlob());
      return platform::Value(platform::Bytes(p, p + c.getBytes()));
    }
  }
  // Reached only for a kind the switch does not list; the result is an empty value.
  return {};
}

// A secret's bytes where the value holds them: a copy would be let go uncleared.
platform::ByteView plainBytes(const platform::Value& v) {
  // The view points into the value's own storage and is valid only while `v` lives unchanged.
  if (const auto* s = v.asString()) return {reinterpret_cast<const uint8_t*>(s->data()), s->size()};
  if (const auto* b = v.asBytes()) return *b;
  return {};
}

// Every open failure shares the same domain, code and user-facing words, and `reason` goes under
// NSUnderlyingError.
platform::Error storeError(const std::string& reason) {
  return platform::Error(DIZPersistentStoreCoordinator::kErrorDomain, DIZPersistentStoreCoordinator::kOpenFailedCode,
                         {{"NSLocalizedDescription", DIZPersistentStoreCoordinator::kOpenFailedDescription},
                          {"NSLocalizedFailureReason", DIZPersistentStoreCoordinator::kOpenFailedReason},
                          {"NSUnderlyingError", reason}});
}

}  // namespace

std::shared_ptr<DIZPersistentStoreCoordinator> DIZPersistentStoreCoordinator::open(const DIZManagedObjectModel& model,
                                                                                   const std::string& path,
                                                                                   platform::Error* error) {
  // The key is fetched before the file is touched, so a missing key fails the open without
  // creating or changing anything.
  auto cipher = DIZSecretCipher::fromKeychain();
  if (!cipher) {
    if (error) *error = storeError("the key of the store's secrets cannot be read");
    return nullptr;
  }
  try {
    platform::FileManager::makePrivate(path);  // the user's alone, before SQLite opens it
    auto db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // With WAL and synchronous FULL, a commit is durable once it returns, and a crash before the
    // commit leaves the previous state.
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=FULL");
    db->exec("PRAGMA foreign_keys=OFF");
    std::shared_ptr<DIZPersistentStoreCoordinator> store(
        new DIZPersistentStoreCoordinator(model, path, std::move(db), std::move(*cipher)));
    // Tables must exist before readMetadata queries Z_METADATA. An exception from either step
    // lands in the catch, and the half-built store is released.
    store->createSchema();
    store->readMetadata();
    return store;
  } catch (const std::exception& e) {
    if (error) *error = storeError(e.what());
    return nullptr;
  }
}

DIZPersistentStoreCoordinator::DIZPersistentStoreCoordinator(const DIZManagedObjectModel& model, std::string path,
                                                             std::unique_ptr<SQLite::Database> db,
                                                             DIZSecretCipher cipher)
    : model_(model), path_(std::move(path)), db_(std::move(db)), cipher_(std::move(cipher)) {}

DIZPersistentStoreCoordinator::~DIZPersistentStoreCoordinator() = default;

void DIZPersistentStoreCoordinator::createSchema() {
  // All CREATE statements commit together; IF NOT EXISTS leaves existing tables as they are, even
  // when the model has gained attributes since.
  SQLite::Transaction transaction(*db_);
  db_->exec(std::string("CREATE TABLE IF NOT EXISTS ") + kMetadataTable +
            " (Z_KEY TEXT PRIMARY KEY, Z_VALUE TEXT NOT NULL)");
  for (const auto& entity : model_.entities()) {
    // Attribute columns carry no declared type, so SQLite keeps whatever type bindValue binds.
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoted(entity.name) + " (Z_PK INTEGER PRIMARY KEY";
    for (const auto& a : entity.attributes) sql += ", " + quoted(a.name);
    for (const auto& r : entity.relationships)
      if (!r.toMany) sql += ", " + quoted(toOneColumn(r.name)) + " INTEGER";
    db_->exec(sql + ")");
    for (const auto& r : entity.relationships) {
      if (!storesJoinTable(entity, r, model_)) continue;
      const std::string table = joinTable(entity, r);
      db_->exec("CREATE TABLE IF NOT EXISTS " + table +
                " (Z_SOURCE INTEGER NOT NULL, Z_TARGET INTEGER NOT NULL, PRIMARY KEY (Z_SOURCE, Z_TARGET))");
    }
  }
  transaction.commit();
}

void DIZPersistentStoreCoordinator::readMetadata() {
  std::map<std::string, std::string> meta;
  SQLite::Statement query(*db_, std::string("SELECT Z_KEY, Z_VALUE FROM ") + kMetadataTable);
  while (query.executeStep()) meta[query.getColumn(0).getString()] = query.getColumn(1).getString();
  // A store written by a different model version throws, and open reports it as an error rather
  // than reading mismatched columns.
  if (meta.count(kModelKey) && meta[kModelKey] != model_.version())
    throw std::runtime_error("the store was written by the model " + meta[kModelKey]);
  storeIdentifier_ = meta.count(kStoreIdKey) ? meta[kStoreIdKey] : newStoreIdentifier();
  lastPrimaryKey_ = meta.count(kLastKeyKey) ? std::stoll(meta[kLastKeyKey]) : 0;
  // A store without a model row gets all three rows at once.
  if (!meta.count(kModelKey)) {
    SQLite::Statement insert(*db_, std::string("INSERT OR REPLACE INTO ") + kMetadataTable + " VALUES (?, ?)");
    for (const auto& [k, v] : {std::pair<const char*, std::string>{kModelKey, model_.version()},
                               {kStoreIdKey, storeIdentifier_},
                               {kLastKeyKey, std::to_string(lastPrimaryKey_)}}) {
      insert.bind(1, k);
      insert.bind(2, v);
      insert.exec();
      insert.reset();
    }
  }
}

std::optional<DIZManagedObjectID> DIZPersistentStoreCoordinator::managedObjectIDForURIRepresentation(
    const std::string& uri) const {
  auto id = DIZManagedObjectID::fromURI(uri);
  // Rejects URIs that do not parse, that belong to another store, or whose entity the model lacks.
  if (!id || id->storeIdentifier != storeIdentifier_ || !model_.entity(id->entityName)) return std::nullopt;
  return id;
}

std::string DIZPersistentStoreCoordinator::sealedAssociatedData(const std::string& entity,
                                                                const std::string& attribute, int64_t pk) const {
  // Binds a sealed value to where it lives: for example "<store id>/Place/secret/7". A ciphertext
  // copied to another row, attribute or store fails to open.
  return storeIdentifier_ + "/" + entity + "/" + attribute + "/" + std::to_string(pk);
}

std::optional<DIZPersistentStoreCoordinator::Snapshot> DIZPersistentStoreCoordinator::readAll(
    platform::Error* error) {
  Snapshot snapshot;
  try {
    for (const auto& entity : model_.entities()) {
      SQLite::Statement query(*db_, "SELECT * FROM " + quoted(entity.name) + " ORDER BY Z_PK");
      while (query.executeStep()) {
        Row row{entity.name, query.getColumn("Z_PK").getInt64(), {}, {}};
        for (const auto& a : entity.attributes) {
          // Secret columns hold ciphertext blobs whatever the attribute's kind, so they are read
          // as bytes.
          platform::Value v = readColumn(query.getColumn(a.name.c_str()), a.secret ? DIZAttributeKind::Bytes : a.kind);
          if (v.isNull()) continue;
          if (a.secret) {
            auto plain = cipher_.open(*v.asBytes(), sealedAssociatedData(entity.name, a.name, row.primaryKey));
            if (!plain) {
              platform::Log::write(kLogChannel, "a sealed " + a.name + " of " + entity.name + " does not open");
              // A secret that fails to open is left out, and the row is still returned without
              // that attribute.
              continue;
            }
            // The opened text is copied into a string, and the byte buffer is then overwritten, so
            // only the value keeps the secret.
            if (a.kind == DIZAttributeKind::Text) {
              v = platform::Value(platform::stringOf(*plain));
              platform::clearBytes(*plain);
            } else {
              v = platform::Value(std::move(*plain));
            }
          }
          row.values[a.name] = std::move(v);
        }
        for (const auto& r : entity.relationships) {
          if (r.toMany) continue;
          const auto column = query.getColumn(toOneColumn(r.name).c_str());
          if (!column.isNull()) row.toOne[r.name] = column.getInt64();
        }
        snapshot.rows.push_back(std::move(row));
      }
      for (const auto& r : entity.relationships) {
        if (!storesJoinTable(entity, r, model_)) continue;
        SQLite::Statement joins(*db_, "SELECT Z_SOURCE, Z_TARGET FROM " + joinTable(entity, r));
        while (joins.executeStep())
          snapshot.joins.push_back({&entity, &r, joins.getColumn(0).getInt64(), joins.getColumn(1).getInt64()});
      }
    }
  } catch (const std::exception& e) {
    // Rows already read may hold opened secrets, so they are cleared before the partial snapshot
    // is dropped.
    clearSecrets(snapshot);
    if (error) *error = platform::Error(kErrorDomain, kOpenFailedCode, {{"NSLocalizedDescription", e.what()}});
    return std::nullopt;
  }
  return snapshot;
}

void DIZPersistentStoreCoordinator::clearSecrets(Snapshot& snapshot) const {
  // Rows whose entity the model no longer knows are skipped.
  for (auto& row : snapshot.rows)
    if (const auto* entity = model_.entity(row.entityName)) DIZManagedObject::clearSecretValues(*entity, row.values);
}

void DIZPersistentStoreCoordinator::writeRow(const DIZManagedObject& object, const DIZSecretCipher& sealer) {
  const auto& entity = object.entity();
  const int64_t pk = object.objectID().primaryKey;
  // The column list and the `?` marks grow in step: Z_PK, then attributes in model order, then
  // to-one columns. The binds below must follow the same order.
  std::string columns = "Z_PK", marks = "?";
  for (const auto& a : entity.attributes) columns += ", " + quoted(a.name), marks += ", ?";
  for (const auto& r : entity.relationships)
    if (!r.toMany) columns += ", " + quoted(toOneColumn(r.name)), marks += ", ?";
  // INSERT OR REPLACE writes the whole row, so an update overwrites every column.
  SQLite::Statement insert(*db_, "INSERT OR REPLACE INTO " + quoted(entity.name) + " (" + columns + ") VALUES (" +
                                     marks + ")");
  int index = 1;
  insert.bind(index++, static_cast<int64_t>(pk));
  for (const auto& a : entity.attributes) {
    const platform::Value& v = object.valueForKey(a.name);
    // A null secret is stored as NULL and is not sealed. A failed seal throws and rolls back the
    // whole write.
    if (a.secret && !v.isNull()) {
      auto sealed = sealer.seal(plainBytes(v), sealedAssociatedData(entity.name, a.name, pk));
      if (!sealed) throw std::runtime_error("a secret could not be sealed");
      bindValue(insert, index++, platform::Value(std::move(*sealed)));
    } else {
      bindValue(insert, index++, v);
    }
  }
  for (const auto& r : entity.relationships) {
    if (r.toMany) continue;
    // A missing to-one target is stored as NULL.
    if (auto target = object.toOne(r.name))
      insert.bind(index++, static_cast<int64_t>(target->objectID().primaryKey));
    else
      insert.bind(index++);
  }
  insert.exec();
  for (const auto& r : entity.relationships) {
    if (!storesJoinTable(entity, r, model_)) continue;
    const std::string table = joinTable(entity, r);
    // The join rows of this object are deleted and then reinserted from its current set, so
    // removed members disappear.
    SQLite::Statement clear(*db_, "DELETE FROM " + table + " WHERE Z_SOURCE = ?");
    clear.bind(1, static_cast<int64_t>(pk));
    clear.exec();
    // OR IGNORE turns a target listed twice into one row instead of a primary-key failure.
    SQLite::Statement add(*db_, "INSERT OR IGNORE INTO " + table + " (Z_SOURCE, Z_TARGET) VALUES (?, ?)");
    for (const auto& target : object.toMany(r.name)) {
      add.bind(1, static_cast<int64_t>(pk));
      add.bind(2, static_cast<int64_t>(target->objectID().primaryKey));
      add.exec();
      add.reset();
    }
  }
}

void DIZPersistentStoreCoordinator::deleteRow(const DIZManagedObjectID& id) {
  const auto* entity = model_.entity(id.entityName);
  // An ID whose entity the model does not know is ignored.
  if (!entity) return;
  SQLite::Statement remove(*db_, "DELETE FROM " + quoted(entity->name) + " WHERE Z_PK = ?");
  remove.bind(1, static_cast<int64_t>(id.primaryKey));
  remove.exec();
  // Join rows on either side go with the object.
  for (const auto& owner : model_.entities()) {
    for (const auto& r : owner.relationships) {
      if (!storesJoinTable(owner, r, model_)) continue;
      // A join table is cleared by Z_SOURCE when this entity owns the relationship, and otherwise
      // by Z_TARGET when the entity is its destination.
      const char* column = owner.name == entity->name ? "Z_SOURCE" : (r.destination == entity->name ? "Z_TARGET" : nullptr);
      if (!column) continue;
      SQLite::Statement unjoin(*db_, "DELETE FROM " + joinTable(owner, r) + " WHERE " + column + " = ?");
      unjoin.bind(1, static_cast<int64_t>(id.primaryKey));
      unjoin.exec();
    }
  }
}

void DIZPersistentStoreCoordinator::resealRows(const DIZSecretCipher& sealer) {
  for (const auto& entity : model_.entities()) {
    for (const auto& a : entity.attributes) {
      if (!a.secret) continue;
      SQLite::Statement query(*db_, "SELECT Z_PK, " + quoted(a.name) + " FROM " + quoted(entity.name) + " WHERE " +
                                        quoted(a.name) + " IS NOT NULL");
      SQLite::Statement update(*db_, "UPDATE " + quoted(entity.name) + " SET " + quoted(a.name) + " = ? WHERE Z_PK = ?");
      while (query.executeStep()) {
        const int64_t pk = query.getColumn(0).getInt64();
        const std::string associatedData = sealedAssociatedData(entity.name, a.name, pk);
        const platform::Value stored = readColumn(query.getColumn(1), DIZAttributeKind::Bytes);
        // Opens each stored secret with the current key and seals it again under `sealer`, keeping
        // the same associated data.
        auto plain = cipher_.open(*stored.asBytes(), associatedData);
        std::optional<platform::Bytes> resealed;
        if (plain) resealed = sealer.seal(*plain, associatedData);
        // The plaintext is overwritten as soon as it has been resealed, or has failed to reseal.
        if (plain) platform::clearBytes(*plain);
        if (plain && !resealed) throw std::runtime_error("a secret could not be sealed");
        // A secret the current key cannot open is set to NULL rather than carried over.
        if (resealed)
          update.bind(1, resealed->data(), static_cast<int>(resealed->size()));
        else
          update.bind(1);
        update.bind(2, static_cast<int64_t>(pk));
        update.exec();
        update.reset();
      }
    }
  }
}

bool DIZPersistentStoreCoordinator::write(const std::vector<const DIZManagedObject*>& changed,
                                          const std::vector<DIZManagedObjectID>& deleted, platform::Error* error) {
  // Seals with the current key and leaves stored secrets as they are.
  return writeWith(cipher_, changed, deleted, false, error);
}

bool DIZPersistentStoreCoordinator::writeUnderNewKey(const std::vector<const DIZManagedObject*>& changed,
                                                     const std::vector<DIZManagedObjectID>& deleted,
                                                     platform::Error* error) {
  // The new key replaces the old one in the keychain before any row is written under it.
  auto fresh = DIZSecretCipher::replaceInKeychain();
  if (!fresh) {
    if (error)
      *error = platform::Error(kErrorDomain, kOpenFailedCode,
                               {{"NSLocalizedDescription", "a new key for the store's secrets could not be stored"}});
    return false;
  }
  // If the transaction fails, the old key is written back to the keychain, because the rows on
  // disk are still sealed under it.
  if (!writeWith(*fresh, changed, deleted, true, error)) {
    // Nothing was written under the new key: the rows are still sealed under the old one.
    if (!cipher_.storeInKeychain()) platform::Log::write(kLogChannel, "the key of the store's secrets could not be put back");
    return false;
  }
  // The in-memory cipher changes only after the commit, so a failed attempt leaves the store using
  // the old key.
  cipher_ = std::move(*fresh);
  return true;
}

bool DIZPersistentStoreCoordinator::writeWith(const DIZSecretCipher& sealer,
                                              const std::vector<const DIZManagedObject*>& changed,
                                              const std::vector<DIZManagedObjectID>& deleted, bool resealKept,
                                              platform::Error* error) {
  try {
    SQLite::Transaction transaction(*db_);
    // Deleting first means resealRows never reseals a secret of a deleted row.
    for (const auto& id : deleted) deleteRow(id);
    if (resealKept) resealRows(sealer);
    // Changed rows are sealed with `sealer` after the reseal, so a resealed row is overwritten by
    // its current values.
    for (const auto* object : changed) writeRow(*object, sealer);
    // Saving the key counter in the same transaction means a primary key given out by
    // newPrimaryKey and committed is not handed out again after a restart.
    SQLite::Statement last(*db_, std::string("INSERT OR REPLACE INTO ") + kMetadataTable + " VALUES (?, ?)");
    last.bind(1, kLastKeyKey);
    last.bind(2, std::to_string(lastPrimaryKey_));
    last.exec();
    // The test hook runs after every statement and before the commit; a throw from it rolls the
    // write back.
    if (beforeCommit_) beforeCommit_();
    transaction.commit();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = platform::Error(kErrorDomain, kOpenFailedCode, {{"NSLocalizedDescription", e.what()}});
    return false;
  }
}
