/*
 * Parses XML or binary property-list bytes with libplist and walks the resulting node tree into a
 * Value. parse hands the bytes to the library and owns the root during the walk, and convert
 * recurses through arrays and dictionaries with a depth counter. Any unsupported node or too-deep
 * nesting makes the whole result nullopt. readFile only reads the file's text and passes it to
 * parse.
 */
#include "platform/PropertyList.hpp"

#include <plist/plist.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/FileManager.hpp"

namespace platform {
namespace {

// Seconds between 1970-01-01 and 2001-01-01, the epoch of property-list dates.
constexpr double kPropertyListEpochOffsetSeconds = 978307200.0;
// Nesting deeper than this is refused rather than risking the stack.
constexpr int kMaxDepth = 64;

// Deleter that lets unique_ptr<void> free the libplist tree with plist_free.
struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};

std::optional<Value> convert(plist_t node, int depth);

std::optional<Value> convertDict(plist_t node, int depth) {
  Value::Map map;
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(node, &iter);
  if (!iter) return Value(std::move(map));
  for (;;) {
    char* key = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(node, iter, &key, &item);
    // A null item marks the end of the dictionary; the key from that last call is freed too.
    if (!item) {
      std::free(key);
      break;
    }
    std::string name = key ? key : "";
    std::free(key);
    auto value = convert(item, depth + 1);
    if (!value) {
      std::free(iter);
      return std::nullopt;
    }
    // A repeated key keeps the value seen last.
    map[name] = std::move(*value);
  }
  std::free(iter);
  return Value(std::move(map));
}

std::optional<Value> convert(plist_t node, int depth) {
  // The root is depth 0, so containers may nest down to depth 64; an item at depth 65 fails the
  // whole parse.
  if (!node || depth > kMaxDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      // This version of the library keeps every integer as 64 unsigned bits;
      // negative integers come back in two's complement.
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      // Values above the signed maximum wrap: 2^64 - 1 becomes -1.
      return Value(static_cast<long long>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      char* s = nullptr;
      plist_get_string_val(node, &s);
      std::string text = s ? s : "";
      std::free(s);
      return Value(std::move(text));
    }
    case PLIST_DATA: {
      char* data = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &data, &length);
      Bytes bytes(data, data + (data ? length : 0));
      std::free(data);
      return Value(std::move(bytes));
    }
    case PLIST_DATE: {
      int32_t sec = 0, usec = 0;
      plist_get_date_val(node, &sec, &usec);
      // For example sec = 1 and usec = 500000 give 978307201.5 seconds since 1970.
      return Value(kPropertyListEpochOffsetSeconds + sec + usec / 1e6);
    }
    case PLIST_UID: {
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      return Value(static_cast<long long>(u));
    }
    case PLIST_ARRAY: {
      Value::Array array;
      uint32_t n = plist_array_get_size(node);
      array.reserve(n);
      for (uint32_t i = 0; i < n; ++i) {
        auto item = convert(plist_array_get_item(node, i), depth + 1);
        if (!item) return std::nullopt;
        array.push_back(std::move(*item));
      }
      return Value(std::move(array));
    }
    case PLIST_DICT:
      return convertDict(node, depth);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Value> PropertyList::parse(std::string_view data) {
  // The library takes the length as 32 bits, so longer input is refused rather than truncated.
  if (data.empty() || data.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
  if (!root) return std::nullopt;
  // The tree is freed when owner goes out of scope, after convert has copied everything out of it.
  std::unique_ptr<void, PlistFree> owner(root);
  return convert(root, 0);
}

std::optional<Value> PropertyList::readFile(const std::string& path) {
  std::string text;
  if (!FileManager::readText(path, text)) return std::nullopt;
  return parse(text);
}

}  // namespace platform
