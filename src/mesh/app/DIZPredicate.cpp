/*
 * Parses a predicate format into a list of comparisons and tests managed objects against it.
 * withFormat reads the format as words separated by white space: a key, an operator and "%@", then
 * an optional joiner. It binds the arguments to the placeholders in order. evaluate runs compare
 * on each stored comparison, where order ranks two values of the same kind and compare decides
 * what nulls and unorderable pairs mean.
 */
#include "mesh/app/DIZPredicate.hpp"

#include <sstream>

#include "mesh/app/DIZManagedObject.hpp"

namespace {

constexpr const char* kPredicateErrorDomain = "DIZPredicate";

// A key starts with a letter or underscore and goes on with letters, digits and underscores;
// "uuid==%@" written without spaces is a single word and fails here.
bool isKey(const std::string& word) {
  if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_')) return false;
  for (char c : word)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// -1, 0 or 1; nullopt when the two cannot be ordered.
std::optional<int> order(const platform::Value& a, const platform::Value& b) {
  if (a.isNumber() && b.isNumber()) {
    // Two integers compare as integers, so large values a double could not tell apart stay
    // distinct; an int and a double compare as doubles, so 3 equals 3.0.
    if (a.isInt() && b.isInt()) return *a.asInt() < *b.asInt() ? -1 : (*a.asInt() > *b.asInt() ? 1 : 0);
    const double x = *a.asDouble(), y = *b.asDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.isString() && b.isString()) return a.asString()->compare(*b.asString()) < 0 ? -1 : (*a.asString() == *b.asString() ? 0 : 1);
  if (a.isBytes() && b.isBytes()) return *a.asBytes() < *b.asBytes() ? -1 : (*a.asBytes() == *b.asBytes() ? 0 : 1);
  return std::nullopt;
}

}  // namespace

std::optional<DIZPredicate> DIZPredicate::withFormat(const std::string& format, platform::Value::Array arguments,
                                                     platform::Error* error) {
  auto fail = [&](const std::string& why) -> std::optional<DIZPredicate> {
    if (error) *error = platform::Error(kPredicateErrorDomain, 1, {{"NSLocalizedDescription", why}});
    return std::nullopt;
  };
  static const std::pair<const char*, Op> kOps[] = {{"==", Op::Equal},     {"=", Op::Equal},
                                                    {"!=", Op::NotEqual},  {"<", Op::Less},
                                                    {"<=", Op::LessEqual}, {">", Op::Greater},
                                                    {">=", Op::GreaterEqual}};
  DIZPredicate predicate;
  std::istringstream in(format);
  std::string key, op, placeholder, joiner;
  size_t next = 0;
  while (in >> key) {
    // Every word needs white space around it: "uuid == %@" gives key "uuid", operator "==" and
    // placeholder "%@".
    if (!(in >> op >> placeholder) || !isKey(key) || placeholder != "%@") return fail("unreadable predicate");
    const auto* found = std::find_if(std::begin(kOps), std::end(kOps), [&](const auto& o) { return op == o.first; });
    if (found == std::end(kOps)) return fail("unknown comparison " + op);
    if (next >= arguments.size()) return fail("missing argument");
    predicate.comparisons_.push_back({key, found->second, std::move(arguments[next++])});
    if (!(in >> joiner)) break;
    if (joiner != "AND" && joiner != "&&") return fail("unreadable predicate");
  }
  // An empty format fails here, as does "a == %@" given two arguments.
  if (predicate.comparisons_.empty() || next != arguments.size()) return fail("arguments do not match the format");
  return predicate;
}

bool DIZPredicate::compare(const platform::Value& left, Op op, const platform::Value& right) {
  if (left.isNull() || right.isNull()) {
    const bool same = left.isNull() && right.isNull();
    // Null matches only null, and only == and != can hold, so null < 5 is false.
    return op == Op::Equal ? same : (op == Op::NotEqual ? !same : false);
  }
  const auto o = order(left, right);
  switch (op) {
    // When order gives nullopt, such as a string against a number, == is false and != is true,
    // while every ordering comparison is false.
    case Op::Equal:
      return o == 0;
    case Op::NotEqual:
      return o != 0;
    case Op::Less:
      return o && *o < 0;
    case Op::LessEqual:
      return o && *o <= 0;
    case Op::Greater:
      return o && *o > 0;
    case Op::GreaterEqual:
      return o && *o >= 0;
  }
  return false;
}

bool DIZPredicate::evaluate(const DIZManagedObject& object) const {
  // Every comparison must hold, and the first that fails ends the loop.
  for (const auto& c : comparisons_)
    if (!compare(object.valueForKey(c.key), c.op, c.argument)) return false;
  return true;
}
