#pragma once
// The object-to-dictionary mapper's default serialisation of the data model:
// keys are the field names exactly as declared (so "descrip", not the reply's
// "description"), fields in declaration order, nested records as nested
// objects, lists as arrays. An empty field is left out; an empty list is
// written as []. Bytes are written as lower-case hex text. Derived values
// (deviceName, identifier and the like) are not written.
#include <nlohmann/json_fwd.hpp>

struct Place;
struct Floor;
struct Room;
struct SmartDevice;
struct Device;
struct DevicesSocket;
class SmartBatten;
class SmartFan;
class GatewayDevice;
class WifiFan;
struct DeviceOpHistory;

namespace ObjectMapper {

using Json = nlohmann::ordered_json;

Json toJson(const Place& place);
Json toJson(const Floor& floor);
Json toJson(const Room& room);
Json toJson(const SmartDevice& device);
Json toJson(const ::Device& load);
Json toJson(const DevicesSocket& socket);
Json toJson(const SmartBatten& batten);
Json toJson(const SmartFan& fan);
Json toJson(const GatewayDevice& gateway);
Json toJson(const WifiFan& fan);
Json toJson(const DeviceOpHistory& history);

}  // namespace ObjectMapper
