#pragma once
// A WHERE clause of equality tests on enciphered values, and the one place
// that runs targeted reads and updates on the cache's tables.
//
// Every test compares a column with the enciphered text of a wanted value.
// A key (uuid, uid, hardware uid, id...) that is absent or empty would turn
// its test into IS NULL and match every row without one, so it makes the
// filter refused: nothing runs, and the caller reports it. A filter without
// any test is refused as well, so no UPDATE runs without a WHERE clause.
// Plain values (a flag, a status) are matched as given; they are never empty.
//
// A short-lived value built and used on one thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cache/CacheConnection.hpp"
#include "cache/CacheRecordMap.hpp"
#include "cache/CacheSchema.hpp"
#include "cache/Cryptogrpahy.hpp"

class CacheFilter {
 public:
  using Blob = CacheConnection::Blob;
  // Column and the text to store there (none stores NULL).
  using Assignments = std::vector<std::pair<const char*, std::optional<std::string>>>;

  explicit CacheFilter(const Cryptogrpahy& crypto) : crypto_(crypto) {}

  // `column` holds the enciphered key; an absent or empty key refuses the filter.
  CacheFilter& key(const char* column, const std::optional<std::string>& value);
  CacheFilter& key(const char* column, int64_t value);
  // `column` holds the enciphered `text` (a mark such as "true" or "1").
  CacheFilter& value(const char* column, const std::string& text);
  // `column` IS NULL, or IS NOT NULL: a test the query asks for itself, never
  // the stand-in for a missing key.
  CacheFilter& isNull(const char* column);
  CacheFilter& notNull(const char* column);

  // Whether the filter has tests and every key was given.
  bool usable() const { return usable_ && !conditions_.empty(); }
  // " WHERE a = ? AND b = ?", or "" when there is no test.
  std::string where() const;
  const std::vector<Blob>& bindings() const { return bindings_; }

  // Rows of `map`'s table that match, in the database's order (after
  // `orderBy` when given). False when refused (`error` says so) or on a
  // database error; `out` then keeps what it had.
  template <typename T>
  bool select(CacheConnection& connection, const CacheRecordMap<T>& map, std::vector<std::shared_ptr<T>>& out,
              std::string* error, const char* orderBy = nullptr) const {
    if (!usable()) return refused(error);
    std::string suffix = where();
    if (orderBy) suffix += std::string(" ORDER BY ") + CacheSchema::quoted(orderBy) + " ASC";
    return map.select(connection, suffix, bindings_, crypto_, out, error);
  }

  // The number of matching rows of `table`; nothing when refused or on a
  // database error.
  std::optional<int64_t> count(CacheConnection& connection, const CacheTable& table, std::string* error) const;
  // The same for each value of `column` among the matching rows, by its
  // stored (enciphered) form, in one query; a value no row holds is absent,
  // NULL is left out.
  std::optional<std::map<platform::Bytes, int64_t>> countBy(CacheConnection& connection, const CacheTable& table,
                                                           const char* column, std::string* error) const;

  // UPDATE table SET each column to the enciphered text WHERE the filter.
  // False when refused (no statement runs) or on a database error.
  bool update(CacheConnection& connection, const CacheTable& table, const Assignments& assignments,
              std::string* error) const;

  // One UPDATE of a multi-table change.
  struct Step {
    const CacheFilter& filter;
    const CacheTable& table;
    Assignments assignments;
  };
  // Runs the updates in order as one unit: all kept, or none when one is
  // refused (then no statement runs at all) or fails.
  static bool updateAll(CacheConnection& connection, const std::vector<Step>& steps, std::string* error);

  static constexpr const char* kRefused = "no key given, nothing run";

 private:
  static bool refused(std::string* error);

  const Cryptogrpahy& crypto_;
  std::vector<std::string> conditions_;
  std::vector<Blob> bindings_;
  bool usable_ = true;
};
