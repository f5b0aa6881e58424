/*
 * Implements the machinery the models share: handing messages to the transport, reading reply
 * opcodes and lengths, and sending cloud calls. sendRest looks up the endpoints from ModelBearer
 * on every call and builds a RestModelCall from the model's cloud name and the operation. It then
 * routes the parsed reply: TimeOut goes to the service delegates and the failure block, Completed
 * goes to onElement one element at a time, and Pending or an unreadable status leads to no call.
 * The field readers turn reply elements back into numbers and bytes.
 */
#include "mesh/models/ModelFrame.hpp"

#include "mesh/core/DAVEDE.hpp"
#include "mesh/core/MeshError.hpp"
#include "mesh/core/MeshLog.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "mesh/models/ModelError.hpp"
#include "platform/Dispatch.hpp"

namespace {

// The cloud's status, given as a number or as its name.
std::optional<RestReplyStatus> replyStatus(const platform::Value& reply) {
  const platform::Value::Map* map = reply.asMap();
  if (!map) return std::nullopt;
  auto it = map->find("status");
  if (it == map->end()) return std::nullopt;
  // A number outside 0 to 2 is not accepted as a status.
  if (auto n = it->second.asInt(); n && *n >= 0 && *n <= 2) return static_cast<RestReplyStatus>(*n);
  if (const std::string* s = it->second.asString()) {
    if (*s == "Pending") return RestReplyStatus::Pending;
    if (*s == "Completed") return RestReplyStatus::Completed;
    if (*s == "TimeOut") return RestReplyStatus::TimeOut;
  }
  return std::nullopt;
}

}  // namespace

void ModelFrame::reportTimeoutToService(int requestId) {
  // Each delegate gets its own posted task, and the task checks that the delegate is still
  // registered when it runs, because it may have been removed after posting.
  for (MeshServiceApiDelegate* delegate : MeshServiceApi::sharedInstance().delegates())
    platform::DispatchQueue::main().async([delegate, requestId] {
      if (MeshServiceApi::sharedInstance().hasDelegate(delegate)) delegate->didTimeoutMessage(requestId);
    });
}

void ModelFrame::transmit(const platform::Bytes& message, std::optional<int> requestId, bool appendTid) {
  DAVEDE::sharedInstance().createMCP(message, requestId, appendTid);
}

std::optional<uint16_t> ModelFrame::replyOpcode(const platform::Bytes& reply) {
  if (reply.empty()) return std::nullopt;
  // With the top bit clear, the first byte alone is the opcode, so 0x77 gives 0x77. With it set, a
  // second byte follows, high byte first, so 0x82 0x01 gives 0x8201.
  if (!(reply[0] & 0x80)) return reply[0];
  if (reply.size() < 2) return std::nullopt;
  return static_cast<uint16_t>((reply[0] << 8) | reply[1]);
}

bool ModelFrame::longEnough(const platform::Bytes& reply, size_t minimum) const {
  if (reply.size() >= minimum) return true;
  MESH_LOG(name_ + " Model: Short response of " + std::to_string(reply.size()) + " bytes dropped");
  return false;
}

void ModelFrame::logUnrecognised(uint32_t opcode) const {
  MESH_LOG(name_ + " Model: Unrecognised response " + std::to_string(opcode));
}

std::optional<int> ModelFrame::sendRest(const char* operation, uint16_t deviceId, RestOperation op,
                                        FailureBlock failure, ElementHandler onElement) {
  ModelCloudEndpoints* endpoints = ModelBearer::sharedInstance().endpoints();
  if (!endpoints) {
    // Nothing is sent, and the failure block, if any, runs synchronously before nullopt is
    // returned.
    if (failure) failure(bearerUnavailableError(name_, operation, "No cloud endpoint is registered for the mesh models"));
    return std::nullopt;
  }
  RestModelCall call;
  call.identity = endpoints->identity();
  call.deviceId = std::to_string(deviceId);
  call.model = restModel_;
  call.message = op.message;
  call.method = op.method;
  call.ack = op.ack;
  call.body = std::move(op.body);
  // A null replyArray becomes an empty key, which onReply reads as "hand over the whole reply
  // once".
  std::string arrayKey = op.replyArray ? op.replyArray : "";
  auto onError = [failure](int, const std::optional<platform::Error>& error) {
    // The call with no error, which marks a successful request, does nothing here.
    if (error && failure) failure(*error);
  };
  auto onReply = [failure, deviceId, arrayKey, onElement = std::move(onElement)](int restId,
                                                                                 const platform::Value& reply) {
    auto status = replyStatus(reply);
    // The same REST id goes both to the service delegates and into the timeout error.
    if (status == RestReplyStatus::TimeOut) {
      reportTimeoutToService(restId);
      if (failure) failure(meshTimeoutError(restId, deviceId));
      return;
    }
    // Pending, a missing or unrecognised status, or no element handler all end here with no call.
    if (status != RestReplyStatus::Completed || !onElement) return;
    // replyStatus only returns a status for a map, so asMap is non-null at this point.
    const platform::Value::Map& whole = *reply.asMap();
    if (arrayKey.empty()) return onElement(whole, restId);
    auto it = whole.find(arrayKey);
    // A missing or non-array payload key gives no calls, and elements that are not maps are
    // skipped below.
    if (it == whole.end() || !it->second.isArray()) return;
    for (const platform::Value& element : *it->second.asArray())
      if (const platform::Value::Map* map = element.asMap()) onElement(*map, restId);
  };
  return endpoints->send(call, std::move(onError), std::move(onReply));
}

// Tries an integer first, then a double truncated toward zero (2.9 gives 2), then a bool as 1 or
// 0; a missing key or any other value gives 0.
long long ModelFrame::intField(const platform::Value::Map& element, const char* key) {
  auto it = element.find(key);
  if (it == element.end()) return 0;
  if (auto n = it->second.asInt()) return *n;
  if (auto d = it->second.asDouble()) return static_cast<long long>(*d);
  if (auto b = it->second.asBool()) return *b ? 1 : 0;
  return 0;
}

// Each number keeps its low 8 bits (300 gives 44), and non-numbers are skipped, which makes the
// result shorter than the array.
platform::Bytes ModelFrame::bytesField(const platform::Value::Map& element, const char* key) {
  platform::Bytes bytes;
  auto it = element.find(key);
  if (it == element.end() || !it->second.isArray()) return bytes;
  for (const platform::Value& v : *it->second.asArray())
    if (auto n = v.asInt()) bytes.push_back(static_cast<uint8_t>(*n));
  return bytes;
}

// Each byte becomes an int from 0 to 255, the reverse of bytesField.
platform::Value ModelFrame::numberArray(const platform::Bytes& bytes) {
  platform::Value::Array array;
  array.reserve(bytes.size());
  for (uint8_t b : bytes) array.emplace_back(static_cast<int>(b));
  return array;
}
