#pragma once
// The base of every message object of the mesh cloud client, and the one
// engine that converts all of them between a JSON object and typed fields.
//
// A message class is described by a constant table (ClassDescriptor): its
// exact class name and its fields in declared order, each with its JSON key
// and kind. The engine reads and writes every class from that table:
//  - an enumerated field holds an ordinal into the field's name table, which
//    is a constant array built once and never replaced; it travels as its
//    name. Reading takes a name (exact, case included) or an integral number
//    in the 32-bit range; anything else reads as -1, and -1 refuses the
//    object. Writing an ordinal outside its table writes the number itself.
//  - a value field holds the JSON value as received (JSON null: absent), or a
//    message object that a caller put there.
//  - a payload list holds message objects of one element class; elements
//    that their class refuses are left out; never absent after reading.
//    Writing leaves out an empty element that a caller put in the list.
//  - an enumerated list holds ordinals, -1 for a name outside the table.
// Request classes that the model-message table knows add "modelname" and
// "messagename" to their dictionary form. The plain variant (handshake and
// error objects) stores values as received and adds no names.
//
// Message objects are plain records without locks, used by one thread at a
// time; the descriptors and name tables are constant and shared freely.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "mesh/client_restful/models/RIVOzavEnumerationNames.hpp"
#include "mesh/client_restful/models/RIVOzavEnumerations.hpp"
#include "platform/Json.hpp"

class RIVOzavBaseObject;
using RIVOzavMessagePtr = std::shared_ptr<RIVOzavBaseObject>;
using RIVOzavMessageList = std::vector<RIVOzavMessagePtr>;

enum class RIVOzavFieldKind { Enumerated, Value, PayloadList, EnumeratedList };

struct RIVOzavClassDescriptor;

struct RIVOzavFieldDescriptor {
  std::string_view property;
  std::string_view jsonKey;
  RIVOzavFieldKind kind = RIVOzavFieldKind::Value;
  std::span<const std::string_view> names = {};            // enumerations
  const RIVOzavClassDescriptor& (*element)() = nullptr;   // payload lists
  bool keepsNull = false;                                 // a JSON null is kept, not dropped
};

struct RIVOzavClassDescriptor {
  std::string_view className;
  std::span<const RIVOzavFieldDescriptor> fields;
  RIVOzavMessagePtr (*make)() = nullptr;  // an object of the class with every field empty
  bool plain = false;
  // A JSON object in a value field becomes the request object that its
  // "modelname" and "messagename" name (one class only does this).
  bool buildsNestedMessages = false;
  // A class's own test of an object read from JSON, after every field has
  // been read; false refuses the object. None: every object is accepted.
  bool (*accepts)(const RIVOzavBaseObject&) = nullptr;
};

class RIVOzavBaseObject {
 public:
  // One field's content: nothing, an ordinal, a JSON value, a message
  // object, a list of message objects, or a list of ordinals.
  using Slot = std::variant<std::monostate, int64_t, platform::Json, RIVOzavMessagePtr, RIVOzavMessageList,
                            std::vector<int64_t>>;

  RIVOzavBaseObject() = default;
  virtual ~RIVOzavBaseObject() = default;

  virtual const RIVOzavClassDescriptor& classDescriptor() const;
  std::string_view className() const { return classDescriptor().className; }

  // Builds an object of the described class from a JSON object; null when
  // the class refuses it (an enumerated field that reads -1, a value that
  // is not a JSON object for a class with fields, or the class's own test).
  static RIVOzavMessagePtr initWithValues(const RIVOzavClassDescriptor& descriptor, const platform::Json& values);
  // A fresh JSON object: present fields under their keys, then the model and
  // message names of registered requests.
  platform::Json asDictionary() const;
  // The object's class and address, a blank and its dictionary form.
  std::string description() const;

  // The name table's ordinal of the field's value in `values`, or -1.
  static int64_t valueFromEnumJson(const RIVOzavFieldDescriptor& field, const platform::Json& values);
  // The ordinal's name, or the ordinal itself when it has none.
  static platform::Json jsonFromEnumValue(const RIVOzavFieldDescriptor& field, int64_t value);
  static std::vector<int64_t> valuesFromEnumListJson(const RIVOzavFieldDescriptor& field,
                                                     const platform::Json& values);
  static platform::Json jsonFromEnumListValue(const RIVOzavFieldDescriptor& field, const std::vector<int64_t>& values);

  const Slot& slot(size_t index) const;
  void setSlot(size_t index, Slot value);

 protected:
  // Stores the designated initialiser's arguments, in field order; false
  // when an enumerated argument lies outside its table.
  bool assign(std::vector<Slot> slots);

  // Typed access for the classes' getters and setters.
  const platform::Json* valueAt(size_t index) const;
  void setValueAt(size_t index, std::optional<platform::Json> value);
  int64_t ordinalAt(size_t index) const;
  void setOrdinalAt(size_t index, int64_t value) { setSlot(index, value); }
  const RIVOzavMessageList& listAt(size_t index) const;
  void setListAt(size_t index, RIVOzavMessageList list) { setSlot(index, std::move(list)); }

 private:
  std::vector<Slot> slots_;
};

// Helper for a concrete message class T with `static const
// RIVOzavClassDescriptor& descriptor()`.
template <typename T>
class RIVOzavMessage : public RIVOzavBaseObject {
 public:
  const RIVOzavClassDescriptor& classDescriptor() const override { return T::descriptor(); }

  static std::shared_ptr<T> initWithValues(const platform::Json& values) {
    return std::static_pointer_cast<T>(RIVOzavBaseObject::initWithValues(T::descriptor(), values));
  }
  static RIVOzavMessagePtr make() { return std::make_shared<T>(); }

 protected:
  // The designated initialisers go through here: null when an enumerated
  // argument lies outside its table.
  static std::shared_ptr<T> create(std::vector<Slot> slots) {
    auto object = std::make_shared<T>();
    if (!object->assign(std::move(slots))) return nullptr;
    return object;
  }
  static Slot value(std::optional<platform::Json> v) {
    return v ? Slot(std::move(*v)) : Slot(std::monostate{});
  }
};

// Converts a list of typed objects into a payload list.
template <typename T>
RIVOzavMessageList rivozavMessageList(const std::vector<std::shared_ptr<T>>& objects) {
  return RIVOzavMessageList(objects.begin(), objects.end());
}

// Getter and setter of the value field at `index` of a message class.
#define RIVOZAV_VALUE_FIELD(getter, Setter, index)                      \
  const platform::Json* getter() const { return valueAt(index); }     \
  void set##Setter(std::optional<platform::Json> v) { setValueAt(index, std::move(v)); }

// Getter and setter of the enumerated field at `index`.
#define RIVOZAV_ENUM_FIELD(getter, Setter, index)        \
  int64_t getter() const { return ordinalAt(index); }   \
  void set##Setter(int64_t v) { setOrdinalAt(index, v); }

// A field of a descriptor table.
#define RIVOZAV_VALUE(property, key) RIVOzavFieldDescriptor{property, key, RIVOzavFieldKind::Value}
#define RIVOZAV_ENUM(property, key, names) RIVOzavFieldDescriptor{property, key, RIVOzavFieldKind::Enumerated, names}
#define RIVOZAV_LIST(property, key, Element) \
  RIVOzavFieldDescriptor{property, key, RIVOzavFieldKind::PayloadList, {}, &Element::descriptor}

// The status envelope of the model-message replies: "status" (its own table
// of "Pending" 0, "Completed" 1, "TimeOut" 2), "status_url" and one payload
// list, in that order.
inline constexpr std::string_view kRIVOzavEnvelopeStatusNames[] = RIVOZAV_NAME_TABLE(RIVOZAV_ENVELOPE_STATUS_NAMES);
#define RIVOZAV_ENVELOPE_FIELDS(listProperty, listKey, Element)                                   \
  RIVOZAV_ENUM("status", "status", kRIVOzavEnvelopeStatusNames), RIVOZAV_VALUE("statusUrl", "status_url"), \
      RIVOZAV_LIST(listProperty, listKey, Element)

template <typename T>
class RIVOzavStatusEnvelope : public RIVOzavMessage<T> {
 public:
  int64_t status() const { return this->ordinalAt(0); }
  void setStatus(int64_t v) { this->setOrdinalAt(0, v); }
  const platform::Json* statusUrl() const { return this->valueAt(1); }
  void setStatusUrl(std::optional<platform::Json> v) { this->setValueAt(1, std::move(v)); }
  const RIVOzavMessageList& payloads() const { return this->listAt(2); }
};
