#pragma once
// The local cache's one entry for the rest of the application: the shared
// manager owns the store with its database connection, the serial queue on
// which all cache work runs, and the value cipher of the signed-in user.
//
// The database is the file "KastrelSS.sqlite3" in the home folder's NWCache/,
// opened once when the manager is made; when it cannot be opened the
// connection stays absent and cache work is skipped, until a sign-in tries
// again (openAgainIfUnusable). "The cache is open" means a connection and a
// cipher.
//
// Threads: any thread may call the manager. The store is made once at
// creation; the connection is set at creation, or later by a sign-in's try
// when there was none, and never replaced once there (under its own lock);
// the cipher is replaced under its own lock when the signed-in user changes,
// and a cipher handed out stays valid for the tasks that hold it.
// Completions run on the cache queue unless said otherwise.
//
// The cipher lives exactly as long as its key: it is used only while the
// user's key item is in the keychain, and whatever takes the key away (a
// sign-out, a password reset, a deleted configuration, another user) drops
// it, with every thread's remembered deciphered texts, on the cache queue,
// after the work already queued under it. The key bytes are cleared when the
// last task holding the cipher lets it go.
//
// Transitions (the manager's own state):
//   not created -> created, connection present or absent   shared()
//   no cipher -> cipher of user A (key read or made)       getCrypto()
//   cipher of user A -> cipher of user B                   getCrypto() (A's texts forgotten on the queue)
//   cipher of A -> no cipher (A's key gone from keychain)  getCrypto()
//   cipher -> no cipher, texts forgotten                   dropCrypto(), deleteAll(),
//                                                          deleteAllBeforeForgettingKey()
//   cipher made -> rows checked on the queue first         getCrypto(): rows it cannot read are set
//                                                          aside with their file; a file that cannot be
//                                                          moved leaves no cipher until a sign-in tries again
//   no connection -> connection                            openAgainIfUnusable(), once the file opens
//                                                          (migrated on the queue first)
//   rows kept unreadable -> checked again, set aside       openAgainIfUnusable(), once the file moves
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cache/CacheConnection.hpp"
#include "cache/Cryptogrpahy.hpp"
#include "platform/Dispatch.hpp"

class NWCacheStore;
struct Place;
struct Room;
struct Device;
struct SmartDevice;
class SmartBatten;
class SmartFan;
class GatewayDevice;
class WifiFan;
struct DeviceOpHistory;

class CacheManager {
 public:
  static constexpr const char* kFileName = "KastrelSS.sqlite3";
  static constexpr const char* kQueueLabel = "com.kastrel.cacheManager";

  using Places = std::vector<std::shared_ptr<Place>>;
  using Rooms = std::vector<std::shared_ptr<Room>>;
  using SmartDevices = std::vector<std::shared_ptr<SmartDevice>>;
  using Gateways = std::vector<std::shared_ptr<GatewayDevice>>;
  using WifiFans = std::vector<std::shared_ptr<WifiFan>>;
  using History = std::vector<std::shared_ptr<DeviceOpHistory>>;

  static CacheManager& shared();

  // Absent when the database could not be opened (and has not been since).
  std::shared_ptr<CacheConnection> connection() const;
  const NWCacheStore& cacheStore() const { return *store_; }
  // Only the cache's own code queues on it; the rest of the application asks
  // for a named operation below (scripts/check-layers holds to this).
  platform::DispatchQueue& cacheDispatchQueue() const { return *queue_; }

  // The cipher of the signed-in user (user default "userUid"); nothing while
  // no user id is stored, nothing when the key material cannot be had, and
  // nothing once the file is found to hold rows that a cipher could not read
  // and could not be set aside.
  // Each user has a random 256-bit key, made on first use and kept in the
  // keychain; the IV text (32 upper-case hexadecimal digits of a random UUID)
  // is made once for the phone and kept in the keychain too.
  std::shared_ptr<Cryptogrpahy> getCrypto();
  // Whether the cache is open: a database connection and the signed-in
  // user's cipher. Asking may write the keychain: the first time a user's
  // cipher is wanted, the user's key (and, on a new phone, the IV text) is
  // made and stored durably (getCrypto). Any thread.
  bool isOpen();
  // Queues on the cache queue, after the work already queued: the cipher is
  // dropped and every thread's remembered texts cleared. Whoever removes a
  // user's key calls it.
  void dropCrypto();
  // Whether a cipher is held (tests and diagnostics).
  bool holdsCrypto() const;
  // Whether the stored data cannot be opened: there is no connection (the
  // file could not be opened, or was not a database and could not be set
  // aside), or the file holds rows that the signed-in user's key cannot read
  // and could not be set aside. Makes the user's cipher when there is none
  // and waits for the check of its rows. Not on the cache queue.
  bool cannotBeOpened();
  // For a sign-in, before it saves its place: stored data that could not be
  // opened is tried again, so that an obstacle removed since (a folder in the
  // file's place, a file that could not be set aside) no longer keeps the
  // cache closed. Without a connection the file is opened again as at
  // creation (NWCacheStore::openAgain) and migrated as at the start
  // (migrateDatabase), on the cache queue before any other work with it;
  // rows that could not be read nor set aside are checked again by the next
  // cipher, which sets the file aside when it now can. Then whether the
  // cache can be used, as !cannotBeOpened() (waits). Not on the cache queue.
  bool openAgainIfUnusable();
  // For the wipe that forgets the user's key while there is no connection,
  // so that the rows written under it cannot be deleted now: every row of
  // the file is deleted when it next opens (at the next start, or by
  // openAgainIfUnusable), before anything reads or writes it, and the file is
  // not used while that cannot be done (NWCacheStore::markRowsOfForgottenKey,
  // a user default: inside a StoreWriteBatch it is stored with the batch).
  void deleteEveryRowAtNextOpen();

  // --- A sign-in's rows while it is under way (CacheManagerSignIn). A
  // sign-in that makes its user's key marks the cache's rows and that key as
  // its own first (keychain_item::kCacheSignInUnderway, naming the user, on
  // disk before the key is made), and the settings write that stores its
  // next screen removes the mark. A sign-in that ends without that write (a
  // kill, a status update refused) leaves the mark; the next sign-in of any
  // road, a place kept for another user and the next start delete what it
  // left, so no other user's cipher finds rows it cannot read and no key is
  // left that nobody uses.
  // Whether a sign-in's mark is stored (without making the manager).
  static bool signInLeftUnfinished();
  // For a sign-in's place: keepPlace, the rows and key marked first when the
  // signed-in user's key is still to be made. When the cache still cannot
  // be used, or the mark cannot be written or another user's unfinished
  // sign-in deleted, the completion is called at once, with false. Not on
  // the cache queue.
  void keepPlaceOfSignIn(std::shared_ptr<Place> place, std::function<void(bool)> completion);
  // For the write that stores a sign-in's next screen (its settings batch
  // open): the mark goes when it names the signed-in user.
  static void signInFinished();
  // For a start, whatever else is stored, and for a sign-in as it begins,
  // before anything reads the cache or stores the sign-in's state: with a
  // mark, every row goes (waits), then, in one write, the key it names, the
  // mark and, when the stored session is that user's, what the sign-in
  // stored of them: the user id (else a cipher would make that user a new
  // key), the place's identifiers and the pass-phrase values. Rows of a home that another user finished since
  // (that user's key made, a next screen stored) stay: only the key and the
  // mark go. With the cache closed the rows go when the file next opens
  // (deleteEveryRowAtNextOpen, in that write). Rows that cannot be deleted
  // keep the key and the mark; false then, or when the write failed. Not on
  // the cache queue; outside any settings batch.
  bool deleteWhatAnUnfinishedSignInLeft();

  // Queue the creation of every table (after a sign-in), or the migration of
  // an older file (at launch). Without a connection, nothing.
  void setupDatabase();
  void migrateDatabase();

  // For the place a screen opens next (a sign-in's, a new home's): another
  // user's unfinished sign-in deleted first (deleteAnotherUsersUnfinishedSignIn),
  // the file tried again when it could not be used (openAgainIfUnusable,
  // waits), the tables made, then savePlace. When the cache still cannot be
  // used, the completion is called at once, on the calling thread, with
  // false. Not on the cache queue.
  void keepPlace(std::shared_ptr<Place> place, std::function<void(bool)> completion);

  // Queues the writing of a whole place tree (PlaceTreeWriter); the
  // completion learns whether every list was written. When the cache is not
  // open, nothing is queued and the completion is called at once with false.
  void savePlace(std::optional<Places> places, std::function<void(bool)> completion);

  // Whether the cache is open and holds the place of that uid; waits.
  bool holdsPlace(const std::string& placeUid);

  // Queues the reading of one place tree (PlaceTreeReader). When the cache is
  // not open, the completion is called at once with nothing.
  void fetchPlaceTree(const std::string& placeUid, std::function<void(std::optional<Places>)> completion);

  // --- Row operations (CacheManagerOperations). Each runs its store
  // operation on the cache queue, asynchronously unless marked "waits", and
  // calls its completion once. When the cache is not open the completion is
  // called at once with the empty result (false for an outcome).
  void fetchDeviceById(int64_t ordinal, int64_t deviceId, std::function<void(std::shared_ptr<::Device>)> completion);
  void updateDeviceStatus(int64_t ordinal, int64_t deviceId, bool on, std::function<void(bool)> completion);
  void fetchRoomDeviceByName(const std::string& roomUid, const std::string& name,
                             std::function<void(std::shared_ptr<::Device>)> completion);
  void updateDeviceName(const std::string& uuid, const std::string& name, const std::string& deviceType,
                        std::function<void(bool)> completion);
  void fetchRoomByName(const std::string& name, std::function<void(std::shared_ptr<Room>)> completion);
  void updateRoomName(const std::string& uuid, const std::string& name, const std::string& roomType,
                      std::function<void(bool)> completion);

  void fetchUnsyncedDevices(const std::string& placeUid, std::function<void(SmartDevices)> completion);
  // Marks each device in list order; true when every one was marked.
  void markDevicesSynced(SmartDevices devices, std::function<void(bool)> completion);

  // The Care, zone and place screens' tree (NWCacheStore::fetchPlaces).
  void fetchPlaceAsync(const std::string& placeUid, bool favouriteRoomsOnly, bool favouriteDevicesOnly,
                       std::function<void(std::optional<Places>)> completion);
  void fetchCareDevices(const std::string& placeUid, bool favouriteRoomsOnly, bool favouriteDevicesOnly,
                        std::function<void(std::optional<Places>)> completion) {
    fetchPlaceAsync(placeUid, favouriteRoomsOnly, favouriteDevicesOnly, std::move(completion));
  }
  void fetchFavourites(const std::string& placeUid, bool favouriteRoomsOnly, bool favouriteDevicesOnly,
                       std::function<void(std::optional<Places>)> completion) {
    fetchPlaceAsync(placeUid, favouriteRoomsOnly, favouriteDevicesOnly, std::move(completion));
  }
  void fetchZone(const std::string& placeUid, bool favouriteRoomsOnly, bool favouriteDevicesOnly,
                 std::function<void(std::optional<Places>)> completion) {
    fetchPlaceAsync(placeUid, favouriteRoomsOnly, favouriteDevicesOnly, std::move(completion));
  }
  // The same tree for a screen's first frame; waits. Nothing when the cache
  // is not open.
  std::optional<Places> fetchPlaceNow(const std::string& placeUid, bool favouriteRoomsOnly,
                                      bool favouriteDevicesOnly);
  // The place's own row (its name), without its floors, for a header's first
  // frame; waits. Nothing when the cache is not open.
  std::optional<Places> fetchPlaceRowNow(const std::string& placeUid);
  // The place and Care screens' tree (all rooms, or the Care rooms, with
  // their loads) and the number of loads that are on in each of its rooms
  // (by room uuid, as countRoomDevicesOn counts them), read in one task, so
  // that the counts are those of the tree. Neither when the cache is not open.
  struct PlaceAndLoadsOn {
    std::optional<Places> places;
    std::map<std::string, int64_t> loadsOn;
  };
  void fetchPlaceWithLoadsOn(const std::string& placeUid, bool favouriteRoomsOnly,
                             std::function<void(PlaceAndLoadsOn)> completion);
  // The same for a screen's first frame; waits.
  PlaceAndLoadsOn fetchPlaceWithLoadsOnNow(const std::string& placeUid, bool favouriteRoomsOnly);
  void fetchRoomDevices(const std::string& roomUid, const std::string& placeUid, std::function<void(Rooms)> completion);
  // The same room for a screen's first frame; waits. Nothing when the cache
  // is not open.
  Rooms fetchRoomDevicesNow(const std::string& roomUid, const std::string& placeUid);
  // Wait.
  void updateRoomFavourite(const std::string& uuid, bool isFavourite, std::function<void(bool)> completion);
  void updateDeviceFavourite(const std::string& uuid, bool isFavourite, std::function<void(bool)> completion);

  void fetchSmartLoadsRoom(const std::string& placeUid, std::function<void(std::shared_ptr<Room>)> completion);
  void fetchDeviceIdsAndDmKeys(std::function<void(SmartDevices)> completion);
  // Waits.
  std::optional<std::string> fetchDeviceType(int64_t deviceId, const std::optional<std::string>& hardwareUid);

  // Battens and mesh fans (NWCacheStore's batten and fan rows).
  void fetchBatten(int64_t deviceId, std::function<void(std::shared_ptr<SmartBatten>)> completion);
  void fetchFan(int64_t deviceId, std::function<void(std::shared_ptr<SmartFan>)> completion);
  void updateBattenDimming(int64_t dimming, int64_t deviceId, std::function<void(bool)> completion);
  void updateBattenIntensity(int64_t intensity, int64_t deviceId, std::function<void(bool)> completion);
  void updateBattenWhite(int64_t warmWhite, int64_t coolWhite, int64_t deviceId, std::function<void(bool)> completion);
  void updateFanSpeed(int64_t deviceId, int64_t speed, std::function<void(bool)> completion);
  void updateFanUserSetSpeed(int64_t deviceId, int64_t userSetSpeed, std::function<void(bool)> completion);
  void deactivateBatten(int64_t deviceId, std::function<void(bool)> completion);
  void deactivateFan(int64_t deviceId, std::function<void(bool)> completion);
  void assignBattensAndFansToRoom(std::optional<std::string> placeUid, std::optional<std::string> roomUid,
                                  std::optional<std::string> floorUid, std::function<void(bool)> completion);
  void countActiveBattensAndFans(std::function<void(int64_t)> completion);

  // --- Writers of one list (CacheManagerWriters). The completion learns
  // whether the list was written; an absent list writes nothing and gives
  // false.
  void saveRooms(std::shared_ptr<Room> room, std::function<void(bool)> completion);
  void saveSwitchboards(std::optional<SmartDevices> boards, std::function<void(bool)> completion);
  void saveBattens(std::optional<std::vector<std::shared_ptr<SmartBatten>>> battens,
                   std::function<void(bool)> completion);
  void saveFans(std::optional<std::vector<std::shared_ptr<SmartFan>>> fans, std::function<void(bool)> completion);
  void saveWifiFans(std::optional<WifiFans> fans, std::function<void(bool)> completion);
  // The place's gateway flag, on the cache queue.
  void updatePlaceGateway(int64_t gwEnabled, const std::string& placeUuid, std::function<void(bool)> completion);
  void fetchFloors(const std::string& placeUid, std::function<void(std::optional<Places>)> completion) {
    fetchPlaceTree(placeUid, std::move(completion));
  }
  // Runs `task` on the cache queue when there is a connection.
  void runInCacheQueue(std::function<void()> task);
  void insertHistory(std::function<void()> job) { runInCacheQueue(std::move(job)); }

  // --- Loads and smart devices by identity (CacheManagerWriters).
  // The load of that uuid; a new Device when none.
  void fetchDevice(const std::optional<std::string>& uuid, std::function<void(std::shared_ptr<::Device>)> completion);
  // Forms for work already running on the cache queue with the connection
  // and cipher in hand: the store operation runs at once, then the
  // completion.
  static void fetchDevice(CacheConnection& connection, const std::optional<std::string>& uuid,
                          const Cryptogrpahy& crypto, const std::function<void(std::shared_ptr<::Device>)>& completion);
  static void fetchSwitchboard(CacheConnection& connection, int64_t deviceId,
                               const std::optional<std::string>& hardwareUid, const Cryptogrpahy& crypto,
                               const std::function<void(std::optional<std::string>)>& completion);
  static void updateDeviceStatus(CacheConnection& connection, int64_t ordinal, int64_t deviceId, bool on,
                                 const Cryptogrpahy& crypto, const std::function<void(bool)>& completion);
  void fetchSmartDevice(const std::optional<std::string>& hardwareUid, std::optional<int64_t> deviceId,
                        std::function<void(std::shared_ptr<SmartDevice>)> completion);
  void updateSwitchboardDiagnostics(std::shared_ptr<SmartDevice> device, std::function<void(bool)> completion);

  // --- Gateways (CacheManagerGateways). Updates report whether they ran.
  void countActiveGateways(std::function<void(int64_t)> completion);
  void fetchGateways(std::function<void(Gateways)> completion);
  void fetchGateways(const std::string& /*unused*/, std::function<void(Gateways)> completion) {
    fetchGateways(std::move(completion));
  }
  // The live gateway of that id; a new GatewayDevice when none.
  void fetchGateway(std::optional<int64_t> deviceId, std::function<void(std::shared_ptr<GatewayDevice>)> completion);
  void deactivateGateway(int64_t deviceId, std::function<void(bool)> completion);
  void updateGatewayActive(int64_t deviceId, std::function<void(bool)> completion) {
    deactivateGateway(deviceId, std::move(completion));
  }
  void updateGatewayWifi(const std::string& ssid, std::optional<int64_t> deviceId,
                         std::optional<std::string> macAddress, std::optional<std::string> latitude,
                         std::optional<std::string> longitude, std::function<void(bool)> completion);
  void updateGatewayTest(std::optional<int64_t> testResult, std::optional<int64_t> deviceId,
                         std::function<void(bool)> completion);
  void updateGatewayHub(const std::string& deviceMetaUid, const std::string& hubDeviceUid, const std::string& hubName,
                        const std::string& secondaryKey, std::function<void(bool)> completion);
  void updateGatewayName(std::shared_ptr<GatewayDevice> gateway, std::function<void(bool)> completion);

  // --- Wi-Fi fans (CacheManagerWifiFans).
  void fetchWifiFans(std::function<void(WifiFans)> completion);
  // The same list for a screen's first frame; waits.
  WifiFans fetchWifiFansNow();
  // The live fan of that key; a new WifiFan when none, nothing when the
  // query failed.
  void fetchWifiFanByMeta(const std::string& deviceMetaUid, std::function<void(std::shared_ptr<WifiFan>)> completion);
  void fetchWifiFanWithMac(const std::string& macAddress, std::function<void(std::shared_ptr<WifiFan>)> completion);
  void fetchWifiFanByMetaUid(const std::string& deviceMetaUid,
                             std::function<void(std::shared_ptr<WifiFan>)> completion) {
    fetchWifiFanByMeta(deviceMetaUid, std::move(completion));
  }
  void fetchWifiFanByMacAddress(const std::string& macAddress,
                                std::function<void(std::shared_ptr<WifiFan>)> completion) {
    fetchWifiFanWithMac(macAddress, std::move(completion));
  }
  void fetchWifiFanByName(const std::optional<std::string>& name,
                          std::function<void(std::shared_ptr<WifiFan>)> completion);
  void fetchPendingWifiFans(std::function<void(WifiFans)> completion);
  void clearWifiFanUpdateTimes(std::function<void(bool)> completion);
  void updateWifiFanProvisioned(std::shared_ptr<WifiFan> fan, std::shared_ptr<SmartDevice> device,
                                std::function<void(bool)> completion);
  void updateWifiFanName(std::shared_ptr<WifiFan> fan, std::function<void(bool)> completion);
  void updateWifiFanNameAndRoom(std::shared_ptr<WifiFan> fan, std::function<void(bool)> completion) {
    updateWifiFanName(std::move(fan), std::move(completion));
  }
  void updateWifiFanSpeed(const std::string& macAddress, int64_t value, std::function<void(bool)> completion);
  void updateWifiFanUserSetSpeed(const std::string& macAddress, int64_t value, std::function<void(bool)> completion);
  void deleteWifiFan(const std::string& macAddress, std::function<void(bool)> completion);
  void deleteWifiFan(const std::string& /*deviceMetaUid, unused*/, const std::string& macAddress,
                     std::function<void(bool)> completion) {
    deleteWifiFan(macAddress, std::move(completion));
  }

  // --- The operation history (no cipher needed).
  void fetchUnsyncedHistory(std::function<void(History)> completion);
  void markHistorySynced(std::optional<int64_t> id, std::function<void(bool)> completion);

  // --- Work handed over by the connectivity, set-up and screen code
  // (CacheManagerTasks), with the row operations' rules.
  // A fan's reported state in one transaction: the level the user set, when
  // reported, then the power; a mesh fan when meshDeviceId >= 1, else the
  // Wi-Fi fan of that MAC address (nothing is written for a Wi-Fi fan
  // without one). The completion runs after the commit.
  void storeFanState(int64_t meshDeviceId, std::optional<std::string> macAddress, std::optional<int> level,
                     int power, std::function<void()> completion);
  // A switchboard's report: each (ordinal, on) in one transaction.
  void storeSwitchStates(int64_t deviceId, std::vector<std::pair<int64_t, bool>> states);
  // A Wi-Fi fan's live-status time (none: not connected).
  void storeWifiFanLiveTime(const std::string& macAddress, std::optional<double> time);
  // A command's history record, named after the load of that uuid; the
  // completion learns whether it was inserted (false when no such load).
  void recordHistory(DeviceOpHistory record, const std::string& deviceUid, std::function<void(bool)> completion);
  // Marks each record synced, in list order, in one task.
  void markAllHistorySynced(History records, std::function<void()> completion);
  // The MAC address of the gateway of that id; waits. Nothing when closed.
  std::optional<std::string> fetchGatewayMac(int64_t deviceId);
  // Replaces the cached place with this one in one transaction, the tables
  // made first: the old place is never erased without the new one written.
  void replacePlace(std::shared_ptr<Place> place, std::function<void(bool)> completion);
  // As replacePlace, then whether the new place has an active gateway (false
  // when it was not saved).
  void replacePlaceCountingGateways(std::shared_ptr<Place> place,
                                    std::function<void(bool saved, bool hasGateway)> completion);
  // The number of loads that are on in each room (by room uuid), counted on
  // the queue without making the caller wait; nothing when closed. The one
  // count of switched-on loads: the place, floor, room and Care screens ask it
  // through RoomLoadCounter.
  void countRoomDevicesOn(std::vector<std::string> roomUids,
                          std::function<void(std::optional<std::map<std::string, int64_t>>)> completion);
  // The same counts for a screen's first frame; waits.
  std::optional<std::map<std::string, int64_t>> countRoomDevicesOnNow(const std::vector<std::string>& roomUids);

  // Empty the place tables, or every table of the user's data; the
  // completion learns whether the tables were emptied (all or none).
  // deleteAll also drops the cipher and the remembered texts before its
  // completion runs (the next use reads or makes the key again).
  void deletePlace(std::function<void(bool)> completion);
  void deleteAll(std::function<void(bool)> completion);
  // For the wipe that forgets the user's key: as deleteAll, and the rows
  // deleteAll keeps (battens, fans, installer authorisations), which nobody
  // could read once the key is gone, so the next cipher's check finds no row
  // it cannot read. And every copy of the file set aside
  // (removeSetAsideCopies): its rows are under another key or an older one,
  // or it is no database at all, and it goes because nothing reads it again.
  // The copies go and the cipher is dropped also when the tables could not be
  // emptied.
  void deleteAllBeforeForgettingKey(std::function<void(bool)> completion);
  // For a sign-in refused after it made its user's key: every row (all of
  // them written under that key) goes and the cipher is dropped; the copies
  // set aside stay. The completion learns whether no row is left: true also
  // without a connection (none was ever made in this process, so nothing was
  // written).
  void deleteEveryRow(std::function<void(bool)> completion);
  // Queues on the cache queue the removal of every copy of the file set aside
  // (NWCacheStore::removeSetAsideCopies), with or without a connection.
  void removeSetAsideCopies();

  CacheManager();
  ~CacheManager();

 private:
  // Runs `work(connection)` on the cache queue when there is a connection,
  // else `closed()` at once.
  template <typename Work, typename Closed>
  void whenConnected(Work work, Closed closed) {
    auto connection = this->connection();
    if (!connection) return closed();
    queue_->async([connection = std::move(connection), work = std::move(work)]() mutable { work(*connection); });
  }

  // Runs `work(connection, crypto)` on the cache queue (waiting for it when
  // `wait`) when the cache is open, else `closed()` at once.
  template <typename Work, typename Closed>
  void whenOpen(Work work, Closed closed, bool wait = false) {
    auto connection = this->connection();
    auto crypto = connection ? getCrypto() : nullptr;
    if (!crypto) return closed();
    auto task = [connection = std::move(connection), crypto, work = std::move(work)]() mutable {
      work(*connection, *crypto);
    };
    if (wait) {
      queue_->sync(std::move(task));
    } else {
      queue_->async(std::move(task));
    }
  }

  // Runs `read(connection, crypto)` on the cache queue and waits for its
  // result; nothing when the cache is not open. The one way a screen reads
  // what its first frame shows (the "...Now" operations): a queued read
  // would answer only after that frame is drawn.
  template <typename Read>
  auto readNow(Read read) -> std::optional<decltype(read(std::declval<CacheConnection&>(),
                                                         std::declval<Cryptogrpahy&>()))> {
    std::optional<decltype(read(std::declval<CacheConnection&>(), std::declval<Cryptogrpahy&>()))> result;
    whenOpen([&](CacheConnection& c, Cryptogrpahy& k) { result = read(c, k); }, [] {}, /*wait=*/true);
    return result;
  }

  // The connection and the store's retry, under connectionMutex_.
  mutable std::mutex connectionMutex_;
  std::shared_ptr<CacheConnection> connection_;
  std::unique_ptr<NWCacheStore> store_;
  std::shared_ptr<platform::DispatchQueue> queue_;
  // The cipher and whose it is, shared with the queued tasks that drop it.
  struct CryptoSlot {
    mutable std::mutex mutex;
    std::string user;
    std::shared_ptr<Cryptogrpahy> crypto;
    // The file holds rows that a cipher could not read and could not be set
    // aside: no cipher is made again until a sign-in tries the file again.
    bool unreadableRowsKept = false;
    void drop();
  };
  // Without a connection, the file opened again (NWCacheStore::openAgain),
  // migrated on the queue before anything else, and a cipher made while
  // there was none dropped, so that the next one is checked against the
  // file. The connection, absent when the file still cannot be opened.
  std::shared_ptr<CacheConnection> openFileAgainIfClosed();
  // On the cache queue, waiting for it: every row deleted and the cipher
  // dropped with its texts. Whether the rows went.
  bool deleteEveryRowNow(CacheConnection& connection);
  // keepPlaceOfSignIn's marking, the connection open.
  bool markSignInUnderway(const std::string& user);
  // For a place about to be kept: a mark of another user than the signed-in
  // one goes first, with every row and that user's key (the new place
  // replaces the rows). True when there is none, or once it is gone.
  bool deleteAnotherUsersUnfinishedSignIn();
  // The rows (when `deleteRows`), then in one write the key of `user`, the
  // mark and the user id when it is `user`'s. False when the rows or the
  // write could not be.
  bool forgetUnfinishedSignIn(const std::string& user, bool deleteRows);
  // Queues the check of the cache's rows against a cipher just made
  // (NWCacheStore::rowsReadableWith), setting the file aside when they fail.
  void checkRowsReadable(std::shared_ptr<Cryptogrpahy> crypto);
  std::shared_ptr<CryptoSlot> cryptoSlot_ = std::make_shared<CryptoSlot>();
};
