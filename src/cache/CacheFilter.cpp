/*
 * Builds a WHERE clause one test at a time, then uses it to compose UPDATE, COUNT and grouped
 * COUNT statements that run through CacheConnection::run. Each equality test adds one condition
 * and one enciphered binding together, so the placeholders in where() line up with bindings_ in
 * order. An absent or empty key, or a value the cipher returns nothing for, clears usable_. Every
 * runner checks usable() first and, when it is false, reports kRefused without running any
 * statement.
 */
#include "cache/CacheFilter.hpp"

#include "cache/CacheValueText.hpp"

CacheFilter& CacheFilter::key(const char* column, const std::optional<std::string>& value) {
  // An absent or empty key adds no condition at all; it only marks the filter refused.
  if (!value || value->empty()) {
    usable_ = false;
    return *this;
  }
  return this->value(column, *value);
}

CacheFilter& CacheFilter::key(const char* column, int64_t value) {
  return this->value(column, CacheValueText::fromInteger(value));
}

CacheFilter& CacheFilter::value(const char* column, const std::string& text) {
  auto blob = crypto_.encrypt(text);
  // The condition and its binding are still pushed as a pair, so later placeholders keep their
  // positions even when this one is refused.
  if (!blob) usable_ = false;
  conditions_.push_back(CacheSchema::quoted(column) + " = ?");
  bindings_.push_back(std::move(blob));
  return *this;
}

CacheFilter& CacheFilter::isNull(const char* column) {
  // A NULL test has no placeholder, so it adds no binding.
  conditions_.push_back(CacheSchema::quoted(column) + " IS NULL");
  return *this;
}

CacheFilter& CacheFilter::notNull(const char* column) {
  conditions_.push_back(CacheSchema::quoted(column) + " IS NOT NULL");
  return *this;
}

std::string CacheFilter::where() const {
  std::string clause;
  for (const auto& condition : conditions_) clause += (clause.empty() ? " WHERE " : " AND ") + condition;
  return clause;
}

bool CacheFilter::update(CacheConnection& connection, const CacheTable& table, const Assignments& assignments,
                         std::string* error) const {
  if (!usable() || assignments.empty()) return refused(error);
  std::string sets;
  std::vector<Blob> bindings;
  for (const auto& [column, text] : assignments) {
    sets += (sets.empty() ? "" : ", ") + CacheSchema::quoted(column) + " = ?";
    // An assignment without text binds NULL, so that column is stored as NULL.
    bindings.push_back(text ? crypto_.encrypt(*text) : std::nullopt);
  }
  // SET bindings come before WHERE bindings, as their placeholders do: "SET a = ?, b = ? WHERE c =
  // ?" binds [a, b, c].
  bindings.insert(bindings.end(), bindings_.begin(), bindings_.end());
  return connection.run("UPDATE " + CacheSchema::quoted(table.name) + " SET " + sets + where(), bindings, nullptr,
                        error);
}

std::optional<int64_t> CacheFilter::count(CacheConnection& connection, const CacheTable& table,
                                          std::string* error) const {
  if (!usable()) {
    refused(error);
    return std::nullopt;
  }
  std::vector<CacheConnection::Row> rows;
  if (!connection.run("SELECT COUNT(*) FROM " + CacheSchema::quoted(table.name) + where(), bindings_, &rows, error) ||
      rows.empty() || rows.front().empty() || !rows.front().front())
    return std::nullopt;
  // The count comes back as bytes and is read as decimal text; a missing row, a missing column or
  // NULL gives nothing.
  return CacheValueText::integerFromText(platform::stringOf(*rows.front().front()));
}

std::optional<std::map<platform::Bytes, int64_t>> CacheFilter::countBy(CacheConnection& connection,
                                                                      const CacheTable& table, const char* column,
                                                                      std::string* error) const {
  if (!usable()) {
    refused(error);
    return std::nullopt;
  }
  const std::string grouped = CacheSchema::quoted(column);
  std::vector<CacheConnection::Row> rows;
  if (!connection.run("SELECT " + grouped + ", COUNT(*) FROM " + CacheSchema::quoted(table.name) + where() +
                          " GROUP BY " + grouped,
                      bindings_, &rows, error))
    return std::nullopt;
  std::map<platform::Bytes, int64_t> counts;
  for (const auto& row : rows) {
    // A row with a NULL group value is left out, and so is a count that does not parse.
    if (row.size() < 2 || !row[0] || !row[1]) continue;
    if (auto n = CacheValueText::integerFromText(platform::stringOf(*row[1]))) counts[*row[0]] = *n;
  }
  return counts;
}

bool CacheFilter::refused(std::string* error) {
  if (error) *error = kRefused;
  return false;
}

bool CacheFilter::updateAll(CacheConnection& connection, const std::vector<Step>& steps, std::string* error) {
  for (const auto& step : steps) {
    // Every step is checked before the transaction opens, so one refused step means no statement
    // runs.
    if (!step.filter.usable() || step.assignments.empty()) return refused(error);
  }
  return connection.transaction([&] {
    for (const auto& step : steps) {
      // A false return here makes transaction() roll back the steps already run.
      if (!step.filter.update(connection, step.table, step.assignments, error)) return false;
    }
    return true;
  });
}
