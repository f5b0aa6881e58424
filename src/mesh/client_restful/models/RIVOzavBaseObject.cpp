/*
 * Provides the machinery that every message object shares. An object keeps one Slot per descriptor
 * field: initWithValues fills the slots from a JSON object field by field, and asDictionary writes
 * them back. Enumerated fields are stored as ordinals, read from a number or from a name in the
 * field's table, and written as the name when in range. Value fields hold raw JSON or, where the
 * descriptor allows, a nested message located through RIVOzavModelMessageUtils. Payload lists hold
 * messages built from the field's element descriptor. Slot reads past the end return an empty
 * slot, and assign refuses enumerated slots outside their table.
 */
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "mesh/client_restful/api/common/RIVOzavModelMessageUtils.hpp"

using platform::Json;

namespace {

// The base descriptor has no fields, so a bare base object reads nothing and its field loops are
// empty.
const RIVOzavClassDescriptor& baseDescriptor() {
  static const RIVOzavClassDescriptor descriptor{
      "RIVOzavBaseObject", {}, [] { return std::make_shared<RIVOzavBaseObject>(); }};
  return descriptor;
}

const Json* member(const Json& values, std::string_view key) {
  auto it = values.find(key);
  // The pointer refers into values and is valid only as long as values is.
  return it == values.end() ? nullptr : &*it;
}

// An ordinal from a JSON number: a boolean is 0 or 1; any other number only
// when it is an integral value in the signed 32-bit range, else -1.
int64_t ordinalFromNumber(const Json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  // An unsigned number also counts as an integer, so it is sent to the unsigned branch below.
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    int64_t n = v.get<int64_t>();
    // For example, -5 is returned as -5 and 3000000000 gives -1.
    return n >= kMin && n <= kMax ? n : -1;
  }
  if (v.is_number_unsigned()) {
    uint64_t n = v.get<uint64_t>();
    // The comparison is done in unsigned arithmetic, so a large uint64 is refused rather than
    // wrapped.
    return n <= static_cast<uint64_t>(kMax) ? static_cast<int64_t>(n) : -1;
  }
  double d = v.get<double>();
  // For example, 2.0 gives 2, while 2.5, NaN, infinity and 3e9 all give -1.
  if (!std::isfinite(d) || d != std::trunc(d) || d < kMin || d > kMax) return -1;
  return static_cast<int64_t>(d);
}

int64_t ordinalFromElement(const RIVOzavFieldDescriptor& field, const Json& v) {
  // A number or boolean is taken as the ordinal without checking it against the name table. A
  // string must match a name exactly, and the first match wins. Arrays and objects give -1.
  if (v.is_number() || v.is_boolean()) return ordinalFromNumber(v);
  if (v.is_string()) {
    const auto& text = v.get_ref<const std::string&>();
    for (size_t i = 0; i < field.names.size(); ++i)
      if (field.names[i] == text) return static_cast<int64_t>(i);
  }
  return -1;
}

const RIVOzavMessageList& emptyList() {
  // This static lets listAt hand back a reference even when a slot holds no list.
  static const RIVOzavMessageList empty;
  return empty;
}

}  // namespace

const RIVOzavClassDescriptor& RIVOzavBaseObject::classDescriptor() const { return baseDescriptor(); }

int64_t RIVOzavBaseObject::valueFromEnumJson(const RIVOzavFieldDescriptor& field, const Json& values) {
  // Input that is not an object, or a missing key, is treated like null and gives -1.
  const Json* v = values.is_object() ? member(values, field.jsonKey) : nullptr;
  if (!v || v->is_null()) return -1;
  return ordinalFromElement(field, *v);
}

Json RIVOzavBaseObject::jsonFromEnumValue(const RIVOzavFieldDescriptor& field, int64_t value) {
  // With names {"A","B"}, 1 is written as "B", while 2 and -3 are written as the numbers
  // themselves.
  if (value >= 0 && static_cast<uint64_t>(value) < field.names.size())
    return std::string(field.names[static_cast<size_t>(value)]);
  return value;
}

std::vector<int64_t> RIVOzavBaseObject::valuesFromEnumListJson(const RIVOzavFieldDescriptor& field,
                                                               const Json& values) {
  std::vector<int64_t> out;
  const Json* v = values.is_object() ? member(values, field.jsonKey) : nullptr;
  // A missing key or a non-array yields an empty list rather than a failure. Unreadable elements
  // stay in the list as -1.
  if (!v || !v->is_array()) return out;
  out.reserve(v->size());
  for (const Json& element : *v) out.push_back(ordinalFromElement(field, element));
  return out;
}

Json RIVOzavBaseObject::jsonFromEnumListValue(const RIVOzavFieldDescriptor& field,
                                              const std::vector<int64_t>& values) {
  // The result is an array even when there are no values.
  Json out = Json::array();
  for (int64_t v : values) out.push_back(jsonFromEnumValue(field, v));
  return out;
}

RIVOzavMessagePtr RIVOzavBaseObject::initWithValues(const RIVOzavClassDescriptor& descriptor, const Json& values) {
  const auto& fields = descriptor.fields;
  // This check runs before the object test, so any JSON, even null, produces an object for a class
  // without fields.
  if (fields.empty()) return descriptor.make();  // a class without fields reads nothing
  if (!values.is_object()) return nullptr;
  RIVOzavMessagePtr object = descriptor.make();
  // The slots are sized to the field count, so each index i below exists.
  object->slots_.resize(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    const RIVOzavFieldDescriptor& field = fields[i];
    Slot& slot = object->slots_[i];
    switch (field.kind) {
      case RIVOzavFieldKind::Enumerated: {
        int64_t n = valueFromEnumJson(field, values);
        // A single unreadable enumerated field refuses the whole object. An in-int32 number
        // outside the table is still accepted.
        if (n == -1) return nullptr;
        slot = n;
        break;
      }
      case RIVOzavFieldKind::Value: {
        const Json* v = member(values, field.jsonKey);
        // An absent key leaves the slot empty. A null is kept only when the field opts in through
        // keepsNull.
        if (!v || (v->is_null() && !field.keepsNull)) break;
        // When no class is found, or the nested build refuses, the slot stays empty and the raw
        // object is not stored.
        if (v->is_object() && descriptor.buildsNestedMessages && !descriptor.plain) {
          if (const auto* nested = RIVOzavModelMessageUtils::sharedInstance().getClassFromDictionary(*v))
            if (auto built = initWithValues(*nested, *v)) slot = std::move(built);
          break;
        }
        slot = *v;
        break;
      }
      case RIVOzavFieldKind::PayloadList: {
        RIVOzavMessageList list;
        const Json* v = member(values, field.jsonKey);
        // Without an array or an element descriptor, an empty list is still stored.
        if (v && v->is_array() && field.element) {
          const RIVOzavClassDescriptor& element = field.element();
          list.reserve(v->size());
          for (const Json& e : *v)
            if (auto built = initWithValues(element, e)) list.push_back(std::move(built));
        }
        slot = std::move(list);
        break;
      }
      case RIVOzavFieldKind::EnumeratedList:
        slot = valuesFromEnumListJson(field, values);
        break;
    }
  }
  // The accepts hook runs only after every slot is filled, and it can still refuse the object.
  if (descriptor.accepts && !descriptor.accepts(*object)) return nullptr;
  return object;
}

Json RIVOzavBaseObject::asDictionary() const {
  const RIVOzavClassDescriptor& descriptor = classDescriptor();
  Json out = Json::object();
  for (size_t i = 0; i < descriptor.fields.size(); ++i) {
    const RIVOzavFieldDescriptor& field = descriptor.fields[i];
    const Slot& s = slot(i);
    const std::string key(field.jsonKey);
    switch (field.kind) {
      case RIVOzavFieldKind::Enumerated:
        // A slot without an ordinal is written as ordinal 0, that is, the first name in the table,
        // or 0 when the table is empty.
        out[key] = jsonFromEnumValue(field, std::holds_alternative<int64_t>(s) ? std::get<int64_t>(s) : 0);
        break;
      case RIVOzavFieldKind::EnumeratedList:
        out[key] = jsonFromEnumListValue(
            field, std::holds_alternative<std::vector<int64_t>>(s) ? std::get<std::vector<int64_t>>(s)
                                                                   : std::vector<int64_t>{});
        break;
      case RIVOzavFieldKind::Value:
      case RIVOzavFieldKind::PayloadList:
        // Raw JSON is copied and nested messages are expanded recursively. A null message pointer
        // or an empty slot writes no key at all.
        if (const auto* json = std::get_if<Json>(&s)) {
          out[key] = *json;
        } else if (const auto* object = std::get_if<RIVOzavMessagePtr>(&s)) {
          if (*object) out[key] = (*object)->asDictionary();
        } else if (const auto* list = std::get_if<RIVOzavMessageList>(&s)) {
          Json array = Json::array();
          // An empty element (a typed initialiser that refused) is left out.
          for (const auto& element : *list)
            if (element) array.push_back(element->asDictionary());
          out[key] = std::move(array);
        }
        break;
    }
  }
  // A non-plain class also gets "modelname" and "messagename" when the registry knows its class
  // name.
  if (!descriptor.plain) {
    auto& names = RIVOzavModelMessageUtils::sharedInstance();
    if (auto model = names.getModelNameForClass(descriptor.className)) out["modelname"] = *model;
    if (auto message = names.getMessageNameForClass(descriptor.className)) out["messagename"] = *message;
  }
  return out;
}

std::string RIVOzavBaseObject::description() const {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  // The replace error handler lets dump substitute invalid UTF-8 instead of throwing.
  return "<" + std::string(className()) + ": " + address + "> " +
         asDictionary().dump(-1, ' ', false, Json::error_handler_t::replace);
}

const RIVOzavBaseObject::Slot& RIVOzavBaseObject::slot(size_t index) const {
  static const Slot kEmpty;
  // Reading past the stored slots gives a shared empty slot, so the getters report an empty value.
  return index < slots_.size() ? slots_[index] : kEmpty;
}

void RIVOzavBaseObject::setSlot(size_t index, Slot value) {
  // The vector grows to at least the field count. For example, with no slots and 3 fields,
  // setSlot(1) resizes it to 3.
  if (slots_.size() <= index) slots_.resize(std::max(index + 1, classDescriptor().fields.size()));
  slots_[index] = std::move(value);
}

bool RIVOzavBaseObject::assign(std::vector<Slot> slots) {
  const auto& fields = classDescriptor().fields;
  // Only enumerated slots are checked, and they are held to [0, names.size()), which is stricter
  // than initWithValues. With two names, an ordinal of 2 fails.
  for (size_t i = 0; i < fields.size() && i < slots.size(); ++i) {
    if (fields[i].kind != RIVOzavFieldKind::Enumerated) continue;
    const auto* n = std::get_if<int64_t>(&slots[i]);
    if (!n || *n < 0 || static_cast<uint64_t>(*n) >= fields[i].names.size()) return false;
  }
  // On failure slots_ is left untouched. On success extra slots are dropped and missing ones are
  // padded with empty slots.
  slots_ = std::move(slots);
  slots_.resize(fields.size());
  return true;
}

const Json* RIVOzavBaseObject::valueAt(size_t index) const { return std::get_if<Json>(&slot(index)); }

void RIVOzavBaseObject::setValueAt(size_t index, std::optional<Json> value) {
  setSlot(index, value ? Slot(std::move(*value)) : Slot(std::monostate{}));
}

int64_t RIVOzavBaseObject::ordinalAt(size_t index) const {
  const auto* n = std::get_if<int64_t>(&slot(index));
  // A slot without an ordinal reads as 0.
  return n ? *n : 0;
}

const RIVOzavMessageList& RIVOzavBaseObject::listAt(size_t index) const {
  const auto* list = std::get_if<RIVOzavMessageList>(&slot(index));
  // A slot holding no list yields the shared empty list.
  return list ? *list : emptyList();
}
