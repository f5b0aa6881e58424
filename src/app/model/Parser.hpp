#pragma once
// The one JSON mapper of the application: every cloud reply that carries
// places, devices, live status, users, installer authorisations or usage data
// is read here, by fixed key tables and strictly by kind (see JsonFields.hpp):
// a missing key, a null or a value of another kind leaves the field empty and
// replaces its default. No mapper reports an error.
//
// parsePlace also records the place and every smart device it meets and hands
// them to the mesh store (through MeshPlaceStoreSeam, see MeshPlaceStore.hpp). The two
// lists are emptied when a parsePlace starts and keep their contents after the
// hand-over until the next one. The parser takes no lock: use it from the main
// thread.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/LiveStatus.hpp"
#include "app/model/Place.hpp"
#include "app/model/PlaceAuthConfig.hpp"
#include "app/model/ReplyRecords.hpp"
#include "app/model/StatusStruct.hpp"
#include "app/model/UsageSummary.hpp"
#include "app/model/User.hpp"
#include "app/model/WifiDevice.hpp"
#include "platform/Value.hpp"

struct Device;
class SmartBatten;
class SmartFan;
class GatewayDevice;
class WifiFan;

class Parser {
 public:
  // A decoded JSON value; the mappers expect objects (dictionaries).
  using Object = nlohmann::ordered_json;
  using Dictionary = platform::Value::Map;

  static Parser& shared();

  Parser();
  virtual ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The hand-over lists: one dictionary per smart device met while reading a
  // place, and the place dictionaries.
  virtual const std::vector<Dictionary>& devicesDictionary() const;
  virtual void setDevicesDictionary(std::vector<Dictionary> dictionaries);
  virtual std::vector<Dictionary>& mutableDevicesDictionary();
  virtual const std::vector<Dictionary>& placeDictionary() const;
  virtual void setPlaceDictionary(std::vector<Dictionary> dictionaries);
  virtual std::vector<Dictionary>& mutablePlaceDictionary();

  // ---- The place hierarchy ----
  // Maps a place object with its whole tree and hands the place and its smart
  // devices to the mesh store. Always returns a place.
  virtual std::shared_ptr<Place> parsePlace(const Object& place);
  virtual PlaceAuthConfig parsePlaceAuthConfig(const Object& object);
  virtual void savePlaceToMeshStore();

  // One room without switch boards; touches neither hand-over list.
  std::shared_ptr<Room> parseRoomRecord(const Object& room);
  // Each maps one object and appends the record to the caller's list (a room
  // without a usable "switchboards" list and a board without any usable child
  // list are not appended; a load without whole-number "status" and "ordinal"
  // is skipped). parseFloor also stores the grown list in place.floors.
  void parseFloor(const Object& floor, std::vector<std::shared_ptr<Floor>>& floors, Place& place);
  void parseRoom(const Object& room, std::vector<std::shared_ptr<Room>>& rooms);
  void parseSmartDevice(const Object& board, std::vector<std::shared_ptr<SmartDevice>>& boards);
  void parseDevice(const Object& load, std::vector<std::shared_ptr<::Device>>& loads);

  // ---- Battens, fans, the gateway and Wi-Fi devices ----
  void parseSmartBatten(const Object& element, std::vector<std::shared_ptr<SmartBatten>>& list);
  void parseSmartFan(const Object& element, std::vector<std::shared_ptr<SmartFan>>& list);
  void parseGatewayDevice(const Object& element, std::vector<std::shared_ptr<GatewayDevice>>& list);
  void parseWifiFan(const Object& element, std::vector<std::shared_ptr<WifiFan>>& list);
  // The identity reply of a device's access point; null for no object.
  WifiDevice parseWifiDevice(const Object* object);

  // ---- Live status ----
  // One record per value of the reply object, in the object's order.
  std::vector<IotHubLiveStatusResponse> parseLiveStatusList(const Object& reply);
  IotHubLiveStatusResponse parseLiveStatus(const Object& status);
  DiagPayload parseDiagPayload(const Object& object);
  Payload parsePayload(const Object& object);
  // Null or an empty object gives a message with every field absent.
  IotDeviceMessage parseDeviceResponse(const Object* object);
  // The same for a notification's user information.
  IotDeviceMessage parseDeviceResponse(const platform::Value::Map* userInfo);
  // JSON text that decodes to an object; absent otherwise.
  std::optional<Object> dictionaryFromJsonText(const std::optional<std::string>& text);

  // ---- Usage ----
  UsageSummary parseUsageSummary(const Object& reply);
  // `elements` is a list of objects; anything else gives an empty list.
  std::vector<UsageValues> parseUsageValues(const Object& elements);
  std::vector<LoadDetails> parseLoadDetails(const Object& elements);
  std::vector<UsageValues> sumUsageValues(const std::vector<UsageValues>& light,
                                          const std::vector<UsageValues>& heavy);

  // ---- Users and replies ----
  std::shared_ptr<User> parseUser(const Object& object);
  // (code, payload) of an IoT-hub command reply; null for no object.
  std::pair<std::optional<std::string>, std::optional<Payload>> parseCommandReply(const Object* object);
  IotErrorResponse parseIotErrorResponse(const Object& object);
  std::vector<AlexaUrl> parseAlexaUrls(const Object& list);
  StatusStruct parseMessageCode(const Object* object);

 private:
  std::vector<Dictionary> devicesDictionary_;
  std::vector<Dictionary> placeDictionary_;
};
