#include "cache/Cryptogrpahy.hpp"

#include <openssl/evp.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "cache/CacheValueText.hpp"
#include "platform/SecureClear.hpp"

namespace {

constexpr size_t kAesBlockBytes = 16;

using platform::clearBytes;
using platform::clearText;

// An AES-CBC context of this thread for one direction. Every value starts
// afresh from the IV, exactly as a new context would; the context is only
// re-armed with the IV, so the cipher lookup and the key schedule that a new
// context costs are paid once per key rather than once per value (a place
// tree read deciphers thousands of values).
class CbcContext {
 public:
  explicit CbcContext(bool encrypt) : encrypt_(encrypt ? 1 : 0), ctx_(EVP_CIPHER_CTX_new()) {}
  ~CbcContext() { EVP_CIPHER_CTX_free(ctx_); }
  CbcContext(const CbcContext&) = delete;
  CbcContext& operator=(const CbcContext&) = delete;

  // Forgets the key: the context's key schedule and this copy of the key are
  // cleared; the next value arms it afresh.
  void forget() {
    if (ctx_) EVP_CIPHER_CTX_reset(ctx_);
    clearBytes(key_);
  }

  std::optional<platform::Bytes> run(const platform::Bytes& key, const platform::Bytes& iv,
                                     const uint8_t* input, size_t size) {
    if (!ctx_ || !arm(key, iv)) return std::nullopt;
    platform::Bytes out(size + kAesBlockBytes);
    int length = 0, tail = 0;
    if (EVP_CipherUpdate(ctx_, out.data(), &length, input, static_cast<int>(size)) != 1 ||
        EVP_CipherFinal_ex(ctx_, out.data() + length, &tail) != 1) {
      clearBytes(key_);  // re-made from scratch next time
      return std::nullopt;
    }
    out.resize(static_cast<size_t>(length + tail));
    return out;
  }

 private:
  bool arm(const platform::Bytes& key, const platform::Bytes& iv) {
    if (key == key_) return EVP_CipherInit_ex(ctx_, nullptr, nullptr, nullptr, iv.data(), encrypt_) == 1;
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                               : key.size() == 24 ? EVP_aes_192_cbc()
                                                  : EVP_aes_256_cbc();
    clearBytes(key_);
    if (EVP_CIPHER_CTX_reset(ctx_) != 1 || EVP_CipherInit_ex(ctx_, cipher, nullptr, key.data(), iv.data(), encrypt_) != 1)
      return false;
    key_ = key;
    return true;
  }

  int encrypt_;
  EVP_CIPHER_CTX* ctx_;
  platform::Bytes key_;  // the key the context is armed with; empty: none
};

// The texts this thread deciphered, by their stored bytes. With the key and
// the IV fixed a stored value always gives the same text, and a screen that
// redraws reads the same values again: a redraw of a 500-load place then
// deciphers only what changed. Bounded (emptied when full) and emptied when
// the key or the IV changes.
class DecipheredTexts {
 public:
  const std::string* find(const platform::Bytes& key, const platform::Bytes& iv, const platform::Bytes& stored) {
    if (key != key_ || iv != iv_) {
      forget();
      key_ = key;
      iv_ = iv;
      return nullptr;
    }
    auto it = texts_.find(viewOf(stored));
    return it == texts_.end() ? nullptr : &it->second;
  }
  void keep(const platform::Bytes& stored, const std::string& text) {
    if (texts_.size() >= kMostTexts) forgetTexts();
    texts_.emplace(std::string(viewOf(stored)), text);
  }
  size_t size() const { return texts_.size(); }
  // Every text and the key they were read with, cleared.
  void forget() {
    forgetTexts();
    clearBytes(key_);
    clearBytes(iv_);
  }

 private:
  static constexpr size_t kMostTexts = 1 << 14;
  static std::string_view viewOf(const platform::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
  };
  // The texts are cleared; their keys are stored bytes, which the file holds anyway.
  void forgetTexts() {
    for (auto& entry : texts_) clearText(entry.second);
    texts_.clear();
  }

  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
  platform::Bytes key_, iv_;
};

// What one thread keeps for the cipher: its two contexts and the texts it
// deciphered. The thread uses its own under the lock, and
// Cryptogrpahy::forgetRememberedTexts() takes each thread's lock in turn, so
// a forgotten key leaves nothing behind in any thread, including threads that
// never run cache work again.
struct ThreadCipherState {
  std::mutex mutex;
  CbcContext encryptor{true};
  CbcContext decryptor{false};
  DecipheredTexts texts;

  void forget() {
    encryptor.forget();
    decryptor.forget();
    texts.forget();
  }
};

// Every live thread's state. Never destroyed: threads may end after the
// statics are gone.
class ThreadCipherStates {
 public:
  static ThreadCipherStates& all() {
    static auto* states = new ThreadCipherStates;
    return *states;
  }
  void add(ThreadCipherState* state) {
    std::lock_guard lock(mutex_);
    states_.insert(state);
  }
  void remove(ThreadCipherState* state) {
    std::lock_guard lock(mutex_);
    states_.erase(state);
  }
  template <typename Visit>
  void forEach(const Visit& visit) {
    std::lock_guard lock(mutex_);
    for (ThreadCipherState* state : states_) {
      std::lock_guard stateLock(state->mutex);
      visit(*state);
    }
  }

 private:
  std::mutex mutex_;
  std::unordered_set<ThreadCipherState*> states_;
};

class ThisThreadCipherState {
 public:
  ThisThreadCipherState() { ThreadCipherStates::all().add(&state_); }
  ~ThisThreadCipherState() {
    ThreadCipherStates::all().remove(&state_);
    state_.forget();
  }
  ThreadCipherState& get() { return state_; }

 private:
  ThreadCipherState state_;
};

ThreadCipherState& thisThread() {
  thread_local ThisThreadCipherState state;
  return state.get();
}

}  // namespace

Cryptogrpahy::Cryptogrpahy(platform::Bytes key, platform::Bytes iv) : key_(std::move(key)), iv_(std::move(iv)) {
  if (iv_.size() > kAesBlockBytes) iv_.resize(kAesBlockBytes);
}

Cryptogrpahy::~Cryptogrpahy() {
  clearBytes(key_);
  clearBytes(iv_);
}

void Cryptogrpahy::forgetRememberedTexts() {
  ThreadCipherStates::all().forEach([](ThreadCipherState& state) { state.forget(); });
}

size_t Cryptogrpahy::rememberedTextCount() {
  size_t count = 0;
  ThreadCipherStates::all().forEach([&](ThreadCipherState& state) { count += state.texts.size(); });
  return count;
}

bool Cryptogrpahy::isUsable() const {
  return isUsableKeySize(key_.size()) && iv_.size() == kAesBlockBytes;
}

std::optional<platform::Bytes> Cryptogrpahy::encrypt(std::string_view text) const {
  if (text.empty() || !isUsable()) return std::nullopt;
  auto& state = thisThread();
  std::lock_guard lock(state.mutex);
  return state.encryptor.run(key_, iv_, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::optional<std::string> Cryptogrpahy::decrypt(const std::optional<platform::Bytes>& stored) const {
  if (!stored || !isUsable()) return std::nullopt;
  if (stored->empty() || stored->size() % kAesBlockBytes != 0) return std::nullopt;
  auto& state = thisThread();
  std::lock_guard lock(state.mutex);
  if (const std::string* known = state.texts.find(key_, iv_, *stored)) return *known;
  auto plain = state.decryptor.run(key_, iv_, stored->data(), stored->size());
  if (!plain) return std::nullopt;
  std::string text = platform::stringOf(*plain);
  clearBytes(*plain);
  state.texts.keep(*stored, text);
  return text;
}

std::optional<int64_t> Cryptogrpahy::decryptInt(const std::optional<platform::Bytes>& stored) const {
  auto text = decrypt(stored);
  if (!text) return std::nullopt;
  return CacheValueText::integerFromText(*text);
}
