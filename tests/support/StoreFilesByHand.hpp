#pragma once
// The stores' SQLite files of a home folder `home`, reached past the
// application's code: a store made to refuse what a sign-out deletes, as a
// file that may not be changed would (a trigger aborts every deletion from one
// table, the cache's places or the mesh store's, and the application's own
// connection meets it at its next statement), and the mesh store's places as
// its file holds them.
//
//   razad_test::refuseDeletions(home, razad_test::StoreRefusing::meshPlaces, true);
#include <sqlite3.h>

#include <string>
#include <vector>

namespace razad_test {

enum class StoreRefusing { cacheRows, meshPlaces };

inline const char* nameOf(StoreRefusing store) {
  return store == StoreRefusing::cacheRows ? "cache rows" : "mesh places";
}

// Puts the trigger in place (`refuse`) or takes it away; the error, or empty.
inline std::string refuseDeletions(const std::string& home, StoreRefusing store, bool refuse) {
  const bool cache = store == StoreRefusing::cacheRows;
  const std::string path = cache ? home + "/NWCache/KastrelSS.sqlite3" : home + "/Documents/ZUZozev.sqlite";
  const std::string table = cache ? "place" : "DIZPlaceEntity";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return path + " cannot be opened";
  }
  const std::string sql = refuse ? "CREATE TRIGGER IF NOT EXISTS \"refused\" BEFORE DELETE ON \"" + table +
                                       "\" BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                 : "DROP TRIGGER IF EXISTS \"refused\"";
  char* error = nullptr;
  std::string message;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) message = error ? error : "failed";
  sqlite3_free(error);
  sqlite3_close(db);
  return message;
}

// The names of the places in the mesh store's file; empty when the file
// cannot be opened.
inline std::vector<std::string> meshPlaceNames(const std::string& home) {
  std::vector<std::string> names;
  sqlite3* db = nullptr;
  const std::string path = home + "/Documents/ZUZozev.sqlite";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT \"name\" FROM \"DIZPlaceEntity\" ORDER BY \"Z_PK\"",
        [](void* out, int, char** values, char**) {
          static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
          return 0;
        },
        &names, nullptr);
  }
  sqlite3_close(db);
  return names;
}

}  // namespace razad_test
