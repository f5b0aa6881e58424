#include "platform/SecureClear.hpp"

#include <malloc.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace platform {

void clearBytes(Bytes& bytes) {
  // The whole buffer: bytes that shrank may hold more of the secret past
  // their end (made elements first, so the writes stay inside the vector).
  if (bytes.capacity() > 0) {
    bytes.resize(bytes.capacity());
    OPENSSL_cleanse(bytes.data(), bytes.size());
  }
  bytes.clear();
}

void clearText(std::string& text) {
  // The whole buffer: a text that shrank may hold more of the secret past its end.
  if (text.capacity() > 0) OPENSSL_cleanse(text.data(), text.capacity());
  text.clear();
}

void clearText(std::u16string& text) {
  if (text.capacity() > 0) OPENSSL_cleanse(text.data(), text.capacity() * sizeof(char16_t));
  text.clear();
}

void clearMemory(void* at, size_t size) {
  if (at && size > 0) OPENSSL_cleanse(at, size);
}

namespace {

template <typename Buffer>
void grow(Buffer& buffer, size_t more) {
  if (buffer.size() + more <= buffer.capacity()) return;
  Buffer larger;
  larger.reserve(std::max(buffer.capacity() * 2, buffer.size() + more));
  larger.insert(larger.end(), buffer.begin(), buffer.end());
  if constexpr (std::is_same_v<Buffer, std::string>)
    clearText(buffer);
  else
    clearBytes(buffer);
  buffer.swap(larger);
}

}  // namespace

void reserveCleared(std::string& text, size_t more) { grow(text, more); }
void reserveCleared(Bytes& bytes, size_t more) { grow(bytes, more); }

SecretText::SecretText(std::string text) noexcept : text_(std::move(text)) { clearText(text); }

SecretText::SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { clearText(other.text_); }

SecretText& SecretText::operator=(SecretText other) noexcept {
  text_.swap(other.text_);
  return *this;
}

void freeCleared(void* block) {
  if (!block) return;
  OPENSSL_cleanse(block, malloc_usable_size(block));
  std::free(block);
}

void* reallocCleared(void* block, size_t size) {
  if (!block) return std::malloc(size);
  if (size == 0) {
    freeCleared(block);
    return nullptr;
  }
  void* moved = std::malloc(size);
  if (!moved) return nullptr;  // the block stays, as with realloc
  const size_t held = malloc_usable_size(block);
  std::memcpy(moved, block, std::min(held, size));
  freeCleared(block);
  return moved;
}

}  // namespace platform
