#pragma once
// The rows of one child table that a list of parents collects (a switch
// board's loads, gateways or Wi-Fi fans), read with one query the first time
// a parent asks and grouped by the enciphered value of the parent's key
// column: the same rows, in the same order, as one query per parent, without
// running a statement (or scanning the table) once per parent. Each parent
// gets its own objects.
//
// A short-lived value built and used on the thread that holds the walk.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cache/CacheConnection.hpp"
#include "cache/CacheRecordMap.hpp"

// Thrown by a walk over the cache when one of its queries fails.
struct CacheQueryFailed {
  std::string description;
};

template <typename T>
class CacheChildRows {
 public:
  // `suffix` (WHERE, ORDER BY) and its `bindings` follow the table's
  // selectSql(); rows within one group keep the query's order.
  CacheChildRows(const CacheRecordMap<T>& map, const char* keyColumn, std::string suffix = "",
                 std::vector<CacheConnection::Blob> bindings = {})
      : map_(map), keyIndex_(map.table().indexOf(keyColumn)), suffix_(std::move(suffix)), bindings_(std::move(bindings)) {}

  // The records whose key column holds `key`; none without a key. Throws
  // CacheQueryFailed when the one query fails.
  std::vector<std::shared_ptr<T>> of(CacheConnection& connection, const Cryptogrpahy& crypto,
                                     const CacheConnection::Blob& key) {
    std::vector<std::shared_ptr<T>> records;
    if (!key) return records;
    if (!loaded_) load(connection);
    const auto found = groups_.find(platform::stringOf(*key));
    if (found == groups_.end()) return records;
    records.reserve(found->second.size());
    for (const auto& row : found->second) records.push_back(map_.fromRow(row, crypto));
    return records;
  }

 private:
  void load(CacheConnection& connection) {
    std::vector<CacheConnection::Row> rows;
    std::string error;
    if (!connection.run(map_.selectSql() + suffix_, bindings_, &rows, &error)) throw CacheQueryFailed{error};
    for (auto& row : rows) {
      if (keyIndex_ < row.size() && row[keyIndex_]) groups_[platform::stringOf(*row[keyIndex_])].push_back(std::move(row));
    }
    loaded_ = true;
  }

  const CacheRecordMap<T>& map_;
  size_t keyIndex_;
  std::string suffix_;
  std::vector<CacheConnection::Blob> bindings_;
  bool loaded_ = false;
  // Keyed by the enciphered bytes, held as a string.
  std::unordered_map<std::string, std::vector<CacheConnection::Row>> groups_;
};
