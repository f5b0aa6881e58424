#pragma once
// Overwriting secrets before their memory is let go, so that no copy of a
// key, a token, a password digest or a file that holds them stays behind in
// freed memory (where a dump of the process would still find it). The
// compiler may not drop these writes as dead stores.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Bytes.hpp"

namespace platform {

// Overwrites the whole buffer, past the end too (what a shrink left there),
// and empties the container (its capacity stays).
void clearBytes(Bytes& bytes);
void clearText(std::string& text);
// A text as UTF-16 (a text field's, converted to count and edit it).
void clearText(std::u16string& text);
// Overwrites `size` bytes at `at`.
void clearMemory(void* at, size_t size);
// A vector of plain values derived from a secret (the lengths or codes that
// carry a password): overwritten whole, past its end too, and emptied.
template <typename Value>
void clearValues(std::vector<Value>& values) {
  static_assert(std::is_trivially_copyable_v<Value>, "only plain values are overwritten in place");
  clearMemory(values.data(), values.capacity() * sizeof(Value));
  values.clear();
}

// Makes room for `more` bytes past the end. A buffer too small is never
// grown in place (a reallocation lets the old block go uncleared): its
// contents move to a larger one, at least twice its size, and it is cleared.
void reserveCleared(std::string& text, size_t more);
void reserveCleared(Bytes& bytes, size_t more);

// free() and realloc() that clear the block they let go first, for a library
// that takes its allocator from us and keeps secrets in its buffers (libcurl:
// request headers with tokens, reply bodies).
void freeCleared(void* block);
void* reallocCleared(void* block, size_t size);

// Runs `clear` when it goes out of scope, however the scope is left: for the
// copies of a secret (a text, a parsed file, a request) that every way out
// must overwrite, e.g. `const ClearedOnExit cleared{[&] { clearText(text); }};`.
template <typename Clear>
class ClearedOnExit {
 public:
  explicit ClearedOnExit(Clear clear) : clear_(std::move(clear)) {}
  ~ClearedOnExit() { clear_(); }
  ClearedOnExit(const ClearedOnExit&) = delete;
  ClearedOnExit& operator=(const ClearedOnExit&) = delete;

 private:
  Clear clear_;
};

// A secret text (a bearer token) whose every copy overwrites its bytes when
// it lets them go: destroyed, assigned over or moved from. A copy passed by
// value, captured by a callback or kept in a record leaves nothing behind.
// It never turns into a plain std::string unless asked (text()).
class SecretText {
 public:
  SecretText() = default;
  // Takes the text (a short one's bytes are cleared from the argument).
  SecretText(std::string text) noexcept;
  SecretText(const char* text) : SecretText(std::string(text)) {}
  SecretText(const SecretText& other) = default;
  SecretText(SecretText&& other) noexcept;
  // The text it held goes with `other`, cleared.
  SecretText& operator=(SecretText other) noexcept;
  ~SecretText() { clearText(text_); }

  const std::string& text() const { return text_; }
  // Exchanges its text with `text`: the text it takes is cleared when it
  // lets it go.
  void swap(std::string& text) noexcept { text_.swap(text); }
  bool empty() const { return text_.empty(); }
  size_t size() const { return text_.size(); }
  friend bool operator==(const SecretText& a, std::string_view b) { return a.text_ == b; }
  friend bool operator==(const SecretText& a, const SecretText& b) { return a.text_ == b.text_; }

 private:
  std::string text_;
};

}  // namespace platform
