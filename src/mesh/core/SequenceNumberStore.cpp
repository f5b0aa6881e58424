/*
 * Persists the sequence-number mark as decimal text in its own file. The mark is loaded once at
 * construction and then written either on the calling thread or on a serial background queue. The
 * durable mark and a writing flag live in a shared state object that the background task holds
 * through its own pointer, together with a copy of the path. The destructor still drains the
 * queue.
 */
#include "mesh/core/SequenceNumberStore.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "mesh/core/MeshLog.hpp"
#include "platform/Dispatch.hpp"
#include "platform/FileManager.hpp"
#include "platform/Log.hpp"
#include "platform/Settings.hpp"

// The reserve is clamped to 2 through 2^24, so half a block is never zero; for example, a setting
// of 0 becomes 2.
SequenceNumberStore::SequenceNumberStore()
    : reserve_(static_cast<uint32_t>(
          std::clamp<long long>(platform::Settings::integer("mesh.sequenceReserve", kDefaultReserve), 2, 1 << 24))),
      path_((std::filesystem::path(platform::FileManager::libraryDir()) / kFileName).string()),
      queue_(platform::DispatchQueue::serial("mesh.sequence-number")) {
  std::string text;
  uint32_t stored = 0;
  if (platform::FileManager::readText(path_, text)) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stored);
    // Unreadable or non-numeric text leaves the counter at 1 and the mark at 0, as on a first
    // launch.
    if (error == std::errc() && end != text.data()) {
      initial_ = stored;
      state_->durableMark = stored;
    }
  }
}

SequenceNumberStore::~SequenceNumberStore() { queue_->waitIdle(); }

void SequenceNumberStore::store(const std::string& path, uint32_t mark) {
  if (!platform::FileManager::writeAtomically(path, std::to_string(mark), 0600))
    platform::Log::write(MeshLog::kChannel, "Sequence number mark not stored: " + path);
}

void SequenceNumberStore::writeNow(uint32_t mark) {
  store(path_, mark);
  state_->durableMark.store(mark, std::memory_order_release);
}

void SequenceNumberStore::reserveFrom(uint32_t next) {
  // Draining the queue first lets a queued background write finish before this one, so an older
  // mark cannot overwrite the new one afterwards.
  queue_->waitIdle();
  writeNow(next + reserve_);
}

void SequenceNumberStore::reserveAhead(uint32_t next) {
  // The unsigned subtraction counts the numbers left below the mark modulo 2^32; for example, mark
  // 1024 and next 1030 give a value above the reserve, which counts as not covered.
  uint32_t left = state_->durableMark.load(std::memory_order_acquire) - next;
  if (left == 0 || left > reserve_) {
    // `next` is not covered: wait for a mark on its way, else store one now.
    queue_->waitIdle();
    left = state_->durableMark.load(std::memory_order_acquire) - next;
    if (left == 0 || left > reserve_) writeNow(next + reserve_);
    return;
  }
  // Only one background write runs at a time; if one is already under way, this call returns and
  // relies on it.
  if (state_->writing.exchange(true, std::memory_order_acq_rel)) return;
  // Covered, with less than half a block left: the next mark, in the background.
  uint32_t mark = next + reserve_;
  queue_->async([state = state_, path = path_, mark] {
    store(path, mark);
    state->durableMark.store(mark, std::memory_order_release);
    state->writing.store(false, std::memory_order_release);
  });
}
