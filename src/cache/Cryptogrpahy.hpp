#pragma once
// The cache's value cipher. Every cached value is written as text, enciphered
// with AES-CBC and PKCS#7 padding, and stored as the bare ciphertext (no
// header, no IV, no tag): a text of n bytes gives 16 * (n / 16 + 1) bytes.
// With the key and the IV fixed, the same text always gives the same bytes,
// which is what lets a query compare an enciphered column with an enciphered
// value and what makes ORDER BY on such a column follow the ciphertext.
//   key: the user's 32 random key bytes (AES-256), kept in the keychain;
//   iv:  the first 16 of the IV bytes handed in (the ASCII of the keychain's
//        IV text).
// The object never changes after it is made; the cipher contexts it uses
// belong to the calling thread, so any thread may use one object at the same
// time as others. Each thread also remembers the texts it deciphered (by
// their stored bytes), so a redraw deciphers only what changed; when a key is
// let go, forgetRememberedTexts() clears those of every thread. The key's
// bytes are cleared when the object goes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

class Cryptogrpahy {
 public:
  Cryptogrpahy(platform::Bytes key, platform::Bytes iv);
  ~Cryptogrpahy();
  Cryptogrpahy(const Cryptogrpahy&) = default;
  Cryptogrpahy& operator=(const Cryptogrpahy&) = default;

  // Clears, in every thread, the remembered texts and the cipher contexts'
  // copies of a key (the bytes overwritten before they are freed).
  static void forgetRememberedTexts();
  // How many texts all threads remember.
  static size_t rememberedTextCount();

  // Whether the key and IV can drive AES (16, 24 or 32 key bytes; at least 16
  // IV bytes). An object that cannot must not be used.
  bool isUsable() const;
  // The same rule for key material before an object is made of it.
  static bool isUsableKeySize(size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }
  static bool isUsableIvSize(size_t bytes) { return bytes >= 16; }
  const platform::Bytes& key() const { return key_; }

  // The stored form of a text; nothing for the empty text or a cipher failure.
  std::optional<platform::Bytes> encrypt(std::string_view text) const;
  // The text of stored bytes; nothing for NULL, a length that is not a
  // multiple of 16 or padding that does not check out. An empty plaintext
  // gives the empty text; other bytes are taken as UTF-8 as they stand.
  std::optional<std::string> decrypt(const std::optional<platform::Bytes>& stored) const;
  // decrypt, then the text as a signed 64-bit decimal integer (an optional
  // "+" or "-" and digits only); nothing otherwise.
  std::optional<int64_t> decryptInt(const std::optional<platform::Bytes>& stored) const;

 private:
  platform::Bytes key_;
  platform::Bytes iv_;
};
