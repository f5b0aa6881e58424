#include "connectivity/PassphraseUtil.hpp"

#include <algorithm>

#include "cloud/HeaderSets.hpp"
#include "connectivity/PassphraseParameters.hpp"
#include "platform/Crypto.hpp"
#include "platform/Settings.hpp"
#include "utilities/GraphemeClusters.hpp"

namespace {

// Bytes from the start of `text` to the end of its first `n` characters.
size_t prefixLength(long n, std::string_view text) {
  if (n <= 0) return 0;
  // Printable ASCII (every Base64 text): each byte is a character of its own.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
    return std::min(static_cast<size_t>(n), text.size());
  const auto all = GraphemeClusters::clusters(text);
  if (static_cast<size_t>(n) >= all.size()) return text.size();
  return static_cast<size_t>(all[static_cast<size_t>(n)].data() - text.data());
}

}  // namespace

platform::SecretText PassphraseUtil::makeNetworkPassphrase() {
  const auto parameters = PassphraseParameters::load();
  if (!parameters) return {};
  return assemble(platform::Settings::string(kBaseTextSetting, ""), parameters->position, parameters->salt.text(),
                  parameters->hashSalt.text());
}

platform::SecretText PassphraseUtil::assemble(std::string_view baseText, long position, std::string_view salt,
                                              std::string_view hashSalt) {
  const std::string encoded = base64Encode(platform::bytesOf(baseText));
  const size_t split = prefixLength(position, encoded);
  // Made with room for all of it at once: grown, it would let partial copies
  // go uncleared. With the base text, the salts are all it takes to rebuild.
  std::string text;
  text.reserve(encoded.size() + salt.size() + hashSalt.size());
  text.append(encoded, 0, split).append(salt).append(encoded, split).append(hashSalt);
  const platform::SecretText assembled(std::move(text));
  return platform::SecretText(sha1Hex(assembled.text()));
}

std::string PassphraseUtil::sha1Hex(std::string_view text) {
  // Hashed where it stands: a copy would be one more to clear.
  platform::Bytes digest =
      platform::crypto::sha1(platform::ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  std::string hex = platform::toHex(digest);
  platform::clearBytes(digest);  // the pass phrase, as bytes
  return hex;
}

std::string PassphraseUtil::base64Encode(platform::ByteView bytes, int) {
  return header_sets::base64(platform::stringOf(bytes));
}

std::string stringPrefix(long n, std::string_view text) { return std::string(text.substr(0, prefixLength(n, text))); }

std::string stringDropFirst(long n, std::string_view text) { return std::string(text.substr(prefixLength(n, text))); }
