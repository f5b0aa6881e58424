#include "platform/SecureClear.hpp"

#include <malloc.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

void clearBytes(Bytes& bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  bytes.clear();
}

void clearText(std::string& text) {
  // The whole buffer: a text that shrank may hold more of the secret past its end.
  if (text.capacity() > 0) OPENSSL_cleanse(text.data(), text.capacity());
  text.clear();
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
