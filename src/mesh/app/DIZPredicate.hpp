#pragma once
// A fetch predicate: comparisons of an attribute with a bound argument,
// joined by AND, written as a format ("uuid == %@", "deviceId >= %@ AND
// name != %@") and its arguments. Arguments are values, never pasted into
// any text: a gateway identifier that came from the network is compared as
// it is. Comparisons: ==, !=, <, <=, >, >=; numbers compare by value whatever
// their type; null matches an absent attribute. Pure; any thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.hpp"
#include "platform/Value.hpp"

class DIZManagedObject;

class DIZPredicate {
 public:
  // nullopt (and `error` filled) when the format cannot be read or the
  // number of "%@" differs from the number of arguments.
  static std::optional<DIZPredicate> withFormat(const std::string& format, platform::Value::Array arguments,
                                                platform::Error* error = nullptr);

  bool evaluate(const DIZManagedObject& object) const;

 private:
  enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
  struct Comparison {
    std::string key;
    Op op;
    platform::Value argument;
  };
  static bool compare(const platform::Value& left, Op op, const platform::Value& right);

  std::vector<Comparison> comparisons_;
};
