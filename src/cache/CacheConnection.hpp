#pragma once
// The local cache's database connection: one SQLite connection (through
// SQLiteCpp), opened once per process and kept open; it is closed and opened
// again only to set aside a file whose rows cannot be read (reopenAfter).
//
// Threads: the cache's serial queue runs most statements, but a few readers
// and writers use the connection on their own thread (the main thread among
// them). Every call here takes the connection's lock, so statements run one at
// a time; transaction() holds it for its whole body, so no other thread's
// statement can fall inside a list write or between the queries of one tree
// read. The lock is re-entrant: a body may call back in.
//
// Statements are prepared once per SQL text and kept for the life of the
// connection (a bounded number of texts), so a query run once per board or
// per report pays SQLite's parser once. A kept statement is reset and its
// bindings cleared after every run, so it holds no read lock and no pointer
// into a caller's buffer between runs.
//
// Every cached value is an enciphered BLOB (NULL for a value the writer did
// not have), so bindings and results are bytes or nothing. Every statement
// that starts to run is traced, as its SQL text without bound values, to the
// platform log's "NWCache.sql" channel.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

namespace SQLite {
class Database;
class Statement;
}

class CacheConnection {
 public:
  using Blob = std::optional<platform::Bytes>;
  using Row = std::vector<Blob>;

  // Opens (creating when missing) the database file read-write and reads its
  // schema; null and the error's description in `error` when it cannot be
  // opened. `notADatabase`, when given, tells whether the reason is the file
  // itself: it is there but is not a database, or is one damaged beyond
  // reading its schema (a lock held too long or a folder that cannot be
  // written is not).
  static std::shared_ptr<CacheConnection> open(const std::string& path, std::string* error = nullptr,
                                               bool* notADatabase = nullptr);
  ~CacheConnection();
  CacheConnection(const CacheConnection&) = delete;
  CacheConnection& operator=(const CacheConnection&) = delete;

  // Closes the file, runs `whileClosed` (which may move the file away) and
  // opens the file of the same path again: a new, empty one when it was
  // moved. The lock is held throughout, so no statement of another thread
  // falls in between; callers of the connection keep the same object. True
  // when `whileClosed` succeeded and the file is open again; refused (false,
  // nothing done) inside a transaction. `error` tells why the file is not
  // open again (or the refusal); when it cannot be opened, every later
  // statement fails.
  bool reopenAfter(const std::function<bool()>& whileClosed, std::string* error = nullptr);

  // The database file, as the connection describes itself.
  const std::string& description() const { return path_; }

  // Runs one statement with positional bindings (?1, ?2, ...). The rows of a
  // query are appended to `rows` when given. False, with the database's
  // description of the failure in `error`, when it fails.
  bool run(const std::string& sql, const std::vector<Blob>& bindings = {}, std::vector<Row>* rows = nullptr,
           std::string* error = nullptr);

  // run() for the one table kept in plain typed values (the operation
  // history): bindings and results are integers, reals, texts or null.
  using PlainRow = std::vector<platform::Value>;
  bool runPlain(const std::string& sql, const PlainRow& bindings, std::vector<PlainRow>* rows = nullptr,
                std::string* error = nullptr);

  // Prepares `sql` once and runs it for each list of bindings in order,
  // stopping at the first failure. Callers wrap it in transaction().
  bool runEach(const std::string& sql, const std::vector<std::vector<Blob>>& bindings, std::string* error = nullptr);

  // Runs `body` as one unit under the lock: inside a savepoint, which is a
  // transaction of its own when none is open and nests inside one that is.
  // Kept when `body` returns true, rolled back as a whole otherwise. True
  // only when the body succeeded and its work was kept.
  bool transaction(const std::function<bool()>& body, std::string* error = nullptr);

  // Test seam: statements whose SQL the predicate accepts fail before they
  // run, as a database error would. An empty predicate restores normal work.
  void failStatementsForTesting(std::function<bool(std::string_view sql)> predicate);
  // Test seam: `afterCommit` runs after each commit has reached the log file
  // (a kill from then on keeps it). An empty function removes it.
  void afterCommitForTesting(std::function<void()> afterCommit);

 private:
  CacheConnection(std::unique_ptr<SQLite::Database> db, std::string path);
  bool forcedFailure(const std::string& sql, std::string* error) const;
  // Prepares `sql` under the lock, binds it and runs it, handing each result
  // row to `eachRow`.
  bool execute(const std::string& sql, const std::function<void(SQLite::Statement&)>& bind,
               const std::function<void(SQLite::Statement&)>& eachRow, std::string* error);
  // The kept statement for `sql`, prepared on first use. Caller holds the
  // lock. Throws as SQLite::Statement's constructor does.
  SQLite::Statement& prepared(const std::string& sql);
  // Runs a statement without bindings or rows (savepoints); throws on failure.
  void exec(const std::string& sql);

  std::recursive_mutex mutex_;
  std::unique_ptr<SQLite::Database> db_;
  // Declared after db_: every kept statement is finalised before the database closes.
  std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> statements_;
  std::string path_;
  std::function<bool(std::string_view)> failFilter_;
  std::function<void()> afterCommit_;
  int savepointDepth_ = 0;
};
