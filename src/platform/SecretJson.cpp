#include "platform/SecretJson.hpp"

#include <memory>
#include <new>

#include <openssl/crypto.h>

#include "platform/SecureClear.hpp"

namespace platform {
namespace {

// An output of nlohmann's serializer into a string that grows by a cleared
// copy rather than by reallocation.
class ClearingStringOutput : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  explicit ClearingStringOutput(std::string& out) : out_(out) {}
  void write_character(char c) override {
    reserveCleared(out_, 1);
    out_.push_back(c);
  }
  void write_characters(const char* s, std::size_t length) override {
    reserveCleared(out_, length);
    out_.append(s, length);
  }

 private:
  std::string& out_;
};

using Serializer = nlohmann::detail::serializer<Json>;

}  // namespace

std::string dumpSecretJson(const Json& json, int indent, std::string_view suffix) {
  std::string out;
  out.reserve(256);
  // The serializer keeps escaped pieces in a buffer of its own; it lives in
  // storage cleared once it is gone.
  alignas(Serializer) unsigned char storage[sizeof(Serializer)];
  auto output = std::make_shared<ClearingStringOutput>(out);
  auto* serializer = new (storage) Serializer(output, ' ');
  try {
    serializer->dump(json, indent >= 0, false, indent >= 0 ? static_cast<unsigned>(indent) : 0u);
    output->write_characters(suffix.data(), suffix.size());
  } catch (...) {
    serializer->~Serializer();
    OPENSSL_cleanse(storage, sizeof storage);
    clearText(out);
    throw;
  }
  serializer->~Serializer();
  OPENSSL_cleanse(storage, sizeof storage);
  return out;
}

std::optional<Json> parseSecretJson(std::string_view text, std::string* error) {
  const std::string padding(text.size() + 1, ' ');
  std::string wrapped;
  wrapped.reserve(3 * text.size() + 16);
  wrapped.append("[\"").append(padding).append("\",").append(text).append(",\"").append(padding).append("\"]");
  auto parsed = parseJson(wrapped, error);
  clearText(wrapped);
  if (!parsed) return std::nullopt;
  if (!parsed->is_array() || parsed->size() != 3) {  // the text was more than one value
    clearJson(*parsed);
    if (error) *error = "malformed JSON";
    return std::nullopt;
  }
  Json inner = std::move((*parsed)[1]);
  clearJson(*parsed);
  return inner;
}

void clearJson(Json& json) {
  if (json.is_string()) {
    clearText(json.get_ref<std::string&>());
  } else if (json.is_structured()) {
    for (auto it = json.begin(); it != json.end(); ++it) clearJson(*it);
  }
  json = nullptr;
}

}  // namespace platform
