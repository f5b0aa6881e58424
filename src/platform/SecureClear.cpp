#include "platform/SecureClear.hpp"

#include <openssl/crypto.h>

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

}  // namespace platform
