#include "cache/CacheConnection.hpp"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <stdexcept>

#include "platform/Log.hpp"

namespace {

constexpr const char* kTraceChannel = "NWCache.sql";

// The statement trace: one line of SQL text per statement that starts.
int traceStatement(unsigned type, void*, void* statement, void*) {
  if (type == SQLITE_TRACE_STMT) {
    if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) platform::Log::write(kTraceChannel, sql);
  }
  return 0;
}

void bindAll(SQLite::Statement& statement, const std::vector<CacheConnection::Blob>& bindings) {
  for (size_t i = 0; i < bindings.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    if (bindings[i]) {
      statement.bindNoCopy(index, bindings[i]->data(), static_cast<int>(bindings[i]->size()));
    } else {
      statement.bind(index);
    }
  }
}

CacheConnection::Row rowOf(SQLite::Statement& statement) {
  CacheConnection::Row row;
  const int count = statement.getColumnCount();
  row.reserve(static_cast<size_t>(count));
  for (int c = 0; c < count; ++c) {
    SQLite::Column column = statement.getColumn(c);
    if (column.isNull()) {
      row.emplace_back(std::nullopt);
      continue;
    }
    const auto* data = static_cast<const uint8_t*>(column.getBlob());
    row.emplace_back(platform::Bytes(data, data + column.getBytes()));
  }
  return row;
}

void bindPlain(SQLite::Statement& statement, const CacheConnection::PlainRow& bindings) {
  for (size_t i = 0; i < bindings.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    const platform::Value& value = bindings[i];
    if (value.isInt()) {
      statement.bind(index, static_cast<int64_t>(*value.asInt()));
    } else if (value.isDouble()) {
      statement.bind(index, *value.asDouble());
    } else if (value.isString()) {
      statement.bind(index, *value.asString());
    } else {
      statement.bind(index);
    }
  }
}

CacheConnection::PlainRow plainRowOf(SQLite::Statement& statement) {
  CacheConnection::PlainRow row;
  const int count = statement.getColumnCount();
  row.reserve(static_cast<size_t>(count));
  for (int c = 0; c < count; ++c) {
    SQLite::Column column = statement.getColumn(c);
    if (column.isInteger()) {
      row.emplace_back(static_cast<int64_t>(column.getInt64()));
    } else if (column.isFloat()) {
      row.emplace_back(column.getDouble());
    } else if (column.isText()) {
      row.emplace_back(column.getString());
    } else {
      row.emplace_back();  // NULL, or bytes this table never holds
    }
  }
  return row;
}

// How long a statement waits for another connection's lock before it fails.
constexpr int kBusyTimeoutMs = 5000;

// At most this many statements are kept per connection.
constexpr size_t kKeptStatements = 256;

// Readies a kept statement for its next run: no step in progress (so no read
// lock held) and no binding left pointing into a caller's buffer.
void rewind(SQLite::Statement& statement) noexcept {
  statement.tryReset();
  try {
    statement.clearBindings();
  } catch (...) {
  }
}

bool failWith(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

// Opens the file at `path` as the connection keeps it; throws as SQLiteCpp
// does, telling in `notADatabase` whether the file itself is the reason.
std::unique_ptr<SQLite::Database> openDatabase(const std::string& path, bool* notADatabase) {
  // The connection's own lock serialises every use of the handle, so
  // SQLite's per-call mutex would only be paid for again.
  auto db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE |
                                                         SQLite::OPEN_NOMUTEX);
  // This process keeps one connection, but another may hold the file's
  // write lock for a moment (a connection of an earlier start-up still
  // finishing its work, a copy being taken): a write then waits for it
  // instead of failing and losing the user's change.
  db->setBusyTimeout(kBusyTimeoutMs);
  // SQLite opens any file and finds out what it holds at the first
  // statement: a file that is not a database would fail every statement
  // of the process ("file is not a database") while counting as open.
  // Until the schema has been read, closing checkpoints nothing, so a
  // file found unreadable keeps its log as it was.
  sqlite3_db_config(db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  try {
    db->execAndGet("SELECT count(*) FROM sqlite_master");
  } catch (const SQLite::Exception& e) {
    const int code = e.getErrorCode() & 0xff;  // the primary code of an extended one
    if (notADatabase) *notADatabase = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    throw;
  }
  sqlite3_db_config(db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // Write-ahead logging: a commit appends to one log file instead of a
  // rollback journal written, synced and deleted. The log is synced at its
  // checkpoints rather than at every commit: a power cut may lose the last
  // saves of this copy of the cloud's data, never leave the file damaged.
  db->tryExec("PRAGMA journal_mode=WAL");
  db->tryExec("PRAGMA synchronous=NORMAL");
  sqlite3_trace_v2(db->getHandle(), SQLITE_TRACE_STMT, traceStatement, nullptr);
  return db;
}

}  // namespace

std::shared_ptr<CacheConnection> CacheConnection::open(const std::string& path, std::string* error,
                                                      bool* notADatabase) {
  if (notADatabase) *notADatabase = false;
  try {
    return std::shared_ptr<CacheConnection>(new CacheConnection(openDatabase(path, notADatabase), path));
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

bool CacheConnection::reopenAfter(const std::function<bool()>& whileClosed, std::string* error) {
  std::lock_guard lock(mutex_);
  if (savepointDepth_ > 0) return failWith(error, "a transaction is open");
  statements_.clear();
  db_.reset();  // the last connection to the file: its log is checkpointed into it
  const bool done = whileClosed();
  try {
    db_ = openDatabase(path_, nullptr);
  } catch (const std::exception& e) {
    return failWith(error, e.what());
  }
  if (afterCommit_) afterCommitForTesting(afterCommit_);
  return done;
}

CacheConnection::CacheConnection(std::unique_ptr<SQLite::Database> db, std::string path)
    : db_(std::move(db)), path_(std::move(path)) {}

CacheConnection::~CacheConnection() = default;

bool CacheConnection::forcedFailure(const std::string& sql, std::string* error) const {
  if (!failFilter_ || !failFilter_(sql)) return false;
  if (error) *error = "statement failed (forced by a test)";
  return true;
}

SQLite::Statement& CacheConnection::prepared(const std::string& sql) {
  if (!db_) throw std::runtime_error("the database could not be opened again");
  auto found = statements_.find(sql);
  if (found != statements_.end()) return *found->second;
  // The texts come from a fixed set of readers and writers; the bound keeps a
  // caller that builds texts freely from growing the map without end.
  if (statements_.size() >= kKeptStatements) statements_.clear();
  auto statement = std::make_unique<SQLite::Statement>(*db_, sql);
  return *statements_.emplace(sql, std::move(statement)).first->second;
}

bool CacheConnection::execute(const std::string& sql, const std::function<void(SQLite::Statement&)>& bind,
                              const std::function<void(SQLite::Statement&)>& eachRow, std::string* error) {
  std::lock_guard lock(mutex_);
  if (forcedFailure(sql, error)) return false;
  SQLite::Statement* statement = nullptr;
  try {
    statement = &prepared(sql);
    bind(*statement);
    while (statement->executeStep()) {
      if (eachRow) eachRow(*statement);
    }
    rewind(*statement);
    return true;
  } catch (const std::exception& e) {
    if (statement) rewind(*statement);
    return failWith(error, e.what());
  }
}

void CacheConnection::exec(const std::string& sql) {
  SQLite::Statement& statement = prepared(sql);
  try {
    while (statement.executeStep()) {
    }
  } catch (...) {
    rewind(statement);
    throw;
  }
  rewind(statement);
}

bool CacheConnection::run(const std::string& sql, const std::vector<Blob>& bindings, std::vector<Row>* rows,
                          std::string* error) {
  return execute(
      sql, [&](SQLite::Statement& statement) { bindAll(statement, bindings); },
      [&](SQLite::Statement& statement) {
        if (rows) rows->push_back(rowOf(statement));
      },
      error);
}

bool CacheConnection::runPlain(const std::string& sql, const PlainRow& bindings, std::vector<PlainRow>* rows,
                               std::string* error) {
  return execute(
      sql, [&](SQLite::Statement& statement) { bindPlain(statement, bindings); },
      [&](SQLite::Statement& statement) {
        if (rows) rows->push_back(plainRowOf(statement));
      },
      error);
}

bool CacheConnection::runEach(const std::string& sql, const std::vector<std::vector<Blob>>& bindings,
                              std::string* error) {
  std::lock_guard lock(mutex_);
  if (forcedFailure(sql, error)) return false;
  SQLite::Statement* statement = nullptr;
  try {
    statement = &prepared(sql);
    for (const auto& values : bindings) {
      bindAll(*statement, values);
      while (statement->executeStep()) {
      }
      rewind(*statement);
    }
    return true;
  } catch (const std::exception& e) {
    if (statement) rewind(*statement);
    return failWith(error, e.what());
  }
}

bool CacheConnection::transaction(const std::function<bool()>& body, std::string* error) {
  std::lock_guard lock(mutex_);
  // Each level has its own savepoint name, so a nested unit never releases
  // or rolls back its parent's.
  const std::string name = "cache_unit_" + std::to_string(savepointDepth_);
  try {
    exec("SAVEPOINT " + name);
  } catch (const std::exception& e) {
    return failWith(error, e.what());
  }
  ++savepointDepth_;
  bool kept = false;
  try {
    kept = body();
  } catch (...) {
    kept = false;
  }
  --savepointDepth_;
  if (kept) {
    try {
      exec("RELEASE " + name);
      return true;
    } catch (const std::exception& e) {
      if (error) *error = e.what();
    }
  }
  // Some errors end the transaction inside SQLite already; then there is
  // nothing left to roll back.
  if (!sqlite3_get_autocommit(db_->getHandle())) {
    db_->tryExec("ROLLBACK TO " + name);
    db_->tryExec("RELEASE " + name);
  }
  return false;
}

void CacheConnection::afterCommitForTesting(std::function<void()> afterCommit) {
  std::lock_guard lock(mutex_);
  afterCommit_ = std::move(afterCommit);
  if (!db_) return;
  // In WAL mode SQLite calls this hook once a commit is in the log.
  sqlite3_wal_hook(
      db_->getHandle(),
      afterCommit_ ? +[](void* self, sqlite3*, const char*, int) {
        static_cast<CacheConnection*>(self)->afterCommit_();
        return SQLITE_OK;
      }
                   : nullptr,
      this);
}

void CacheConnection::failStatementsForTesting(std::function<bool(std::string_view sql)> predicate) {
  std::lock_guard lock(mutex_);
  failFilter_ = std::move(predicate);
}
