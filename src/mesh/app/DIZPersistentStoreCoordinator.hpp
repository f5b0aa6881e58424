#pragma once
// The SQLite store behind the place store's contexts: one table per entity
// (column Z_PK, one column per attribute, one per to-one relationship), one
// join table per to-many relationship that its inverse does not already
// record, and a metadata table with the model version, the store's
// identifier and the last primary key handed out.
//
// Invariants: a write is one transaction, so a crash before its commit
// leaves the last committed state whole (WAL journal, synchronous FULL);
// primary keys are never reused, so an object URI kept in the user defaults
// names the same object after a restart or nothing; secret attributes are
// on disk only in their sealed form, under the one key the keychain keeps
// (a new key replaces it where deleted records must no longer open); the
// file is private to the user (0600).
// Every SQL text is built from the model's own names; values are bound.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesh/app/DIZManagedObject.hpp"
#include "mesh/app/DIZManagedObjectModel.hpp"
#include "mesh/app/DIZSecretCipher.hpp"
#include "platform/Error.hpp"

namespace SQLite {
class Database;
}

class DIZPersistentStoreCoordinator {
 public:
  // The error domain and code of a store that cannot be opened, and its
  // description and failure reason: the application's words for saved data
  // that cannot be opened (the start-up tells a person so in them).
  static constexpr const char* kErrorDomain = "DIZ_STORE_ERROR_DOMAIN";
  static constexpr long long kOpenFailedCode = 9999;
  static constexpr const char* kOpenFailedDescription = "Failed to initialize the application's saved data";
  static constexpr const char* kOpenFailedReason =
      "There was an error creating or loading the application's saved data.";

  // One stored object as read: attributes (secrets opened) and the primary
  // keys it points to through each to-one relationship.
  struct Row {
    std::string entityName;
    int64_t primaryKey = 0;
    platform::Value::Map values;
    std::map<std::string, int64_t> toOne;
  };
  // One row of a join table: `source` holds `target` in `relationship`.
  struct JoinRow {
    const DIZEntityDescription* entity;
    const DIZRelationshipDescription* relationship;
    int64_t source;
    int64_t target;
  };
  struct Snapshot {
    std::vector<Row> rows;
    std::vector<JoinRow> joins;
  };

  // Opens (or creates) the store at `path`. nullptr and `error` (domain
  // kErrorDomain, code kOpenFailedCode, the underlying reason in userInfo)
  // when the file cannot be opened, was written by another model, or the
  // secrets' key cannot be had.
  static std::shared_ptr<DIZPersistentStoreCoordinator> open(const DIZManagedObjectModel& model,
                                                             const std::string& path, platform::Error* error);
  ~DIZPersistentStoreCoordinator();

  const DIZManagedObjectModel& model() const { return model_; }
  const std::string& storeIdentifier() const { return storeIdentifier_; }
  const std::string& path() const { return path_; }
  int64_t newPrimaryKey() { return ++lastPrimaryKey_; }
  // The identifier that `uri` names in this store, when it is one of its URIs
  // for a known entity.
  std::optional<DIZManagedObjectID> managedObjectIDForURIRepresentation(const std::string& uri) const;

  // Every stored object, its secrets opened: the caller clears them
  // (clearSecrets) once it has taken what it keeps.
  std::optional<Snapshot> readAll(platform::Error* error);
  // Overwrites and removes the secrets a snapshot still holds.
  void clearSecrets(Snapshot& snapshot) const;
  // Writes `changed` (inserted or updated) and removes `deleted` in one transaction.
  bool write(const std::vector<const DIZManagedObject*>& changed, const std::vector<DIZManagedObjectID>& deleted,
             platform::Error* error);
  // The same, under a new key of the store's secrets that first replaces the
  // old one in the keychain: the secrets of every row that stays are sealed
  // anew under it in the same transaction, so nothing sealed under the old
  // key (the deleted rows, which the file and its log may still hold) opens
  // with a key the phone keeps. A transaction that fails puts the old key
  // back; a kill before it commits leaves rows that open with no key (the
  // store reads them without their secrets), never a deleted row that opens.
  bool writeUnderNewKey(const std::vector<const DIZManagedObject*>& changed,
                        const std::vector<DIZManagedObjectID>& deleted, platform::Error* error);

  // Test seam: runs inside the write transaction just before its commit.
  void setBeforeCommitHookForTesting(std::function<void()> hook) { beforeCommit_ = std::move(hook); }

 private:
  DIZPersistentStoreCoordinator(const DIZManagedObjectModel& model, std::string path,
                                std::unique_ptr<SQLite::Database> db, DIZSecretCipher cipher);
  void createSchema();
  void readMetadata();
  bool writeWith(const DIZSecretCipher& sealer, const std::vector<const DIZManagedObject*>& changed,
                 const std::vector<DIZManagedObjectID>& deleted, bool resealKept, platform::Error* error);
  void writeRow(const DIZManagedObject& object, const DIZSecretCipher& sealer);
  void deleteRow(const DIZManagedObjectID& id);
  // Seals every stored secret anew under `sealer`; one that does not open
  // under the current key is removed (it opens with no key).
  void resealRows(const DIZSecretCipher& sealer);
  std::string sealedAssociatedData(const std::string& entity, const std::string& attribute, int64_t pk) const;

  const DIZManagedObjectModel& model_;
  std::string path_;
  std::unique_ptr<SQLite::Database> db_;
  DIZSecretCipher cipher_;
  std::string storeIdentifier_;
  int64_t lastPrimaryKey_ = 0;
  std::function<void()> beforeCommit_;
};
