#pragma once
// Keeps the packet sequence counter from going back across launches. The
// keystream of a control packet depends only on (sequence number, source id,
// network IV) under one network key, so a counter that restarted at 1 on
// every launch would reuse earlier keystreams.
//
// The mark is a file of its own (written atomically), not a user default, so
// that the background write depends on no object that a reset may destroy.
//
// Invariant: every sequence number handed out lies below the stored mark
// (counted modulo 2^32): a number is used only once a mark above it is on
// disk. Numbers are reserved a block at a time. When half a block is used,
// the next mark is written on a background queue, so the sender waits for
// the disk only if it uses up the rest of the block before that write ends.
// A restart skips at most one block and a half of numbers.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class DispatchQueue;
}

class SequenceNumberStore {
 public:
  // 1024 sequence numbers per stored mark (setting "mesh.sequenceReserve").
  static constexpr uint32_t kDefaultReserve = 1024;
  // The mark lives in this file of the Library folder, as decimal text.
  static constexpr const char* kFileName = "MeshSequenceNumber";

  SequenceNumberStore();
  // Waits for a mark being written.
  ~SequenceNumberStore();
  SequenceNumberStore(const SequenceNumberStore&) = delete;
  SequenceNumberStore& operator=(const SequenceNumberStore&) = delete;

  // The counter to start from: the stored mark, or 1 on a first launch.
  uint32_t initialValue() const { return initial_; }
  // Called before `next` goes out.
  void willUse(uint32_t next) {
    uint32_t left = state_->durableMark.load(std::memory_order_acquire) - next;
    if (left != 0 && left <= reserve_ && (left > reserve_ / 2 || state_->writing.load(std::memory_order_acquire)))
      return;
    reserveAhead(next);
  }
  // The counter was set explicitly: a mark above the new value is stored
  // before it is used.
  void reserveFrom(uint32_t next);
  uint32_t mark() const { return state_->durableMark.load(std::memory_order_acquire); }

 private:
  struct State {
    std::atomic<uint32_t> durableMark{0};
    std::atomic<bool> writing{false};
  };
  void reserveAhead(uint32_t next);
  void writeNow(uint32_t mark);
  static void store(const std::string& path, uint32_t mark);

  uint32_t reserve_;
  std::string path_;
  uint32_t initial_ = 1;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::shared_ptr<platform::DispatchQueue> queue_;
};
