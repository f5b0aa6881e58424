#pragma once
// The cache's store: the database file "KastrelSS.sqlite3" in the home
// folder's NWCache/, its one connection, and every statement run on it.
//
// An NWCacheStore object finds the folder, creates it and the file (readable
// by the owner only) and opens the connection, once per process, or again
// when a sign-in finds none (openAgain); the connection is closed and opened
// again only to set aside a file whose rows the user's key cannot read
// (setAsideUnreadableRows). The operations are
// static: each takes the open connection first and, where it stores or
// compares values, the user's cipher last. Values are stored and compared enciphered (Cryptogrpahy), so a filter
// on a column compares it with the enciphered wanted value.
//
// Threads: the operations run on the caller's thread, which is the cache
// queue except for the few direct readers and writers (fetchGatewayEnabled,
// updatePlaceGateway); the connection serialises them. A lookup or update
// whose key is absent or empty runs no statement: it would otherwise match
// every row whose key is NULL.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cache/CacheConnection.hpp"
#include "cache/FileAccessor.hpp"

struct Place;
struct Floor;
struct Room;
struct SmartDevice;
struct Device;  // named ::Device below: screens bring a widget class of the same name into scope
class SmartBatten;
class SmartFan;
class GatewayDevice;
class WifiFan;
struct DeviceOpHistory;
class Cryptogrpahy;
struct CacheTable;

class NWCacheStore {
 public:
  static constexpr double kVersion = 1.0;
  static constexpr const char* kFileName = "KastrelSS.sqlite3";
  static constexpr const char* kFolderName = "NWCache";
  // What a file set aside because it is not a database is named after
  // (FileManager::setAside).
  static constexpr const char* kSetAsideLabel = "not-a-database";
  // And a file set aside because its rows cannot be read with the user's key.
  static constexpr const char* kUnreadableRowsLabel = "unreadable-rows";

  template <typename T>
  using List = std::vector<std::shared_ptr<T>>;

  // Creates the folder (through its FileAccessor) and an empty file when
  // missing, then opens the connection, deletes the rows of a key forgotten
  // while the file could not be opened (deleteRowsOfForgottenKey) and drops
  // the indexes that earlier versions added; failures are logged and leave
  // connection() absent. A file that is not a database (or whose schema
  // cannot be read) is set aside beside itself with its log files, and a new
  // empty one opened.
  NWCacheStore();
  // Without a connection, the steps of the creation again (the folder, the
  // file, the connection, a file that is not a database set aside, the rows
  // of a forgotten key deleted), for a sign-in after the file could not be
  // opened: an obstacle since removed no longer keeps the cache closed. The
  // connection, absent when it still cannot be opened; an open one is kept
  // as it is.
  const std::shared_ptr<CacheConnection>& openAgain();
  const std::string& applicationSupportPath() const { return applicationSupportPath_; }
  const FileAccessor& fileAccessor() const { return fileAccessor_; }
  std::string filePath() const;
  const std::shared_ptr<CacheConnection>& connection() const { return connection_; }

  // --- Schema: creating tables and bringing older files up to date. Each
  // step looks at the file itself; running either sequence again changes
  // nothing.
  // Creates every table, and the columns later layouts added.
  static void setupTables(CacheConnection& connection);
  // Adds the columns older files lack and the tables they may not have.
  static void migrateTables(CacheConnection& connection);
  // Creates one table of CacheSchema when missing, logs its line ("NWCache -
  // PlaceData table created", or its failure prefix and the description), and
  // runs its column step (place, switchboards). True when the CREATE ran.
  static bool createTable(CacheConnection& connection, const CacheTable& table);
  // One table each, by name: createTable with that table of CacheSchema (the
  // set-up and the migration walk CacheSchema themselves).
  static bool createPlaceTable(CacheConnection& connection);
  static bool createFloorTable(CacheConnection& connection);
  static bool createRoomTable(CacheConnection& connection);
  static bool createSwitchboardTable(CacheConnection& connection);
  static bool createDeviceTable(CacheConnection& connection);
  static bool createPlaceAuthConfigTable(CacheConnection& connection);
  static bool createGatewayTable(CacheConnection& connection);
  static bool createWifiFanTable(CacheConnection& connection);
  // Silent: a failed test counts as absent, a failed addition is dropped.
  static void addPlaceGatewayColumn(CacheConnection& connection);
  static void addSwitchboardColumns(CacheConnection& connection);
  static bool columnExists(CacheConnection& connection, const std::string& column, const std::string& table);
  // Drops every index that a statement added (earlier versions indexed the
  // lookups' columns): the file keeps those of its UNIQUE columns and primary
  // keys, and the one on the switch boards' `roomUid` that the set-up makes
  // for the place pages' room reads. Run when the store opens the file.
  static void dropAddedIndexes(CacheConnection& connection);

  // --- Row writers: one INSERT OR REPLACE per table, run for every object
  // of the list in one transaction; a failing row rolls the whole list back.
  // An empty list writes nothing and succeeds. Each logs one line and
  // returns whether the list was written.
  static bool insertPlaces(CacheConnection& connection, const List<Place>& places, const Cryptogrpahy& crypto);
  // Only floors with at least one room that has switch boards.
  static bool insertFloors(CacheConnection& connection, const List<Floor>& floors, const Cryptogrpahy& crypto);
  static bool insertRooms(CacheConnection& connection, const List<Room>& rooms, const Cryptogrpahy& crypto);
  static bool insertSwitchboards(CacheConnection& connection, const List<SmartDevice>& boards,
                                 const Cryptogrpahy& crypto);
  static bool insertDevices(CacheConnection& connection, const List<::Device>& loads, const Cryptogrpahy& crypto);
  static bool insertBattens(CacheConnection& connection, const List<SmartBatten>& battens, const Cryptogrpahy& crypto);
  static bool insertFans(CacheConnection& connection, const List<SmartFan>& fans, const Cryptogrpahy& crypto);
  static bool insertGateways(CacheConnection& connection, const List<GatewayDevice>& gateways,
                             const Cryptogrpahy& crypto);
  static bool insertWifiFans(CacheConnection& connection, const List<WifiFan>& fans, const Cryptogrpahy& crypto);
  // insertWifiFans with its outcome handed to `completion`; an empty list
  // gives false.
  static void saveWifiFans(CacheConnection& connection, const List<WifiFan>& fans, const Cryptogrpahy& crypto,
                           const std::function<void(bool)>& completion);
  // Whether a room belongs in the place tree's room step: it has switch
  // boards, or its type reads "smartloads" once blanks go and case is folded.
  static bool roomQualifies(const Room& room);
  // Whether a room type reads "smartloads" once blanks go and case is folded.
  static bool isSmartLoadsType(const std::string& roomType);

  // --- Row readers: one new object per row of CacheRecordMap::selectSql().
  static std::shared_ptr<Place> placeFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto);
  static std::shared_ptr<Floor> floorFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto);
  static std::shared_ptr<Room> roomFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto);
  static std::shared_ptr<SmartDevice> smartDeviceFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto);
  static std::shared_ptr<::Device> deviceFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto);
  static std::shared_ptr<GatewayDevice> gatewayFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto);
  static std::shared_ptr<WifiFan> wifiFanFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto);
  static std::shared_ptr<SmartBatten> battenFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto);
  static std::shared_ptr<SmartFan> fanFromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto);

  // --- The place tree (PlaceTreeReader): the place with its floors (last
  // written first), rooms, switch boards and their loads, gateways and Wi-Fi
  // fans. A database error ends the walk and gives what was read so far.
  static List<Place> fetchPlaceTree(CacheConnection& connection, const std::string& placeUid,
                                    const Cryptogrpahy& crypto);

  // Whether a place row of that uuid is stored.
  static bool hasPlace(CacheConnection& connection, const std::string& placeUuid, const Cryptogrpahy& crypto);
  // --- The place's gateway flag. Both may be called on any thread.
  // The deciphered `gwEnabled`; nothing when no row has the uuid, the value
  // is NULL or does not decode, or on a database error.
  static std::optional<int64_t> fetchGatewayEnabled(CacheConnection& connection, const std::string& placeUuid,
                                                    const Cryptogrpahy& crypto);
  // Stores the flag (callers pass 1 or 0) in the place row with that uuid and
  // logs "NWCache - Update successful Place", or on a database error
  // "NWCache - Update error Place " with its description. True when stored.
  static bool updatePlaceGateway(CacheConnection& connection, int64_t gwEnabled, const std::string& placeUuid,
                                 const Cryptogrpahy& crypto);

  // --- Loads, rooms and places, one row at a time (NWCacheStoreQueries).
  // Keys absent or empty run nothing: reads give their empty result, updates
  // false. Updates return whether the statement ran (a row matched or not)
  // and log their success or error line.
  // The last load with that ordinal on the board of that mesh device id; a
  // new Device when none has.
  static std::shared_ptr<::Device> fetchDeviceById(CacheConnection& connection, int64_t ordinal, int64_t deviceId,
                                                   const Cryptogrpahy& crypto);
  static bool updateDeviceStatus(CacheConnection& connection, int64_t ordinal, int64_t deviceId, bool on,
                                 const Cryptogrpahy& crypto);
  // Loads of the room whose status is "1"; 0 on a database error.
  static int64_t countRoomDevicesOn(CacheConnection& connection, const std::string& roomUid, const Cryptogrpahy& crypto);
  // The same for each of the rooms (every one of them a key of the answer),
  // counted in one query over the loads; an empty uid counts 0 and runs
  // nothing.
  static std::map<std::string, int64_t> countRoomsDevicesOn(CacheConnection& connection,
                                                            const std::vector<std::string>& roomUids,
                                                            const Cryptogrpahy& crypto);
  static std::shared_ptr<::Device> fetchRoomDeviceByName(CacheConnection& connection, const std::string& roomUid,
                                                         const std::string& name, const Cryptogrpahy& crypto);
  static bool updateDeviceName(CacheConnection& connection, const std::string& uuid, const std::string& name,
                               const std::string& deviceType, const Cryptogrpahy& crypto);
  // A room of that name in any floor or place, or nothing.
  static std::shared_ptr<Room> fetchRoomByName(CacheConnection& connection, const std::string& name,
                                               const Cryptogrpahy& crypto);
  static bool updateRoomName(CacheConnection& connection, const std::string& uuid, const std::string& name,
                             const std::string& roomType, const Cryptogrpahy& crypto);

  // --- The gateway and Wi-Fi fans (NWCacheStoreFanQueries); any thread.
  // The MAC address of the first gateway with that mesh device id.
  static std::optional<std::string> fetchGatewayMac(CacheConnection& connection, std::optional<int64_t> deviceId,
                                                    const Cryptogrpahy& crypto);
  // The status of the active fan with that MAC address; 0 when none.
  static int64_t fetchWifiFanStatus(CacheConnection& connection, const std::optional<std::string>& macAddress,
                                    const Cryptogrpahy& crypto);
  // Stores the fan's update time (NULL when none) and sets its status to 2
  // unless it reads 2 already; the fan is found by MAC address, or by uuid
  // when no MAC address is given. False when neither is given or on an error.
  static bool updateWifiFanStatus(CacheConnection& connection, std::optional<double> time,
                                  const std::optional<std::string>& macAddress, const std::optional<std::string>& uuid,
                                  const Cryptogrpahy& crypto);

  // --- Switch board lookups and the Smart Loads room (NWCacheStoreBoardLookups).
  static constexpr const char* kSmartLoadsRoomType = "Smart Loads";
  // Every cached switch board as a new SmartDevice holding only its mesh
  // device id and device key; empty on a database error.
  static List<SmartDevice> fetchDeviceIdsAndDmKeys(CacheConnection& connection, const Cryptogrpahy& crypto);
  // The kind of the last switch board with that hardware uid, or, when none
  // is given, with that mesh device id.
  static std::optional<std::string> fetchDeviceType(CacheConnection& connection, int64_t deviceId,
                                                    const std::optional<std::string>& hardwareUid,
                                                    const Cryptogrpahy& crypto);
  // The place's last room of type "Smart Loads", or a new Room.
  static std::shared_ptr<Room> fetchSmartLoadsRoom(CacheConnection& connection, const std::string& placeUid,
                                                   const Cryptogrpahy& crypto);

  // --- Battens and mesh fans by mesh device id (NWCacheStoreBattenFans).
  // Updates return whether they ran and log "NWCache -  error Smart batten "
  // with the description otherwise.
  // The last batten with that id, or a new SmartBatten.
  static std::shared_ptr<SmartBatten> fetchBatten(CacheConnection& connection, int64_t deviceId,
                                                  const Cryptogrpahy& crypto);
  // The last fan with that id, or nothing.
  static std::shared_ptr<SmartFan> fetchFan(CacheConnection& connection, int64_t deviceId, const Cryptogrpahy& crypto);
  static bool updateBattenDimming(CacheConnection& connection, int64_t dimming, int64_t deviceId,
                                  const Cryptogrpahy& crypto);
  static bool updateBattenIntensity(CacheConnection& connection, int64_t intensity, int64_t deviceId,
                                    const Cryptogrpahy& crypto);
  static bool updateBattenWhite(CacheConnection& connection, int64_t warmWhite, int64_t coolWhite, int64_t deviceId,
                                const Cryptogrpahy& crypto);
  static bool updateFanSpeed(CacheConnection& connection, int64_t deviceId, int64_t speed, const Cryptogrpahy& crypto);
  static bool updateFanUserSetSpeed(CacheConnection& connection, int64_t deviceId, int64_t userSetSpeed,
                                    const Cryptogrpahy& crypto);
  // Marks the device inactive in its own table and its switch board row, in
  // one transaction.
  static bool deactivateBatten(CacheConnection& connection, int64_t deviceId, const Cryptogrpahy& crypto);
  static bool deactivateFan(CacheConnection& connection, int64_t deviceId, const Cryptogrpahy& crypto);
  // Puts the place's battens, and the switch boards of its battens and
  // fans, into the room; needs all three uids; one transaction.
  static bool assignBattensAndFansToRoom(CacheConnection& connection, const std::optional<std::string>& placeUid,
                                         const std::optional<std::string>& roomUid,
                                         const std::optional<std::string>& floorUid, const Cryptogrpahy& crypto);
  // Active battens plus active fans; 0 when either table cannot be read.
  static int64_t countActiveBattensAndFans(CacheConnection& connection, const Cryptogrpahy& crypto);

  // --- Devices changed on the phone and not yet uploaded (NWCacheStoreSync).
  // The place's switch boards marked "0", each with its gateways of the place
  // and its Wi-Fi fans. A failing query logs and gives the list so far.
  static List<SmartDevice> fetchUnsyncedDevices(CacheConnection& connection, const std::string& placeUid,
                                                const Cryptogrpahy& crypto);
  // Marks the device's own row (by its uid) synced; false without a uid or
  // on a database error.
  static bool markDeviceSynced(CacheConnection& connection, const SmartDevice& device, const Cryptogrpahy& crypto);

  // --- Care marks and the room screen (NWCacheStoreFavourites).
  // The place tree for the Care, zone and place screens: active switch
  // boards only, no Wi-Fi fans, floors in row order; optionally only the
  // favourite rooms and only the favourite loads.
  static List<Place> fetchPlaces(CacheConnection& connection, const std::string& placeUid, bool favouriteRoomsOnly,
                                 bool favouriteDevicesOnly, const Cryptogrpahy& crypto);
  // The place's own row, without its floors.
  static List<Place> fetchPlaceRow(CacheConnection& connection, const std::string& placeUid,
                                   const Cryptogrpahy& crypto);
  // The room of the place with its active switch boards of the place, their
  // loads (row order) and gateways (by the board's uid).
  static List<Room> fetchRoomWithDevices(CacheConnection& connection, const std::string& roomUid,
                                         const std::string& placeUid, const Cryptogrpahy& crypto);
  static bool updateRoomFavourite(CacheConnection& connection, const std::string& uuid, bool isFavourite,
                                  const Cryptogrpahy& crypto);
  static bool updateDeviceFavourite(CacheConnection& connection, const std::string& uuid, bool isFavourite,
                                    const Cryptogrpahy& crypto);

  // --- Gateway rows (NWCacheStoreGateways). A gateway has a `Gateway` row
  // and a `switchboards` row under the same mesh device id; "live" rows have
  // `active` "1". Operations that change both tables change both or neither.
  // Without their key they run nothing, log that, and report false.
  static int64_t countActiveGateways(CacheConnection& connection, const Cryptogrpahy& crypto);
  // Both rows of the id (live or not) set inactive.
  static bool deactivateGateway(CacheConnection& connection, int64_t deviceId, const Cryptogrpahy& crypto);
  static List<GatewayDevice> fetchActiveGateways(CacheConnection& connection, const Cryptogrpahy& crypto);
  // The last live gateway of that id; a new GatewayDevice when none (or no id).
  static std::shared_ptr<GatewayDevice> fetchGateway(CacheConnection& connection, std::optional<int64_t> deviceId,
                                                     const Cryptogrpahy& crypto);
  // After the gateway joined the home network: its network name, status 1
  // and MAC address; its switch board row takes the MAC address as hardware
  // uid, the location, and "0" for not yet uploaded. Logs "Updated".
  static bool updateGatewayWifi(CacheConnection& connection, const std::string& ssid, std::optional<int64_t> deviceId,
                                const std::optional<std::string>& macAddress,
                                const std::optional<std::string>& latitude,
                                const std::optional<std::string>& longitude, const Cryptogrpahy& crypto);
  // The self-test's result, and status 2. Logs "Updated".
  static bool updateGatewayTest(CacheConnection& connection, std::optional<int64_t> testResult,
                                std::optional<int64_t> deviceId, const Cryptogrpahy& crypto);
  // The hub identity the cloud gave the gateway. Logs "Updated HUb uid".
  static bool updateGatewayHub(CacheConnection& connection, const std::string& deviceMetaUid,
                               const std::string& hubDeviceUid, const std::string& hubName,
                               const std::string& secondaryKey, const Cryptogrpahy& crypto);
  // The gateway's name, floor and room in both rows; the switch board row is
  // marked not yet uploaded.
  static bool updateGatewayName(CacheConnection& connection, const std::shared_ptr<GatewayDevice>& gateway,
                                const Cryptogrpahy& crypto);

  // --- Wi-Fi fan rows (NWCacheStoreWifiFans). A Wi-Fi fan has a `WifiFan`
  // row and a `switchboards` row whose hardware uid is the fan's MAC address.
  // Same rules as the gateway rows.
  enum class WifiFanKey { deviceMetaUid, macAddress };
  // The last live fan whose key column holds `value`: a new WifiFan when
  // none does (or no value is given), nothing when the query fails.
  static std::shared_ptr<WifiFan> fetchActiveWifiFan(CacheConnection& connection, WifiFanKey key,
                                                     const std::string& value, const Cryptogrpahy& crypto);
  static std::shared_ptr<WifiFan> fetchWifiFanByDeviceMetaUid(CacheConnection& connection, const std::string& value,
                                                              const Cryptogrpahy& crypto);
  static std::shared_ptr<WifiFan> fetchWifiFanByMacAddress(CacheConnection& connection, const std::string& value,
                                                           const Cryptogrpahy& crypto);
  // Live fans that have a MAC address.
  static List<WifiFan> fetchWifiFansWithMac(CacheConnection& connection, const Cryptogrpahy& crypto);
  // Live fans without a MAC address but with their whole hub identity.
  static List<WifiFan> fetchPendingWifiFans(CacheConnection& connection, const Cryptogrpahy& crypto);
  // The first live fan with a MAC address and that name, or nothing.
  static std::shared_ptr<WifiFan> fetchWifiFanByName(CacheConnection& connection,
                                                     const std::optional<std::string>& name,
                                                     const Cryptogrpahy& crypto);
  // Forgets every live fan's last live-status time.
  static bool clearWifiFanUpdateTimes(CacheConnection& connection, const Cryptogrpahy& crypto);
  // After a fan joined the home network: its network details (row of its
  // device meta uid), then its switch board (row of its smart device uid)
  // with the phone's details, marked not yet uploaded.
  static bool updateProvisionedWifiFan(CacheConnection& connection, const WifiFan& fan, const SmartDevice& device,
                                       const Cryptogrpahy& crypto);
  // The phone's details in the switch board row of the device's uid, marked
  // not yet uploaded.
  static bool updateSwitchboardDiagnostics(CacheConnection& connection, const SmartDevice& device,
                                           const Cryptogrpahy& crypto);
  // Sets `column` (userSetSpeed or speed) of the live fan of that MAC address.
  static bool updateWifiFanSpeedColumn(CacheConnection& connection, const std::string& macAddress, int64_t value,
                                       const char* column, const Cryptogrpahy& crypto);
  static bool updateWifiFanUserSetSpeed(CacheConnection& connection, const std::string& macAddress, int64_t value,
                                        const Cryptogrpahy& crypto);
  static bool updateWifiFanSpeed(CacheConnection& connection, const std::string& macAddress, int64_t value,
                                 const Cryptogrpahy& crypto);
  // Both live rows of the MAC address set inactive and not yet uploaded.
  static bool deactivateWifiFan(CacheConnection& connection, const std::string& macAddress,
                                const Cryptogrpahy& crypto);
  // The fan's name, floor and room in both live rows of its MAC address; the
  // switch board row is marked not yet uploaded.
  static bool updateWifiFanNameAndRoom(CacheConnection& connection, const std::shared_ptr<WifiFan>& fan,
                                       const Cryptogrpahy& crypto);

  // --- Smart devices and loads by identity (NWCacheStoreDeviceLookups).
  // The first switch board of that hardware uid, else of that mesh device
  // id (live or not), with every Wi-Fi fan and gateway row of its uid;
  // nothing when none matches, no key is given, or a query fails.
  static std::shared_ptr<SmartDevice> fetchSmartDevice(CacheConnection& connection,
                                                       const std::optional<std::string>& hardwareUid,
                                                       std::optional<int64_t> deviceId, const Cryptogrpahy& crypto);
  // The load of that uuid; a new Device when none (or no uuid).
  static std::shared_ptr<::Device> fetchDeviceByUuid(CacheConnection& connection,
                                                     const std::optional<std::string>& uuid,
                                                     const Cryptogrpahy& crypto);

  // --- The device operation history (NWCacheStoreHistory): plain values,
  // no cipher.
  static std::shared_ptr<DeviceOpHistory> readHistoryRow(const CacheConnection::PlainRow& row);
  // Adds the record as a new row (its `id` is given by the store).
  static bool insertHistory(CacheConnection& connection, const DeviceOpHistory& record);
  // Records not yet uploaded (`isSynced` 0); empty on a database error.
  static List<DeviceOpHistory> fetchUnsyncedHistory(CacheConnection& connection);
  // Marks the record of that id uploaded; logs "Updated" or "Update Error".
  static bool markHistorySynced(CacheConnection& connection, std::optional<int64_t> id);

  // --- Rows written under another key (NWCacheStoreReadability): a key or
  // IV lost or replaced leaves rows that no query can match or read, which
  // would otherwise stay beside the place written next for ever.
  // Whether the rows decipher with `crypto`: every value of every place row,
  // and the identity of every row of the other enciphered tables. A table
  // that is missing or cannot be queried has no rows to lose. When a row does
  // not, `table` is told its table.
  static bool rowsReadableWith(CacheConnection& connection, const Cryptogrpahy& crypto, std::string* table = nullptr);
  // Sets the open file aside as unreadable with the user's key ("<file>.
  // unreadable-rows-<time>", with its log files) and opens a new one with
  // every table in its place, so the next sign-in downloads the place again.
  // `problem` goes on the log line. False (the file kept and open, said on the
  // log) when it cannot be moved.
  static bool setAsideUnreadableRows(CacheConnection& connection, const std::string& problem);
  // Removes every copy set aside beside the database file at `path`, of both
  // kinds, with their log files, for the sign-out. A copy holds rows under
  // another key or an older one, or is no database at all: it goes because
  // nothing reads it again. (Setting a file aside removes the older copies of
  // its kind: at most the newest of each is kept.)
  static void removeSetAsideCopies(const std::string& path);

  // --- Emptying the cache (NWCacheStoreDeletion). Each empties its tables
  // in one transaction: all of them, or, on a failure, none.
  // Places, floors, rooms, switch boards, loads, gateways and Wi-Fi fans.
  static bool deletePlace(CacheConnection& connection);
  // The same and the device operation history.
  static bool deleteAll(CacheConnection& connection);
  // The same and the rows deleteAll keeps (battens, fans and installer
  // authorisations): every row of the file, for the sign-out that forgets the
  // user's key, after which none of them could be read. A table the file
  // lacks holds nothing and is passed over.
  static bool deleteEveryRow(CacheConnection& connection);
  // For the sign-out that forgets the user's key while the file cannot be
  // opened, so that its rows cannot be deleted then: marks them, in the user
  // defaults (user_default::kCacheRowsOfForgottenKey), to be deleted when the
  // file next opens.
  static void markRowsOfForgottenKey();

 private:
  // Run as the file opens, before the connection is handed out: with the
  // mark, deletes every row (deleteEveryRow), then removes the mark. False,
  // the rows and the mark kept and said on the log, when they could not be
  // deleted: the file is then not used, so that nothing reads them or
  // writes beside them. True without the mark.
  static bool deleteRowsOfForgottenKey(CacheConnection& connection);
  // The folder, the file and the connection, as at creation.
  void open();
  // Sets the unreadable file aside and opens a new one in its place; null
  // (said on the log) when either cannot be done.
  std::shared_ptr<CacheConnection> openInPlaceOfUnreadable(const std::string& problem) const;
  // Sets the file at `path` aside under `label` with its log files and says
  // so on the log, with `problem`, removing the older copies under `label`;
  // the name it now has, or nothing.
  static std::optional<std::string> setAsideLogged(const std::string& path, const char* label,
                                                   const std::string& problem);

  std::string applicationSupportPath_;
  FileAccessor fileAccessor_;
  std::shared_ptr<CacheConnection> connection_;
};
