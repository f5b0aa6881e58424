#pragma once
// The fans' own byte protocol (FanFrames). A fan that is a mesh node gets the frame
// over Bluetooth; a Wi-Fi fan gets it as lower-case hex in a cloud command.
// This manager builds the frames and the command records, picks the road and
// hands the frame to the mesh sender or the record to the cloud command
// sender, and reads the fans' state reports into the cache.
//
// Lives on the main thread (`length` is the only state kept between calls);
// state reports may arrive on any thread. Every sending operation takes the
// fan's identity (mesh device id, MAC, cloud uid) and freshness (the time of
// its last report) from the caller.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bytes.hpp"
#include "app/model/WifiFanCommunication.hpp"

// Which way a frame goes: over the mesh to a fan with a mesh device id, over
// the cloud to a Wi-Fi fan with a MAC, or nowhere.
enum class FanRoad { bluetooth, internet, none };

// What a state report changes: the level (absent when the report says off)
// and the power (0 or 100), for the fan with `meshDeviceId` (1 or more) or,
// for a Wi-Fi fan, the one with `macAddress`.
struct FanStateUpdate {
  int64_t meshDeviceId = 0;
  std::optional<std::string> macAddress;
  std::optional<int> level;
  int power = 0;
};

class SmartFanManager {
 public:
  static constexpr uint8_t kPowerOff = 0;
  static constexpr uint8_t kPowerOn = 100;

  static SmartFanManager& shared();

  // The length byte of the frame last built.
  uint8_t length = 0;

  // FanFrames::setState; sets `length` to 5.
  platform::Bytes setStateFrame(uint8_t value);
  // Two lower-case hex digits a byte, no separator.
  static std::string hexForm(platform::ByteView frame);

  static FanRoad chooseRoad(int64_t meshDeviceId, const std::optional<std::string>& macAddress);

  // Cloud command records; `now` is seconds since 1970 (rounded to whole
  // seconds, halves away from zero).
  static WifiFanCommunication setStateCommand(platform::ByteView frame, const std::optional<std::string>& deviceUid,
                                              const std::optional<std::string>& macAddress, double now);
  static WifiFanCommunication deleteCommand(const std::optional<std::string>& macAddress,
                                            const std::optional<std::string>& deviceUid, double now);
  static WifiFanCommunication rebootCommand(const std::optional<std::string>& macAddress,
                                            const std::optional<std::string>& deviceUid, double now);

  // A state report: at least 4 bytes, A5 first, type 6 or 7; byte 3 is the
  // value. None for anything else, and for a Wi-Fi fan (id below 1) without
  // a MAC. The length is checked before any byte is read.
  static std::optional<FanStateUpdate> readFanReply(platform::ByteView frame, int64_t meshDeviceId,
                                                    const std::optional<std::string>& macAddress);

  // ---- Sending (main thread) ----
  // A set-state frame with `value` (sets `length` to 5) sent by sendFrame,
  // then the usage event `eventName` with "Mac" and "interNetType", whatever
  // road was taken and whether or not anything was sent.
  void sendSpeedCommand(uint8_t value, int64_t meshDeviceId, const std::optional<std::string>& macAddress,
                        std::optional<double> lastUpdateTime, const std::optional<std::string>& deviceUid,
                        const std::string& eventName);
  // The same with the event "changeSpeed_fan".
  void changeSpeed(uint8_t value, int64_t meshDeviceId, const std::optional<std::string>& macAddress,
                   std::optional<double> lastUpdateTime, const std::optional<std::string>& deviceUid);
  // The road: a mesh device id of 1 or more goes over Bluetooth; else a fan
  // with a MAC gets the set-state cloud command; else nothing is sent.
  static void sendFrame(int64_t meshDeviceId, const platform::Bytes& frame,
                        const std::optional<std::string>& macAddress, std::optional<double> lastUpdateTime,
                        std::optional<bool> quiet, const std::optional<std::string>& deviceUid);
  // Hands the record to the cloud command sender on a later turn of the main
  // queue. A fan that has never reported (no last update time) gets a status
  // request and status 22 instead (nothing at all when `quiet` is true).
  static void sendOverInternet(const WifiFanCommunication& record, const std::optional<std::string>& macAddress,
                               std::optional<double> lastUpdateTime, std::optional<bool> quiet);
  // The frame to the mesh node behind the bridge; without a connected bridge
  // the banner "No connectivity via Bluetooth" and nothing is sent.
  static void sendOverBluetooth(const platform::Bytes& frame, int64_t meshDeviceId);
  // Wi-Fi fans only, sent at once without progress: delete (15), reboot (17).
  static void sendDeleteCommand(const std::optional<std::string>& macAddress,
                                const std::optional<std::string>& deviceUid);
  static void sendRebootCommand(const std::optional<std::string>& macAddress,
                                const std::optional<std::string>& deviceUid);
  // Asks the cloud for the fan's status as a self-diagnostics request; without
  // Internet, status 2 to the message delegate.
  static void sendSelfDiagnostics(const std::optional<std::string>& macAddress,
                                  const std::optional<std::string>& deviceUid);

  // A state report (handed over by ServiceUtility's reply routing): its level and power go to the cache (any thread; the
  // cache work runs on the cache's queue, both writes in one transaction),
  // then "UpdateFanUI.wifiFan" is posted from there, also when nothing could
  // be stored.
  static void handleFanReply(const platform::Bytes& frame, int64_t deviceId,
                             const std::optional<std::string>& macAddress);
};
