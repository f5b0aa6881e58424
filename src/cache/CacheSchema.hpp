#pragma once
// The layout of the cache file: every table with its columns in definition
// order and their declared types. Creation, migration, the row writers and the
// row readers all take table and column names from here, so they cannot drift
// apart. Names are spelt exactly as stored files have them (`lattitude`,
// `isTestCompeleted`, `resourceid` included).
//
// The file carries no version: a table's last columns may have been added to
// an older file one by one, so `lateFrom` marks the columns that the migration
// tests for and appends, and `createdCount` how many of them the CREATE TABLE
// itself holds (the rest are always appended afterwards).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CacheColumn {
  const char* name;
  const char* declared;  // "BLOB", "BLOB UNIQUE", "BLOB NOT NULL", ...
};

struct CacheTable {
  const char* name;
  std::vector<CacheColumn> columns;
  size_t createdCount;  // columns in the CREATE TABLE statement
  size_t lateFrom;      // first column that older files may lack

  // CREATE TABLE IF NOT EXISTS with the first `createdCount` columns.
  std::string createStatement() const;
  // Every column name, quoted and comma-separated, in definition order.
  std::string columnList() const;
  // Position of a column in `columns`; columns.size() when there is none.
  size_t indexOf(std::string_view column) const;
};

namespace CacheSchema {

const CacheTable& place();
const CacheTable& floors();
const CacheTable& room();
const CacheTable& switchboards();
const CacheTable& devices();
const CacheTable& placeAuthConfig();
const CacheTable& gateway();
const CacheTable& wifiFan();
const CacheTable& battens();
const CacheTable& fans();
const CacheTable& deviceOpHistory();

// A name quoted for SQL ("name"), any quote inside doubled.
std::string quoted(std::string_view name);

}  // namespace CacheSchema
