#pragma once
// Shared by the suites of the gateway and Wi-Fi fan row operations: each
// operation runs against the four kinds of key (one that matches a live row,
// one that matches nothing, one that matches only a removed row, and none at
// all), with the two tables compared before and after.
#include <functional>
#include <string>
#include <vector>

#include "cache/CacheFixture.hpp"

namespace cache_test {

enum class KeyCase { match, noMatch, removed, absent };

// The value that goes with each kind of key.
template <typename T>
T byKey(KeyCase key, T match, T noMatch, T removed, T absent) {
  switch (key) {
    case KeyCase::match:
      return match;
    case KeyCase::noMatch:
      return noMatch;
    case KeyCase::removed:
      return removed;
    case KeyCase::absent:
      break;
  }
  return absent;
}

inline const char* nameOf(KeyCase key) {
  return byKey<const char*>(key, "match", "no match", "removed row", "absent key");
}

// One update under test: what it returns for each kind of key, and whether a
// removed row is changed by it (a few operations address removed rows too).
struct RowUpdateCase {
  const char* name;
  std::function<bool(KeyCase)> run;
  bool changesRemovedRows = false;
};

class RowKeysTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    openCache();
    reset();
  }
  // The device's own table, and the rows each case starts from.
  virtual std::string table() const = 0;
  virtual void fill() = 0;
  void reset() {
    db().run("DELETE FROM \"" + table() + "\"");
    db().run("DELETE FROM switchboards");
    fill();
    clearLog();
  }

  // Every row of the device's own table and of `switchboards`, as stored.
  std::vector<CacheConnection::Row> snapshot() {
    auto all = rows("SELECT * FROM \"" + table() + "\" ORDER BY rowid");
    auto boards = rows("SELECT * FROM switchboards ORDER BY rowid");
    all.insert(all.end(), boards.begin(), boards.end());
    return all;
  }

  // The deciphered `column` of the rows of `table` whose `keyColumn` holds `key`.
  std::vector<std::optional<std::string>> cells(const std::string& table, const std::string& column,
                                                const std::string& keyColumn, const std::string& key) {
    std::vector<std::optional<std::string>> out;
    for (const auto& row : rows("SELECT \"" + column + "\" FROM \"" + table + "\" WHERE \"" + keyColumn + "\" = ?",
                                {crypto().encrypt(key)}))
      out.push_back(crypto().decrypt(row.at(0)));
    return out;
  }
  std::optional<std::string> cell(const std::string& table, const std::string& column, const std::string& keyColumn,
                                  const std::string& key) {
    auto all = cells(table, column, keyColumn, key);
    return all.empty() ? std::nullopt : all.front();
  }

  // Runs each update with each kind of key on a fresh copy of the rows:
  // a match changes the tables, and so does a removed row where the case says
  // so; every other key changes nothing. Without a key nothing runs and the
  // outcome is false; otherwise the outcome is true.
  void expectKeyed(const std::vector<RowUpdateCase>& cases) {
    for (const auto& c : cases) {
      for (KeyCase key : {KeyCase::match, KeyCase::noMatch, KeyCase::removed, KeyCase::absent}) {
        SCOPED_TRACE(std::string(c.name) + ", " + nameOf(key));
        reset();
        const auto before = snapshot();
        EXPECT_EQ(c.run(key), key != KeyCase::absent);
        const bool changes = key == KeyCase::match || (key == KeyCase::removed && c.changesRemovedRows);
        EXPECT_EQ(snapshot() != before, changes);
      }
    }
  }

  // Makes every statement touching `switchboards` fail.
  void failBoardStatements() {
    db().failStatementsForTesting(
        [](std::string_view sql) { return sql.find("\"switchboards\"") != std::string_view::npos; });
  }
};

}  // namespace cache_test
