#include "platform/SecretJson.hpp"

#include <algorithm>
#include <charconv>
#include <memory>
#include <new>
#include <utility>
#include <vector>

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

// Builds the JSON that a parse reads, as nlohmann's own builder does (a name
// given twice in an object keeps its first place and its last value), but
// an object's members are gathered as they are read and moved into the
// object once it is complete, into room made for all of them: an object
// grown member by member copies every member before at each growth (its
// entries cannot be moved) and lets the old copies go uncleared. Strings are
// copied out of the reader's buffer, which keeps its size. Nesting deeper
// than `maxDepth` stops the parse.
//
// The text is read as the middle one of three values in an array between two
// strings: an array or object that opens in that array after the text's
// value is a second value in the text, which parseJson refuses at the comma
// before it, so the text is malformed however deep that value nests.
class SecretJsonBuilder {
 public:
  explicit SecretJsonBuilder(size_t maxDepth) : maxDepth_(maxDepth) {}
  ~SecretJsonBuilder() {
    for (Open& open : open_) {
      clearJson(open.array);
      for (auto& [name, value] : open.members) clearJson(value);
    }
    clearJson(root_);
  }
  SecretJsonBuilder(const SecretJsonBuilder&) = delete;
  SecretJsonBuilder& operator=(const SecretJsonBuilder&) = delete;

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool value) { return add(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return add(Json(value)); }
  bool string(Json::string_t& value) { return add(Json(value)); }
  bool binary(Json::binary_t& value) { return add(Json::binary(value)); }
  bool start_object(std::size_t) { return open(true); }
  bool key(Json::string_t& name) {
    open_.back().name = name;
    return true;
  }
  bool end_object() {
    Json object = Json::object();
    auto& entries = object.get_ref<Json::object_t&>();
    entries.reserve(open_.back().members.size());
    for (auto& [name, value] : open_.back().members) entries.emplace_back(std::move(name), std::move(value));
    open_.pop_back();
    return add(std::move(object));
  }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() {
    Json array = std::move(open_.back().array);
    open_.pop_back();
    return add(std::move(array));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  // The parse stopped where the text's own value nested too deep.
  bool tooDeep() const { return tooDeep_ && !secondValue_; }
  // What was read, once the parse succeeded.
  Json take() { return std::move(root_); }

 private:
  struct Open {
    Json array;                                         // an array's elements
    std::vector<std::pair<std::string, Json>> members;  // an object's
    std::string name;                                   // of the member being read
  };

  bool open(bool object) {
    if (open_.size() == 1 && open_.front().array.size() >= 2) secondValue_ = true;
    if (open_.size() >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    open_.push_back(Open{object ? Json() : Json::array(), {}, {}});
    return true;
  }

  bool add(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Open& open = open_.back();
    if (open.array.is_array()) {
      open.array.push_back(std::move(value));
      return true;
    }
    for (auto& [name, held] : open.members) {
      if (name != open.name) continue;
      clearJson(held);
      held = std::move(value);
      return true;
    }
    open.members.emplace_back(std::move(open.name), std::move(value));
    return true;
  }

  const size_t maxDepth_;
  std::vector<Open> open_;
  Json root_;
  bool tooDeep_ = false;
  bool secondValue_ = false;
};

// The most the lexer's buffers (the token's bytes, and its raw text for
// error messages) hold at once while it reads the text. They are emptied only
// where a string or a number starts, so the stretch between the opening
// quotes of two strings, or between either end of the text and the nearest
// one, bounds them: numbers only shorten a stretch. Quotes are told apart as
// the lexer tells them (a backslash escapes the next character); where the
// text is malformed the lexer stops at the fault, before the two differ.
size_t longestStretch(std::string_view text) {
  size_t longest = 0;
  size_t start = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      longest = std::max(longest, i - start);
      start = i;
      inString = true;
    }
  }
  return std::max(longest, text.size() - start);
}

// The length of the well-formed UTF-8 character at `at` (lead byte 0x80 or
// above), as the reader takes it; 0 when it is malformed.
size_t wellFormedLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u; };
  const auto in = [&](size_t k, unsigned low, unsigned high) { return byte(k) >= low && byte(k) <= high; };
  const unsigned lead = byte(0);
  const bool secondFits = lead == 0xE0   ? in(1, 0xA0, 0xBF)
                          : lead == 0xED ? in(1, 0x80, 0x9F)
                          : lead == 0xF0 ? in(1, 0x90, 0xBF)
                          : lead == 0xF4 ? in(1, 0x80, 0x8F)
                                         : in(1, 0x80, 0xBF);
  const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || !secondFits) return 0;
  for (size_t k = 2; k < length; ++k)
    if (!in(k, 0x80, 0xBF)) return 0;
  return length;
}

// The text with the content of every string replaced, so that it is valid
// JSON exactly when the text is, and refused for the same reason: each
// character a string holds becomes "x" and each escape one of its kind
// ("\n"; a \u escape "\u0078", or a surrogate of the same half), and at the
// first fault in a string (a control character, a bad escape, malformed
// UTF-8) the text ends with a fault of the same kind. Outside the strings
// (structure, numbers, literals) it is the text itself. What the reader
// keeps of a text it refuses (its buffers, the words of its refusal) then
// holds nothing of the strings, where the secrets are.
std::string withStringsMasked(std::string_view text) {
  std::string masked;
  masked.reserve(text.size() + 8);
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!inString || c == '"') {
      inString = inString != (c == '"');
      masked.push_back(static_cast<char>(c));
    } else if (c == '\\') {
      const std::string_view rest = text.substr(i + 1);
      unsigned unit = 0;
      const auto [end, failed] = rest.size() >= 5 && rest[0] == 'u'
                                     ? std::from_chars(rest.data() + 1, rest.data() + 5, unit, 16)
                                     : std::from_chars_result{rest.data(), std::errc::invalid_argument};
      if (failed == std::errc() && end == rest.data() + 5) {
        masked.append(unit >= 0xD800 && unit <= 0xDBFF ? "\\uD800" : unit >= 0xDC00 && unit <= 0xDFFF ? "\\uDC00" : "\\u0078");
        i += 5;
      } else if (!rest.empty() && std::string_view("\"\\/bfnrt").find(rest[0]) != std::string_view::npos) {
        masked.append("\\n");
        ++i;
      } else {
        return masked.append("\\q");  // a bad escape
      }
    } else if (c < 0x20) {
      return masked.append("\x01");  // a control character
    } else if (c < 0x80) {
      masked.push_back('x');
    } else {
      const size_t length = wellFormedLength(text, i);
      if (length == 0) return masked.append("\xFF");  // malformed UTF-8
      masked.push_back('x');
      i += length - 1;
    }
  }
  return masked;
}

// Reads `text` through `builder` inside the wrapping (see SecretJsonBuilder);
// false when it is refused.
bool readWrapped(std::string_view text, SecretJsonBuilder& builder) {
  // Past the longest stretch, with room for the wrapping's own characters
  // on either side of the text.
  const std::string padding(longestStretch(text) + 4, ' ');
  std::string wrapped;
  wrapped.reserve(text.size() + 2 * padding.size() + 16);
  wrapped.append("[\"").append(padding).append("\",").append(text).append(",\"").append(padding).append("\"]");
  const bool read = Json::sax_parse(wrapped.data(), wrapped.data() + wrapped.size(), &builder);
  clearText(wrapped);
  return read;
}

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
  // The text ends at a NUL byte, as parseJson reads it (inside the wrapping
  // the NUL would end the wrapping too, and the parse with it).
  text = text.substr(0, text.find('\0'));
  // A UTF-8 byte-order mark before the value is read past, as parseJson
  // does (inside the wrapping it would be an error).
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  // A text the reader refuses is refused with its strings masked, before the
  // reader sees its own strings: where it stops, its buffers and the words
  // of its refusal would keep what it last read.
  {
    std::string masked = withStringsMasked(text);
    SecretJsonBuilder check(kMaxJsonDepth + 1);  // the wrapping is one level more
    const bool valid = readWrapped(masked, check);
    clearText(masked);
    if (!valid) {
      if (error) *error = jsonRefusal(check.tooDeep());
      return std::nullopt;
    }
  }
  SecretJsonBuilder builder(kMaxJsonDepth + 1);
  if (!readWrapped(text, builder)) {
    if (error) *error = jsonRefusal(builder.tooDeep());
    return std::nullopt;
  }
  Json parsed = builder.take();
  if (parsed.size() != 3) {  // the text was more than one value
    clearJson(parsed);
    if (error) *error = jsonRefusal(false);
    return std::nullopt;
  }
  Json inner = std::move(parsed[1]);
  clearJson(parsed);
  return inner;
}

Json secretJsonObject(std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
  Json object = Json::object();
  auto& entries = object.get_ref<Json::object_t&>();
  entries.reserve(members.size());
  for (const auto& [name, text] : members) entries.emplace_back(std::string(name), Json(std::string(text)));
  return object;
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
