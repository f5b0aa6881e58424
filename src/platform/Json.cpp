/*
 * Reads outside JSON text into a Json tree under a nesting limit, and converts between Json and
 * Value in both directions. The parse drives the library's SAX interface with a builder that
 * counts open arrays and objects. That builder stops before opening one past the limit, so the
 * caller can tell this refusal apart from malformed text.
 */
#include "platform/Json.hpp"

namespace platform {
namespace {

// Builds the JSON a parse reads, as the library's own builder does, and
// stops the parse at the first array or object that opens deeper than
// `maxDepth`: nothing deeper is ever built, and a fault met earlier in the
// text is the one reported.
class DepthBoundedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  // With exceptions off, a syntax fault makes the base handler return false, so sax_parse reports
  // it as a false result instead of throwing.
  DepthBoundedBuilder(Json& root, size_t maxDepth)
      : json_sax_dom_parser(root, /*allow_exceptions=*/false), maxDepth_(maxDepth) {}

  // enter() runs first: when it refuses, the base never opens the container, and the false return
  // stops the parse at once.
  bool start_object(std::size_t size) { return enter() && json_sax_dom_parser::start_object(size); }
  bool start_array(std::size_t size) { return enter() && json_sax_dom_parser::start_array(size); }
  bool end_object() {
    // depth_ counts the containers open now, so closing one frees a level for a later sibling.
    --depth_;
    return json_sax_dom_parser::end_object();
  }
  bool end_array() {
    --depth_;
    return json_sax_dom_parser::end_array();
  }

  bool tooDeep() const { return tooDeep_; }

 private:
  bool enter() {
    // With maxDepth 64, the 64th nested container finds depth 63 and raises it to 64; the 65th
    // finds 64 and is refused.
    if (depth_ == maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    ++depth_;
    return true;
  }

  const size_t maxDepth_;
  size_t depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace

std::string jsonRefusal(bool tooDeep) {
  return tooDeep ? "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" : "malformed JSON";
}

std::optional<Json> parseJson(std::string_view text, std::string* error) {
  Json json;
  DepthBoundedBuilder builder(json, kMaxJsonDepth);
  // A false result means either a syntax fault or a refusal by enter(); tooDeep() tells the two
  // apart for the message.
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
    if (error) *error = jsonRefusal(builder.tooDeep());
    return std::nullopt;
  }
  return json;
}

Value valueFromJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return Value();
    case Json::value_t::boolean:
      return Value(json.get<bool>());
    case Json::value_t::number_integer:
      return Value(json.get<int64_t>());
    case Json::value_t::number_unsigned: {
      auto u = json.get<uint64_t>();
      // Unsigned values above INT64_MAX become doubles and may lose precision, so
      // 18446744073709551615 becomes about 1.8447e19; smaller ones stay exact integers.
      if (u > static_cast<uint64_t>(INT64_MAX)) return Value(static_cast<double>(u));
      return Value(static_cast<int64_t>(u));
    }
    case Json::value_t::number_float:
      return Value(json.get<double>());
    case Json::value_t::string:
      return Value(json.get<std::string>());
    case Json::value_t::binary:
      return Value(Bytes(json.get_binary().begin(), json.get_binary().end()));
    case Json::value_t::array: {
      Value::Array a;
      a.reserve(json.size());
      for (const auto& e : json) a.push_back(valueFromJson(e));
      return Value(std::move(a));
    }
    case Json::value_t::object: {
      Value::Map m;
      for (auto it = json.begin(); it != json.end(); ++it) m.emplace(it.key(), valueFromJson(it.value()));
      return Value(std::move(m));
    }
  }
  return Value();
}

Json jsonFromValue(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return nullptr;
    case Value::Kind::Bool:
      return *value.asBool();
    case Value::Kind::Int:
      return *value.asInt();
    case Value::Kind::Double:
      return *value.asDouble();
    case Value::Kind::String:
      return *value.asString();
    case Value::Kind::Bytes:
      // A Value read back from this JSON holds a String here, not Bytes.
      return toHex(*value.asBytes());
    case Value::Kind::Array: {
      Json a = Json::array();
      for (const auto& e : *value.asArray()) a.push_back(jsonFromValue(e));
      return a;
    }
    case Value::Kind::Map: {
      Json o = Json::object();
      for (const auto& [k, v] : *value.asMap()) o[k] = jsonFromValue(v);
      return o;
    }
  }
  return nullptr;
}

}  // namespace platform
