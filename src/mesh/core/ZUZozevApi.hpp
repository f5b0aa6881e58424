#pragma once
// The base of every mesh model interface, of the mesh service and of the
// device registry: three tables of completion blocks keyed by request id, the
// filing and cleaning of those blocks, and the start of a model message.
//
// A success block's arguments differ per model (a power state, a light
// state, an association's keys), so the table holds each block as the
// model's own std::function type inside a std::any; the model that filed it
// reads it back with successBlock<F>(id). Failure blocks all take one error.
// Progress blocks (asynchBlocks) are keyed by a request id, a device hash or
// a UUID's bytes.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

class ZUZozevApi {
 public:
  using FailureBlock = std::function<void(const platform::Error&)>;
  // Key of the progress-block table: a request id, a device hash, or a text.
  using BlockKey = std::variant<long long, platform::Bytes, std::string>;
  // The discovery filter's blocks: (device hash, appearance, short name) and
  // (device UUID bytes, RSSI).
  using AppearanceBlock = std::function<void(const platform::Bytes&, uint32_t, const platform::Bytes&)>;
  using UuidBlock = std::function<void(const platform::Bytes&, std::optional<int>)>;

  // The base's own instance: the store of the service-level blocks
  // (association, self-association, discovery).
  static ZUZozevApi& sharedInstance();

  ZUZozevApi() = default;
  virtual ~ZUZozevApi() = default;
  ZUZozevApi(const ZUZozevApi&) = delete;
  ZUZozevApi& operator=(const ZUZozevApi&) = delete;

  // A model's reply parser; `payload` runs from the opcode on, `deviceId` is
  // the sender's source address. The base reads nothing.
  virtual void handleResponse(const platform::Bytes& payload, uint16_t deviceId);

  // Files the blocks of a new request under a fresh request id and returns
  // it. Without a success block nothing is filed (a failure block alone is
  // dropped) and no id is taken. The block is kept as the std::function
  // type given, which is the type successBlock<F>() reads it back as.
  template <typename R, typename... Args>
  std::optional<int> assignBlocks(std::function<R(Args...)> success, FailureBlock failure) {
    if (!success) return std::nullopt;
    int id = nextRequestId();
    successBlocks_[id] = std::any(std::move(success));
    if (failure) failureBlocks_[id] = std::move(failure);
    return id;
  }
  // Removes the id's success, failure and progress blocks; none does nothing.
  void cleanBlocks(std::optional<int> requestId);

  // The start of a model message: the destination's low 2 bytes
  // little-endian, then the opcode (size 2: high byte first; size 1: its low
  // byte; any other size: that many low bytes, little-endian).
  static platform::Bytes createPacket(uint32_t deviceId, uint16_t opcode, int opcodeSize);

  // The block filed under `requestId` if it is of type F, else null.
  template <typename F>
  const F* successBlock(int requestId) const {
    auto it = successBlocks_.find(requestId);
    return it == successBlocks_.end() ? nullptr : std::any_cast<F>(&it->second);
  }
  bool hasSuccessBlock(int requestId) const { return successBlocks_.count(requestId) != 0; }
  const FailureBlock* failureBlock(int requestId) const;
  template <typename F>
  const F* asynchBlock(const BlockKey& key) const {
    auto it = asynchBlocks_.find(key);
    return it == asynchBlocks_.end() ? nullptr : std::any_cast<F>(&it->second);
  }

  std::map<int, std::any>& successBlocks() { return successBlocks_; }
  std::map<int, FailureBlock>& failureBlocks() { return failureBlocks_; }
  std::map<BlockKey, std::any>& asynchBlocks() { return asynchBlocks_; }
  const std::map<int, std::any>& successBlocks() const { return successBlocks_; }
  const std::map<int, FailureBlock>& failureBlocks() const { return failureBlocks_; }
  const std::map<BlockKey, std::any>& asynchBlocks() const { return asynchBlocks_; }
  void setSuccessBlocks(std::map<int, std::any> blocks) { successBlocks_ = std::move(blocks); }
  void setFailureBlocks(std::map<int, FailureBlock> blocks) { failureBlocks_ = std::move(blocks); }
  void setAsynchBlocks(std::map<BlockKey, std::any> blocks) { asynchBlocks_ = std::move(blocks); }

  const AppearanceBlock& appearanceBlock() const { return appearanceBlock_; }
  void setAppearanceBlock(AppearanceBlock block) { appearanceBlock_ = std::move(block); }
  const UuidBlock& uuidBlock() const { return uuidBlock_; }
  void setUuidBlock(UuidBlock block) { uuidBlock_ = std::move(block); }

  bool cloudBearer() const { return cloudBearer_; }
  void setCloudBearer(bool on) { cloudBearer_ = on; }
  bool bluetoothBearer() const { return bluetoothBearer_; }
  void setBluetoothBearer(bool on) { bluetoothBearer_ = on; }
  int repeats() const { return repeats_; }
  void setRepeats(int repeats) { repeats_ = repeats; }

 private:
  static int nextRequestId();

  bool cloudBearer_ = false;
  bool bluetoothBearer_ = false;
  std::map<int, std::any> successBlocks_;
  std::map<int, FailureBlock> failureBlocks_;
  std::map<BlockKey, std::any> asynchBlocks_;
  AppearanceBlock appearanceBlock_;
  UuidBlock uuidBlock_;
  int repeats_ = 0;
};
