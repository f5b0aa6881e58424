#include "cache/CacheConnection.hpp"

#include <sqlite3.h>

std::shared_ptr<CacheConnection> CacheConnection::open(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  return std::shared_ptr<CacheConnection>(new CacheConnection(db, path));
}

CacheConnection::~CacheConnection() { sqlite3_close(db_); }

bool CacheConnection::run(const std::string& sql, const std::vector<Blob>& bindings, std::vector<Row>* rows,
                          std::string* error) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = nullptr;
  auto fail = [&] {
    if (error) *error = sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
    return false;
  };
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) return fail();
  for (size_t i = 0; i < bindings.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    const int rc = bindings[i] ? sqlite3_bind_blob(statement, index, bindings[i]->data(),
                                                   static_cast<int>(bindings[i]->size()), SQLITE_TRANSIENT)
                               : sqlite3_bind_null(statement, index);
    if (rc != SQLITE_OK) return fail();
  }
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return fail();
    if (!rows) continue;
    Row row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
        continue;
      }
      const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement, c));
      const int size = sqlite3_column_bytes(statement, c);
      row.emplace_back(platform::Bytes(data, data + size));
    }
    rows->push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  return true;
}
