/*
 * Declares the request and reply records of the device configuration calls and the factories that
 * build them. Each request carries its call's inputs in numbered slots, as optional JSON values
 * or, for info, an enumeration number. Each reply is a status envelope whose slot 2 holds a list
 * of per-device records: RIVOzavConfigInfo, RIVOzavConfigDeviceIdentifier, RIVOzavConfigParameters
 * or RIVOzavConfigMessageParams. A caller builds a request with its static initWith... factory and
 * reads a reply's records through its list getter, which rebuilds typed objects from the stored
 * list. The info fields take their numbers from RIVOZAV_CONFIG_MODEL_INFO_NAMES and every reply
 * status from RIVOZAV_ENVELOPE_STATUS_NAMES.
 */
#pragma once
// Message objects of the mesh configuration model. Octet strings travel as
// arrays of numbers, kept as received. "Info": 0 "UUID_low", 1 "UUID_high",
// 2 "Model_low", 3 "Model_high", 4 "VID_PID_Version", 5 "Appearance",
// 6 "LastETag".
//
// Plain records without locks, used by one thread at a time; their
// descriptors and name tables are constant and shared by every thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"

// config / get_info; an info type outside the table is refused.
class RIVOzavConfigGetInfoRequest : public RIVOzavMessage<RIVOzavConfigGetInfoRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // info must be a number of the info table, 0 to 6; for example
  // RIVOzavConfigGetInfoRequestInfoEnumVID_PID_Version is 4.
  static std::shared_ptr<RIVOzavConfigGetInfoRequest> initWithinfo(int64_t info);
  // This and the next method convert between the field's JSON form and its number through the same
  // info table, so UUID_low pairs with 0 and LastETag with 6.
  static int64_t valueFromRIVOzavConfigGetInfoRequestInfoEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavConfigGetInfoRequestInfoEnumValue(int64_t value);
  // Slot 0 and the only field; it is stored as the int64 number that the factory takes, not as the
  // name.
  RIVOZAV_ENUM_FIELD(info, Info, 0)
};

// config / set_device_identifier.
class RIVOzavConfigSetDeviceIdentifierRequest : public RIVOzavMessage<RIVOzavConfigSetDeviceIdentifierRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Both values are optional and fill slots 0 and 1 in argument order; the reply to this call is
  // RIVOzavConfigDeviceIdentifierResponse.
  static std::shared_ptr<RIVOzavConfigSetDeviceIdentifierRequest> initWithdeviceHash(
      std::optional<platform::Json> deviceHash, std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(deviceHash, DeviceHash, 0)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 1)
};

// config / last_sequence_number.
class RIVOzavConfigLastSequenceNumberRequest : public RIVOzavMessage<RIVOzavConfigLastSequenceNumberRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavConfigLastSequenceNumberRequest> initWithlastSequenceNumber(
      std::optional<platform::Json> lastSequenceNumber);
  RIVOZAV_VALUE_FIELD(lastSequenceNumber, LastSequenceNumber, 0)
};

// config / get_parameters, without fields.
class RIVOzavConfigGetParametersRequest : public RIVOzavMessage<RIVOzavConfigGetParametersRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Builds a default-constructed object with no fields, a new one on each call, so the request
  // conveys nothing but its class.
  static std::shared_ptr<RIVOzavConfigGetParametersRequest> initWith() {
    return std::make_shared<RIVOzavConfigGetParametersRequest>();
  }
};

// config / get_message_params, without fields.
class RIVOzavConfigGetMessageParamsRequest : public RIVOzavMessage<RIVOzavConfigGetMessageParamsRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Same as get_parameters: a fresh fieldless object on each call.
  static std::shared_ptr<RIVOzavConfigGetMessageParamsRequest> initWith() {
    return std::make_shared<RIVOzavConfigGetMessageParamsRequest>();
  }
};

// config / set_parameters; the time-to-live as "TimeToLive".
class RIVOzavConfigSetParametersRequest : public RIVOzavMessage<RIVOzavConfigSetParametersRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // The arguments fill slots 0 to 4 in order; timeToLive pairs with ttl, slot 4 of
  // RIVOzavConfigParameters, even though the two JSON names differ.
  static std::shared_ptr<RIVOzavConfigSetParametersRequest> initWithtxInterval(
      std::optional<platform::Json> txInterval, std::optional<platform::Json> txDuration,
      std::optional<platform::Json> rxDutyCycle, std::optional<platform::Json> txPower,
      std::optional<platform::Json> timeToLive);
  RIVOZAV_VALUE_FIELD(txInterval, TxInterval, 0)
  RIVOZAV_VALUE_FIELD(txDuration, TxDuration, 1)
  RIVOZAV_VALUE_FIELD(rxDutyCycle, RxDutyCycle, 2)
  RIVOZAV_VALUE_FIELD(txPower, TxPower, 3)
  RIVOZAV_VALUE_FIELD(timeToLive, TimeToLive, 4)
};

// config / set_message_params.
class RIVOzavConfigSetMessageParamsRequest : public RIVOzavMessage<RIVOzavConfigSetMessageParamsRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // The arguments fill slots 0 to 2; the reply's RIVOzavConfigMessageParams keeps the same three
  // values in the same slots and adds deviceId in slot 3.
  static std::shared_ptr<RIVOzavConfigSetMessageParamsRequest> initWithtxQueueSize(
      std::optional<platform::Json> txQueueSize, std::optional<platform::Json> relayRepeatCount,
      std::optional<platform::Json> deviceRepeatCount);
  RIVOZAV_VALUE_FIELD(txQueueSize, TxQueueSize, 0)
  RIVOZAV_VALUE_FIELD(relayRepeatCount, RelayRepeatCount, 1)
  RIVOZAV_VALUE_FIELD(deviceRepeatCount, DeviceRepeatCount, 2)
};

// config / reset_device: the reset signature, one number per octet.
class RIVOzavConfigResetDeviceRequest : public RIVOzavMessage<RIVOzavConfigResetDeviceRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavConfigResetDeviceRequest> initWithsignature(std::optional<platform::Json> signature);
  RIVOZAV_VALUE_FIELD(signature, Signature, 0)
};

// config / discover_device, without fields.
class RIVOzavConfigDiscoverDeviceRequest : public RIVOzavMessage<RIVOzavConfigDiscoverDeviceRequest> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // A fresh fieldless object on each call, like the other requests without fields.
  static std::shared_ptr<RIVOzavConfigDiscoverDeviceRequest> initWith() {
    return std::make_shared<RIVOzavConfigDiscoverDeviceRequest>();
  }
};

// One item of a device's information.
class RIVOzavConfigInfo : public RIVOzavMessage<RIVOzavConfigInfo> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // info is a plain int64 and not optional, so every item names its type from the info table;
  // information and deviceId may be left empty.
  static std::shared_ptr<RIVOzavConfigInfo> initWithinfo(int64_t info, std::optional<platform::Json> information,
                                                         std::optional<platform::Json> deviceId);
  static int64_t valueFromRIVOzavConfigInfoInfoEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavConfigInfoInfoEnumValue(int64_t value);
  RIVOZAV_ENUM_FIELD(info, Info, 0)
  RIVOZAV_VALUE_FIELD(information, Information, 1)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 2)
};

// A device's hash and identifier.
class RIVOzavConfigDeviceIdentifier : public RIVOzavMessage<RIVOzavConfigDeviceIdentifier> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavConfigDeviceIdentifier> initWithdeviceHash(std::optional<platform::Json> deviceHash,
                                                                           std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(deviceHash, DeviceHash, 0)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 1)
};

// One device's parameters; the time-to-live as "TTL".
class RIVOzavConfigParameters : public RIVOzavMessage<RIVOzavConfigParameters> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Same order as the set_parameters request, plus deviceId in slot 5, which tells apart the
  // devices that the entries of a reply list describe.
  static std::shared_ptr<RIVOzavConfigParameters> initWithtxInterval(std::optional<platform::Json> txInterval,
                                                                     std::optional<platform::Json> txDuration,
                                                                     std::optional<platform::Json> rxDutyCycle,
                                                                     std::optional<platform::Json> txPower,
                                                                     std::optional<platform::Json> ttl,
                                                                     std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(txInterval, TxInterval, 0)
  RIVOZAV_VALUE_FIELD(txDuration, TxDuration, 1)
  RIVOZAV_VALUE_FIELD(rxDutyCycle, RxDutyCycle, 2)
  RIVOZAV_VALUE_FIELD(txPower, TxPower, 3)
  RIVOZAV_VALUE_FIELD(ttl, Ttl, 4)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 5)
};

// One device's message parameters.
class RIVOzavConfigMessageParams : public RIVOzavMessage<RIVOzavConfigMessageParams> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavConfigMessageParams> initWithtxQueueSize(
      std::optional<platform::Json> txQueueSize, std::optional<platform::Json> relayRepeatCount,
      std::optional<platform::Json> deviceRepeatCount, std::optional<platform::Json> deviceId);
  RIVOZAV_VALUE_FIELD(txQueueSize, TxQueueSize, 0)
  RIVOZAV_VALUE_FIELD(relayRepeatCount, RelayRepeatCount, 1)
  RIVOZAV_VALUE_FIELD(deviceRepeatCount, DeviceRepeatCount, 2)
  RIVOZAV_VALUE_FIELD(deviceId, DeviceId, 3)
};

// Reply of config / get_info.
class RIVOzavConfigInfoResponse : public RIVOzavStatusEnvelope<RIVOzavConfigInfoResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // status is a number of the envelope table, Pending 0, Completed 1 or TimeOut 2; info becomes
  // the list in slot 2, after status and statusUrl.
  static std::shared_ptr<RIVOzavConfigInfoResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavConfigInfo>>& info);
  static int64_t valueFromRIVOzavConfigInfoResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavConfigInfoResponseStatusEnumValue(int64_t value);
  // Builds a new vector from slot 2 on each call, so adding or removing entries in it leaves the
  // message unchanged until the vector is passed to setInfo.
  std::vector<std::shared_ptr<RIVOzavConfigInfo>> info() const { return rivozavElements<RIVOzavConfigInfo>(listAt(2)); }
  // Writes slot 2, the same slot info() reads; the getter's and setter's indexes must stay equal.
  void setInfo(const std::vector<std::shared_ptr<RIVOzavConfigInfo>>& v) { setListAt(2, rivozavMessageList(v)); }
};

// Reply of config / discover_device and set_device_identifier.
class RIVOzavConfigDeviceIdentifierResponse : public RIVOzavStatusEnvelope<RIVOzavConfigDeviceIdentifierResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Same envelope shape as RIVOzavConfigInfoResponse, with the device identifiers as the list in
  // slot 2.
  static std::shared_ptr<RIVOzavConfigDeviceIdentifierResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavConfigDeviceIdentifier>>& deviceIdentifier);
  static int64_t valueFromRIVOzavConfigDeviceIdentifierResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavConfigDeviceIdentifierResponseStatusEnumValue(int64_t value);
  // Returns a fresh vector on each call; changes to the list take effect only through
  // setDeviceIdentifier.
  std::vector<std::shared_ptr<RIVOzavConfigDeviceIdentifier>> deviceIdentifier() const {
    return rivozavElements<RIVOzavConfigDeviceIdentifier>(listAt(2));
  }
  void setDeviceIdentifier(const std::vector<std::shared_ptr<RIVOzavConfigDeviceIdentifier>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// Reply of config / get_parameters and set_parameters.
class RIVOzavConfigParametersResponse : public RIVOzavStatusEnvelope<RIVOzavConfigParametersResponse> {
 public:
  static const RIVOzavClassDescriptor& descriptor();
  // Same envelope shape, with one RIVOzavConfigParameters per device in slot 2.
  static std::shared_ptr<RIVOzavConfigParametersResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavConfigParameters>>& parameters);
  static int64_t valueFromRIVOzavConfigParametersResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavConfigParametersResponseStatusEnumValue(int64_t value);
  // Returns a fresh vector on each call; pair any change with setParameters.
  std::vector<std::shared_ptr<RIVOzavConfigParameters>> parameters() const {
    return rivozavElements<RIVOzavConfigParameters>(listAt(2));
  }
  void setParameters(const std::vector<std::shared_ptr<RIVOzavConfigParameters>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// Reply of config / get_message_params and set_message_params.
class RIVOzavConfigMessageParamsResponse : public RIVOzavStatusEnvelope<RIVOzavConfigMessageParamsResponse> {
 public:
  // Same envelope shape, with one RIVOzavConfigMessageParams per device in slot 2.
  static const RIVOzavClassDescriptor& descriptor();
  static std::shared_ptr<RIVOzavConfigMessageParamsResponse> initWithstatus(
      int64_t status, std::optional<platform::Json> statusUrl,
      const std::vector<std::shared_ptr<RIVOzavConfigMessageParams>>& messageParams);
  static int64_t valueFromRIVOzavConfigMessageParamsResponseStatusEnumJson(const platform::Json& values);
  static platform::Json jsonFromRIVOzavConfigMessageParamsResponseStatusEnumValue(int64_t value);
  // Returns a fresh vector on each call; pair any change with setMessageParams, which writes the
  // same slot.
  std::vector<std::shared_ptr<RIVOzavConfigMessageParams>> messageParams() const {
    return rivozavElements<RIVOzavConfigMessageParams>(listAt(2));
  }
  void setMessageParams(const std::vector<std::shared_ptr<RIVOzavConfigMessageParams>>& v) {
    setListAt(2, rivozavMessageList(v));
  }
};

// The classes of this family, for the registry of classes by name.
std::span<const RIVOzavClassDescriptor* const> rivozavConfigModelClasses();
