/*
 * Reads fields of cloud JSON replies and sorts a reply into refused, success or other. Each field
 * reader returns nothing unless the value is an object that holds the key with the expected JSON
 * type.
 */
#include "screens/common/CloudReplyReading.hpp"

#include "utilities/JsonConversion.hpp"

std::optional<std::string> textOf(const platform::Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<platform::SecretText> secretTextOf(const platform::Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return platform::SecretText(it->get_ref<const std::string&>());
}

std::optional<long long> integerOf(const platform::Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<long long>();
}

// A refusal needs an integer code of 999 and a message string. A success needs the code as the
// string "200", so {"code":200} counts as other. A reply that cannot be parsed gets
// kSomethingWentWrong as its message and keeps the default kind.
ReadReply readReply(const CloudReply& reply) {
  ReadReply read;
  auto dictionary = jsonToDictionary(reply);
  if (!dictionary) {
    read.message = kSomethingWentWrong;
    return read;
  }
  read.dictionary = std::move(*dictionary);
  auto message = textOf(read.dictionary, "message");
  if (integerOf(read.dictionary, "code") == 999 && message) {
    read.kind = ReadReply::Kind::refused;
    read.message = *message;
  } else if (textOf(read.dictionary, "code") == "200") {
    read.kind = ReadReply::Kind::success;
    read.message = message.value_or("");
  } else {
    read.kind = ReadReply::Kind::other;
    read.message = message.value_or("");
  }
  return read;
}
