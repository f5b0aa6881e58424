#pragma once
// The mesh library's Bluetooth transport over bridge devices.
//
// Out: a model message (destination, opcode, parameters) becomes a sealed
// mesh control packet written to every connected bridge; a request with an
// id keeps a retransmission record until a reply with its TID arrives or the
// retries run out. In: every mesh packet the central hands over (service
// data of an advertisement, or a value a bridge notified, possibly in two
// parts) passes the echo and duplicate filters; association packets go to
// the association dispatcher, control packets are opened and handed to the
// registry's router.
//
// Thread: the main thread only (see MeshThread.hpp); no locks. The
// sequence-number store is the one part that writes from its own queue.
//
// Invariants:
//  - every record in mtlRetryObjects has a valid timer; a record leaves the
//    list exactly when its timer is invalidated;
//  - scannerState is true exactly while scannerSubcribers is not empty;
//  - a packet goes out only after its sequence number was reserved in the
//    SequenceNumberStore;
//  - the duplicate table holds codes seen in the last 60 seconds only, and
//    only codes of frames whose MAC verified or that the phone sent itself.
//
// Transitions of a retransmission record:
//   (none) --createMCP, N >= 1--------------------> pending   [createMCP]
//   pending --createMCP, same id------------------> pending, timer restarted
//   pending --tick, retries left------------------> pending, resent [mtlRetryEngine]
//   pending --tick, none left---------------------> gone, time-out reported [mtlRetryEngine]
//   pending --reply with its TID------------------> gone      [processMCP]
//   pending --cancel------------------------------> gone      [cancelRetriesForMeshId,
//                                                              killTransaction, cancelRetriesForDevice]
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "mesh/core/MeshAdvert.hpp"
#include "mesh/core/SequenceNumberStore.hpp"
#include "platform/Bytes.hpp"

class DIZMASPReceiver;
class MCPKeys;
namespace platform {
class Characteristic;
class Peripheral;
class Timer;
}  // namespace platform

// Told when a bridge in use was found not connected. Optional.
class MtlDelegate {
 public:
  virtual ~MtlDelegate() = default;
  virtual void bridgeNotFound() {}
};

// One pending request.
struct Retries {
  std::optional<int> deviceId;     // destination of the packet
  int retriesRemaining = 0;
  platform::Bytes meshPacket;      // unsealed, sequence number first, as last sent
  std::optional<int> meshId;       // the request id; absent for destination 0
  std::shared_ptr<platform::Timer> timer;

  // Records are compared by request id; one without counts as 0.
  int comparableId() const { return meshId.value_or(0); }
};

class DAVEDE {
 public:
  // Whoever wants the scanner on: a request id awaiting replies, or an object
  // (the service, for continuous scanning).
  using ScannerSubscriber = std::variant<long long, const void*>;

  static constexpr double kDuplicateWindowSeconds = 60.0;  // seen packets are remembered this long
  static constexpr uint16_t kDefaultSourceId = 0x8000;
  static constexpr uint8_t kDefaultTtl = 255;

  static DAVEDE& sharedInstance();
  DAVEDE();
  ~DAVEDE();
  DAVEDE(const DAVEDE&) = delete;
  DAVEDE& operator=(const DAVEDE&) = delete;

  // --- Receiving --------------------------------------------------------
  // 0 nothing for the mesh; 1 a connectable advertisement of the mesh
  // service alone from a peripheral not known as a bridge; 2 a mesh packet
  // taken in (new or repeated); 3 as 1, from a peripheral whose discovered
  // services make it a bridge.
  int processMeshAdvert(const MeshAdvert& advert, std::optional<int> rssi);
  bool isBridgeService(const platform::Peripheral& peripheral) const;
  bool extractMeshDevicePacket(const platform::Bytes& packet, std::optional<int> rssi);
  bool processMeshDevicePacket(const platform::Bytes& packet, std::optional<int> rssi);
  bool processMTL(const platform::Bytes& packet, std::optional<int> rssi);
  // An opened control packet: sequence number, source, destination, opcode,
  // parameters, TID.
  void processMCP(const platform::Bytes& packet);

  // --- Duplicate table --------------------------------------------------
  // Looks the frame's code up and, when it is new, remembers it.
  bool isDuplicatePacket(const platform::Bytes& packet);
  // Looks up only.
  bool isKnownPacket(const platform::Bytes& packet);
  void rememberPacket(const platform::Bytes& packet);
  void saveOutgoingPacket(const platform::Bytes& sealed);
  // The 8 bytes before the last byte (a received packet's MAC).
  static platform::Bytes extractMac(const platform::Bytes& packet);
  void discardOldMeshPackets();

  // --- Bridges ----------------------------------------------------------
  void savePeripheral(const std::shared_ptr<platform::Peripheral>& peripheral, std::optional<int> listenMode);
  void removePeripheral(const std::shared_ptr<platform::Peripheral>& peripheral);
  void removeBridges();
  std::vector<std::shared_ptr<platform::Peripheral>> bridges() const;

  // --- Sending ----------------------------------------------------------
  // A model message (destination, opcode, parameters) under a request id or
  // none; the TID is appended when asked and an id is given.
  void createMCP(const platform::Bytes& payload, std::optional<int> requestId, bool appendTid);
  // Writes a sealed packet (without TTL) to every connected bridge; true when
  // at least one bridge was written.
  bool sendMtl(const platform::Bytes& sealed, std::optional<int> requestId);
  void mtlRetryEngine(platform::Timer& timer);
  void cancelRetriesForMeshId(std::optional<int> requestId);
  bool killTransaction(int requestId);
  void cancelRetriesForDevice(int deviceId);
  // A copy of an unsealed packet with the next sequence number in bytes 0-2.
  platform::Bytes updateSequenceNumber(const platform::Bytes& packet);
  void bridgeNotFoundAlert();

  // --- Scanner subscriptions --------------------------------------------
  void startScan(std::optional<ScannerSubscriber> subscriber);
  void stopScan(std::optional<ScannerSubscriber> subscriber);
  void toggleScanner();
  bool scannerState() const { return scannerState_; }
  bool isScannerEnabled() const { return isScannerEnabled_; }
  std::vector<ScannerSubscriber> scannerSubcribers() const;

  // --- Settings ---------------------------------------------------------
  void setHostId(uint16_t hostId) { sourceID_ = hostId; }
  uint16_t getHostId() const { return sourceID_; }
  void setSequenceNumber(uint32_t value);
  uint32_t sequenceNumber() const { return sequenceNumber_; }
  void setTtlValue(uint8_t ttl) { ttlValue_ = ttl; }
  uint8_t ttlValue() const { return ttlValue_; }
  const platform::Bytes& lastDecryptedPayload() const { return lastDecryptedPayload_; }
  const platform::Bytes& lastSent() const { return lastSent_; }
  MtlDelegate* mtlDelegate() const { return mtlDelegate_; }
  // Not owned; the delegate clears itself before it goes away.
  void setMtlDelegate(MtlDelegate* delegate) { mtlDelegate_ = delegate; }
  const std::vector<std::shared_ptr<Retries>>& mtlRetryObjects() const { return mtlRetryObjects_; }
  // Where received association frames go; the default forwards to the
  // registry and the service's delegates. Not owned.
  void setMaspReceiver(DIZMASPReceiver* receiver);

 private:
  struct Bridge {
    std::shared_ptr<platform::Peripheral> peripheral;
    std::shared_ptr<platform::Characteristic> meshChar1, meshChar2, meshCharCont, meshCharComp;
    bool useBridgeChars1112 = false;
    bool useBridgeChars0304 = false;
  };

  std::optional<MCPKeys> currentKeys() const;
  std::optional<platform::Bytes> seal(const platform::Bytes& packet) const;
  void writeToBridge(const Bridge& bridge, const platform::Bytes& packet);
  uint32_t takeSequenceNumber();
  std::shared_ptr<platform::Timer> makeRetryTimer();
  void dropRecord(const std::shared_ptr<Retries>& record);
  int processNotification(const MeshAdvert& advert);
  void reportScanner(bool enabled);

  std::optional<std::unordered_map<uint64_t, double>> meshPackets_;  // code -> time seen
  std::deque<std::pair<double, uint64_t>> meshPacketOrder_;          // (time, code), oldest first
  std::vector<Bridge> bridges_;
  std::map<std::string, platform::Bytes> firstParts_;  // per bridge: the part last notified on meshCharCont
  uint16_t sourceID_ = kDefaultSourceId;
  SequenceNumberStore sequenceStore_;
  uint32_t sequenceNumber_;
  uint8_t ttlValue_ = kDefaultTtl;
  platform::Bytes lastSent_;
  std::vector<ScannerSubscriber> scannerSubcribers_;
  bool scannerState_ = false;
  bool isScannerEnabled_ = true;
  std::vector<std::shared_ptr<Retries>> mtlRetryObjects_;
  platform::Bytes lastDecryptedPayload_;
  MtlDelegate* mtlDelegate_ = nullptr;
  std::unique_ptr<DIZMASPReceiver> defaultMaspReceiver_;
  DIZMASPReceiver* maspReceiver_ = nullptr;
};
