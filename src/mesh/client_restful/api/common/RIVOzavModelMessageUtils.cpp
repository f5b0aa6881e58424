/*
 * Maps request class names to the mesh model and message they carry, and mesh message objects back
 * to request class names. At the first lookup, a static row list is expanded into a hash map keyed
 * by a case-folded, underscore-free class name. row lowercases the asked name and finds it there,
 * and the two getters read that row's model or message. The reverse path builds a class name from
 * the object's "modelname" and "messagename" and asks the message class registry for it. The
 * singleton holds no state of its own; all lookups share the one static map.
 */
#include "mesh/client_restful/api/common/RIVOzavModelMessageUtils.hpp"

#include <cctype>
#include <initializer_list>
#include <mutex>

#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"

namespace {

// One model with all of its message names; the entries are string literals, so they stay valid for
// the program's life.
struct ModelRows {
  const char* model;
  std::initializer_list<const char*> messages;
};

// The models and their messages, requests and replies alike.
const ModelRows kModelRows[] = {
    {"watchdog", {"message", "set_interval", "interval"}},
    {"config",
     {"last_sequence_number", "reset_device", "set_device_identifier", "set_parameters", "get_parameters",
      "parameters", "discover_device", "device_identifier", "get_info", "info", "set_message_params",
      "get_message_params", "message_params"}},
    {"group",
     {"get_number_of_model_groupids", "number_of_model_groupids", "set_model_groupid", "get_model_groupid",
      "model_groupid"}},
    {"sensor", {"get_types", "types", "set_state", "get_state", "state", "write_value", "read_value", "value", "missing"}},
    {"actuator", {"get_types", "types", "set_value", "value_ack", "get_value_ack"}},
    {"bearer", {"set_state", "get_state", "state"}},
    {"ping", {"request", "response"}},
    {"battery", {"get_state", "state"}},
    {"attention", {"set_state", "state"}},
    {"power", {"set_state", "toggle_state", "get_state", "state"}},
    {"light",
     {"set_level", "set_rgb", "set_power_level", "set_color_temp", "get_state", "state", "set_white", "get_white",
      "white"}},
    {"asset", {"set_state", "get_state", "state", "announce"}},
    {"tracker", {"find", "found", "report", "clear_cache", "set_proximity_config"}},
    {"time", {"set_state", "get_state", "state", "broadcast"}},
    {"tuning", {"probe", "get_stats", "stats", "ack_config", "set_config"}},
    {"extension", {"request", "conflict"}},
    {"large_object_transfer", {"announce", "interest"}},
    {"firmware", {"get_version", "version", "update_required", "update_acknowledged"}},
    {"diagnostic", {"state", "get_stats", "stats"}},
    {"beacon",
     {"set_status", "get_beacon_status", "beacon_status", "get_types", "types", "set_payload", "payload_ack",
      "get_payload"}},
    {"beacon_proxy", {"add", "remove", "command_status_devices", "get_status", "proxy_status", "get_devices", "devices"}},
};

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 127 out of the negative range that std::tolower
  // does not accept.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "RIVOzav" + MODEL + MESSAGE + "Request", lower-cased, without "_".
std::string tableKey(std::string_view model, std::string_view message) {
  // Example: "sensor" and "get_state" give "RIVOzavSENSORGET_STATERequest", which lowers to
  // "rivozavsensorget_staterequest" and then becomes "rivozavsensorgetstaterequest". The class
  // name RIVOzavSensorGetStateRequest lowers to the same key.
  std::string key = lower("RIVOzav" + upper(model) + upper(message) + "Request");
  std::erase(key, '_');
  return key;
}

// Each "_"-separated part with its first letter upper case, the rest lower.
std::string capitalisedParts(const platform::Json* name) {
  // A missing or non-string name yields an empty part rather than failing.
  if (!name || !name->is_string()) return {};
  std::string out;
  bool start = true;
  // Leading, trailing or repeated underscores add nothing. "large_object_transfer" gives
  // "LargeObjectTransfer", and "SET_STATE" gives "SetState".
  for (char c : name->get_ref<const std::string&>()) {
    if (c == '_') {
      start = true;
      continue;
    }
    auto u = static_cast<unsigned char>(c);
    out.push_back(static_cast<char>(start ? std::toupper(u) : std::tolower(u)));
    start = false;
  }
  return out;
}

}  // namespace

RIVOzavModelMessageUtils& RIVOzavModelMessageUtils::sharedInstance() {
  // Stateless: the table below is process-wide and constant once built.
  static RIVOzavModelMessageUtils instance;
  return instance;
}

const std::unordered_map<std::string, RIVOzavModelMessageUtils::Row>& RIVOzavModelMessageUtils::table() {
  // Built once, safely against two first lookups on different threads.
  static const std::unordered_map<std::string, Row> rows = [] {
    std::unordered_map<std::string, Row> built;
    for (const ModelRows& model : kModelRows)
      for (const char* message : model.messages)
        built.insert_or_assign(tableKey(model.model, message), Row{model.model, message});
    return built;
  }();
  return rows;
}

// Calling this is optional, since every lookup builds the table the same way on first use.
void RIVOzavModelMessageUtils::initModelMessageDict() { (void)table(); }

size_t RIVOzavModelMessageUtils::tableSize() { return table().size(); }

const RIVOzavModelMessageUtils::Row* RIVOzavModelMessageUtils::row(std::string_view className) {
  const auto& rows = table();
  auto it = rows.find(lower(className));
  // The pointer stays valid for the whole program because the map is never changed after it is
  // built.
  return it == rows.end() ? nullptr : &it->second;
}

std::optional<std::string> RIVOzavModelMessageUtils::getModelNameForClass(std::string_view className) {
  const Row* r = row(className);
  return r ? std::optional<std::string>(r->modelName) : std::nullopt;
}

std::optional<std::string> RIVOzavModelMessageUtils::getMessageNameForClass(std::string_view className) {
  const Row* r = row(className);
  return r ? std::optional<std::string>(r->messageName) : std::nullopt;
}

std::string RIVOzavModelMessageUtils::classNameForMessage(const platform::Json& dictionary) {
  // Non-object input gives the bare "RIVOzavRequest" name.
  if (!dictionary.is_object()) return "RIVOzavRequest";
  auto find = [&dictionary](const char* key) -> const platform::Json* {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : &*it;
  };
  // Example: {"modelname":"watchdog","messagename":"set_interval"} gives
  // "RIVOzavWatchdogSetIntervalRequest". With only "modelname":"ping", the result is
  // "RIVOzavPingRequest".
  return "RIVOzav" + capitalisedParts(find("modelname")) + capitalisedParts(find("messagename")) + "Request";
}

const RIVOzavClassDescriptor* RIVOzavModelMessageUtils::getClassFromDictionary(const platform::Json& dictionary) const {
  // Whatever the registry returns for the built name is passed on as is; nothing here checks it
  // against the table.
  return RIVOzavMessageClassRegistry::requestClassNamed(classNameForMessage(dictionary));
}
