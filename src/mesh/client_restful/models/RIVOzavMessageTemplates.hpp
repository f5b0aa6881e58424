#pragma once
// Typed helpers that the message families share on top of the engine:
//  - the conversion pair of an enumerated field, named after its class and
//    key (valueFrom<Class><Key>EnumJson / jsonFrom<Class><Key>EnumValue);
//  - enumerated-list fields (an array of ordinals, one per JSON element);
//  - reply envelopes whose payload list holds one element class, read and
//    written as typed objects.
// Everything here only forwards to the class's constant descriptor; the
// objects keep the threading rules of RIVOzavBaseObject.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"

// A field of a descriptor table holding an array of ordinals.
#define RIVOZAV_ENUM_LIST(property, key, names) \
  RIVOzavFieldDescriptor{property, key, RIVOzavFieldKind::EnumeratedList, names}

// The conversion pair of the enumerated field at `index` of `Class`.
#define RIVOZAV_ENUM_CONVERTERS(Class, Key, index)                                      \
  static int64_t valueFrom##Class##Key##EnumJson(const platform::Json& values) {        \
    return valueFromEnumJson(descriptor().fields[index], values);                       \
  }                                                                                     \
  static platform::Json jsonFrom##Class##Key##EnumValue(int64_t value) {                \
    return jsonFromEnumValue(descriptor().fields[index], value);                        \
  }

// The conversion pair of the enumerated-list field at `index` of `Class`.
#define RIVOZAV_ENUM_LIST_CONVERTERS(Class, Key, index)                                     \
  static std::vector<int64_t> valueFrom##Class##Key##EnumJson(const platform::Json& values) { \
    return valuesFromEnumListJson(descriptor().fields[index], values);                      \
  }                                                                                         \
  static platform::Json jsonFrom##Class##Key##EnumValue(const std::vector<int64_t>& values) { \
    return jsonFromEnumListValue(descriptor().fields[index], values);                       \
  }

// Getter and setter of the enumerated-list field at `index`; an unset field
// reads as an empty list.
#define RIVOZAV_ENUM_LIST_FIELD(getter, Setter, index)                              \
  std::vector<int64_t> getter() const {                                             \
    const auto* list = std::get_if<std::vector<int64_t>>(&slot(index));             \
    return list ? *list : std::vector<int64_t>{};                                   \
  }                                                                                 \
  void set##Setter(std::vector<int64_t> v) { setSlot(index, std::move(v)); }

// The descriptor of `Class`, named as the class, with the given fields.
#define RIVOZAV_DESCRIPTOR(Class, ...)                                \
  const RIVOzavClassDescriptor& Class::descriptor() {                \
    static const RIVOzavFieldDescriptor fields[] = {__VA_ARGS__};    \
    static const RIVOzavClassDescriptor d{#Class, fields, &make};     \
    return d;                                                         \
  }

// The descriptor of a class without fields: it reads nothing, and writes
// only its model and message names when it has them.
#define RIVOZAV_EMPTY_DESCRIPTOR(Class)                           \
  const RIVOzavClassDescriptor& Class::descriptor() {            \
    static const RIVOzavClassDescriptor d{#Class, {}, &make};     \
    return d;                                                     \
  }

// A value field's content for a designated initialiser: nothing stays empty.
inline RIVOzavBaseObject::Slot rivozavPlain(std::optional<platform::Json> v) {
  return v ? RIVOzavBaseObject::Slot(std::move(*v)) : RIVOzavBaseObject::Slot(std::monostate{});
}

// A reply envelope with typed access to its payload elements. The status
// conversion pair is `Class`'s own (RIVOZAV_ENUM_CONVERTERS(Class, Status, 0)).
template <typename T, typename Element>
class RIVOzavTypedEnvelope : public RIVOzavStatusEnvelope<T> {
 public:
  using ElementList = std::vector<std::shared_ptr<Element>>;

  // Null when `status` lies outside 0 to 2.
  static std::shared_ptr<T> initWithstatus(int64_t status, std::optional<platform::Json> statusUrl,
                                           const ElementList& elements) {
    return RIVOzavMessage<T>::create({status, rivozavPlain(std::move(statusUrl)), rivozavMessageList(elements)});
  }
  ElementList elements() const { return rivozavElements<Element>(this->payloads()); }
  void setElements(const ElementList& elements) { this->setListAt(2, rivozavMessageList(elements)); }
};
