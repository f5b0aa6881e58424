#pragma once
// What a home folder's cache file holds, read past the application's own
// code (after its launcher has ended): the rows of each table.
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace razad_test {

// The number of rows of each of `tables` (every table of the file when none
// is named); empty when the file cannot be opened.
inline std::map<std::string, int> cacheRowCounts(const std::string& home, std::vector<std::string> tables = {}) {
  std::map<std::string, int> counts;
  sqlite3* db = nullptr;
  const std::string path = home + "/NWCache/KastrelSS.sqlite3";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return counts;
  }
  const auto each = [](void* out, int, char** values, char**) {
    static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
    return 0;
  };
  if (tables.empty())
    sqlite3_exec(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", each, &tables,
                 nullptr);
  for (const auto& table : tables) {
    std::vector<std::string> count;
    sqlite3_exec(db, ("SELECT COUNT(*) FROM \"" + table + "\"").c_str(), each, &count, nullptr);
    counts[table] = count.empty() ? -1 : std::stoi(count.front());
  }
  sqlite3_close(db);
  return counts;
}

}  // namespace razad_test
