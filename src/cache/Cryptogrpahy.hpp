#pragma once
// The cache's value cipher. Every cached value is written as text, enciphered
// with AES-CBC and PKCS#7 padding under the signed-in user's key, and stored
// as the bare ciphertext. With the key and the IV fixed, the same text always
// gives the same bytes, which is what lets a query compare an enciphered
// column with an enciphered value.
//   key: the UTF-8 bytes of the user id with every "-" removed (a 36-character
//        UUID text gives 32 bytes: AES-256);
//   iv:  the first 16 of the IV bytes handed in.
// The object never changes after it is made; calls may overlap.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

class Cryptogrpahy {
 public:
  Cryptogrpahy(std::string_view keyText, platform::Bytes iv);

  // Whether the key and IV can drive AES (16, 24 or 32 key bytes; at least 16
  // IV bytes). An object that cannot must not be used.
  bool isUsable() const;
  const platform::Bytes& key() const { return key_; }

  // The stored form of a text; nothing for the empty text or a cipher failure.
  std::optional<platform::Bytes> encrypt(std::string_view text) const;
  // The text of stored bytes; nothing for NULL, a length that is not a
  // multiple of 16 or padding that does not check out. An empty plaintext
  // gives the empty text.
  std::optional<std::string> decrypt(const std::optional<platform::Bytes>& stored) const;
  // decrypt, then the text as a signed 64-bit decimal integer (an optional
  // "+" or "-" and digits only); nothing otherwise.
  std::optional<int64_t> decryptInt(const std::optional<platform::Bytes>& stored) const;

  static std::optional<int64_t> integerFromText(std::string_view text);

 private:
  platform::Bytes key_;
  platform::Bytes iv_;
};
