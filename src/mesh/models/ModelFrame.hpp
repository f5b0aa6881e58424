#pragma once
// What every model interface shares, below its delegate list: the bearer
// choice, the hand-over of a model message to the transport, the completion
// of a request by the TID of its reply, the cloud calls with their two
// handlers, and the reply checks.
//
// Bluetooth requests file their blocks in the base's tables under the mesh
// request id (the TID); cloud requests never do: their blocks live only in
// the handlers of the call, so the two id spaces never meet. A cloud reply
// with status TimeOut is told to the mesh service's delegates (on the main
// queue) and to the call's failure block as error 1000; the Bluetooth
// failure blocks are never searched with a cloud id.
//
// Runs on the main thread: operations, replies from the router, transport
// timers and cloud completions all arrive there. No locks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "mesh/core/ZUZozevApi.hpp"
#include "mesh/core/ModelBearer.hpp"
#include "platform/Value.hpp"

class ModelFrame : public ZUZozevApi {
 public:
  // "Power", "Light", "Large Object Transfer" ...
  const std::string& modelName() const { return name_; }

  // A number of a cloud reply's payload element (0 when absent, as the reply
  // objects read it).
  static long long intField(const platform::Value::Map& element, const char* key);
  // An array of numbers of a payload element as bytes (low 8 bits of each).
  static platform::Bytes bytesField(const platform::Value::Map& element, const char* key);
  // Bytes as the array of numbers a request object takes.
  static platform::Value numberArray(const platform::Bytes& bytes);

 protected:
  // `name` as the model's errors and log lines spell it; `restModel` as its
  // cloud path does ("power").
  ModelFrame(std::string name, std::string restModel) : name_(std::move(name)), restModel_(std::move(restModel)) {}

  static bool onBluetooth() { return ModelBearer::sharedInstance().isBluetooth(); }
  // Hands a model message to the transport; with a request id it is resent
  // until answered or timed out, the TID appended when `appendTid`.
  static void transmit(const platform::Bytes& message, std::optional<int> requestId, bool appendTid);

  // The opcode a reply starts with (2 bytes when the first has its top bit
  // set); nullopt for a reply too short to hold it.
  static std::optional<uint16_t> replyOpcode(const platform::Bytes& reply);
  // True when the reply holds at least `minimum` bytes from its opcode on;
  // a shorter one is logged and must be dropped.
  bool longEnough(const platform::Bytes& reply, size_t minimum) const;
  // "<Model> Model: Unrecognised response %d".
  void logUnrecognised(uint32_t opcode) const;
  // Tells the mesh service's delegates of a time-out, on the main queue.
  static void reportTimeoutToService(int requestId);

  // Calls the success block of type F filed under `tid`, if there is one.
  template <typename F, typename... Args>
  void completeRequest(int tid, Args&&... args) {
    if (const F* block = successBlock<F>(tid)) {
      F copy = *block;  // the call may change the table
      copy(std::forward<Args>(args)...);
    }
  }

  // One message over the cloud bearer.
  struct RestOperation {
    const char* message;             // "set_state"
    const char* method;              // "GET" or "POST"
    std::optional<bool> ack;         // for messages with an acknowledged form
    platform::Value body;            // the request object's dictionary, or null
    const char* replyArray;          // the reply's payload array; null: the reply itself, once
  };
  // (payload element, REST request id), for each element of a Completed reply.
  using ElementHandler = std::function<void(const platform::Value::Map&, int)>;
  // Sends `op` for `deviceId` and returns the REST request id; without cloud
  // endpoints, the failure block gets error 1014 and nothing is returned.
  std::optional<int> sendRest(const char* operation, uint16_t deviceId, RestOperation op, FailureBlock failure,
                              ElementHandler onElement);
 private:
  std::string name_;
  std::string restModel_;
};
