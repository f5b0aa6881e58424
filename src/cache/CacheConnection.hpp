#pragma once
// The local cache's database connection: one SQLite connection, opened once
// per process and kept open. Besides the cache's serial queue a few readers
// use it on their own thread, so statements run one at a time under its lock.
// Every cached value is an enciphered BLOB (NULL for a value the writer did
// not have), so bindings and results are bytes or nothing.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"

struct sqlite3;

class CacheConnection {
 public:
  using Blob = std::optional<platform::Bytes>;
  using Row = std::vector<Blob>;

  // Opens (creating when missing) the database file read-write; null and the
  // error's description in `error` when it cannot be opened.
  static std::shared_ptr<CacheConnection> open(const std::string& path, std::string* error = nullptr);
  ~CacheConnection();
  CacheConnection(const CacheConnection&) = delete;
  CacheConnection& operator=(const CacheConnection&) = delete;

  // The database file, as the connection describes itself.
  const std::string& description() const { return path_; }

  // Runs one statement with positional bindings (?1, ?2, ...). The rows of a
  // query are appended to `rows` when given. False, with the database's
  // description of the failure in `error`, when it fails.
  bool run(const std::string& sql, const std::vector<Blob>& bindings = {}, std::vector<Row>* rows = nullptr,
           std::string* error = nullptr);

 private:
  CacheConnection(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

  std::mutex mutex_;
  sqlite3* db_;
  std::string path_;
};
