#pragma once
// How one model class maps onto the columns of its cache table: for each
// column, the text a writer enciphers from the object, and how a reader sets
// the field from the deciphered text. A column may be written only (its
// reader leaves the field as a new object has it), read only (the writer does
// not name it), or both.
//
// Rows given to fromRow() are those of CacheRecordMap::selectSql(): every
// column of the table in schema order, so the reader finds columns by name
// whatever the physical order of an older, migrated file. Immutable once
// built; any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cache/CacheConnection.hpp"
#include "cache/CacheSchema.hpp"
#include "cache/CacheValueText.hpp"
#include "cache/Cryptogrpahy.hpp"

template <typename T>
class CacheRecordMap {
 public:
  struct Field {
    const char* column;
    // The text to encipher; empty function: the writer does not name the column.
    std::function<std::optional<std::string>(const T&)> text;
    // Sets the field from the column; empty function: the reader skips it.
    std::function<void(T&, const CacheConnection::Blob&, const Cryptogrpahy&)> read;
  };

  CacheRecordMap(const CacheTable& table, std::vector<Field> fields) : table_(table), fields_(std::move(fields)) {
    for (const auto& field : fields_) {
      if (field.text) written_.push_back(&field);
      if (field.read) readAt_.push_back({table_.indexOf(field.column), &field});
    }
  }

  const CacheTable& table() const { return table_; }

  // "INSERT OR REPLACE INTO table (columns...) VALUES (?, ...)".
  std::string insertSql() const {
    std::string columns, marks;
    for (const Field* field : written_) {
      if (!columns.empty()) {
        columns += ", ";
        marks += ", ";
      }
      columns += CacheSchema::quoted(field->column);
      marks += "?";
    }
    return "INSERT OR REPLACE INTO " + CacheSchema::quoted(table_.name) + " (" + columns + ") VALUES (" + marks + ")";
  }

  // The bound values of one object, in insertSql()'s column order.
  std::vector<CacheConnection::Blob> bindings(const T& object, const Cryptogrpahy& crypto) const {
    std::vector<CacheConnection::Blob> values;
    values.reserve(written_.size());
    for (const Field* field : written_) {
      const auto text = field->text(object);
      values.push_back(text ? crypto.encrypt(*text) : std::nullopt);
    }
    return values;
  }

  // "SELECT every column FROM table"; callers add WHERE and ORDER BY.
  std::string selectSql() const {
    return "SELECT " + table_.columnList() + " FROM " + CacheSchema::quoted(table_.name);
  }

  // Runs selectSql() followed by `suffix` (WHERE, ORDER BY) and appends one
  // object per row to `out`. False, with the database's description of the
  // failure in `error`, when the query fails; `out` is then left as it was.
  bool select(CacheConnection& connection, const std::string& suffix, const std::vector<CacheConnection::Blob>& bindings,
              const Cryptogrpahy& crypto, std::vector<std::shared_ptr<T>>& out, std::string* error) const {
    std::vector<CacheConnection::Row> rows;
    if (!connection.run(selectSql() + suffix, bindings, &rows, error)) return false;
    out.reserve(out.size() + rows.size());
    for (const auto& row : rows) out.push_back(fromRow(row, crypto));
    return true;
  }

  std::shared_ptr<T> fromRow(const CacheConnection::Row& row, const Cryptogrpahy& crypto) const {
    auto object = std::make_shared<T>();
    for (const auto& [index, field] : readAt_) {
      static const CacheConnection::Blob kNull;
      field->read(*object, index < row.size() ? row[index] : kNull, crypto);
    }
    return object;
  }

 private:
  const CacheTable& table_;
  std::vector<Field> fields_;
  std::vector<const Field*> written_;
  std::vector<std::pair<size_t, const Field*>> readAt_;
};

// The encodings of the cache's value texts (CacheValueText), as fields.
template <typename T>
struct CacheFields {
  using Field = typename CacheRecordMap<T>::Field;
  using Blob = CacheConnection::Blob;

  static Field text(const char* column, std::optional<std::string> T::*member) {
    return {column, [member](const T& o) { return o.*member; },
            [member](T& o, const Blob& b, const Cryptogrpahy& c) { o.*member = c.decrypt(b); }};
  }
  static Field integer(const char* column, std::optional<int64_t> T::*member) {
    return {column, formatted(member, CacheValueText::fromInteger),
            [member](T& o, const Blob& b, const Cryptogrpahy& c) { o.*member = c.decryptInt(b); }};
  }
  // A value that is always present: always written, read as 0 when it is not.
  static Field required(const char* column, int64_t T::*member) {
    return {column, [member](const T& o) { return std::optional(CacheValueText::fromInteger(o.*member)); },
            [member](T& o, const Blob& b, const Cryptogrpahy& c) { o.*member = c.decryptInt(b).value_or(0); }};
  }
  static Field real(const char* column, std::optional<double> T::*member) {
    return {column, formatted(member, CacheValueText::fromReal), parsed(member, CacheValueText::realFromText)};
  }
  static Field flag(const char* column, std::optional<bool> T::*member) {
    return {column, formatted(member, CacheValueText::fromFlag), parsed(member, boolFromCacheString)};
  }
  // The table's own integer key: never written, read as the plain integer.
  static Field rowId(const char* column, std::optional<int64_t> T::*member) {
    return {column, nullptr, [member](T& o, const Blob& b, const Cryptogrpahy&) {
              o.*member = b ? CacheValueText::integerFromText(platform::stringOf(*b)) : std::nullopt;
            }};
  }
  // Named by the writer but never read back.
  static Field writeOnly(Field field) {
    field.read = nullptr;
    return field;
  }
  // Named by the writer, always NULL, never read.
  static Field alwaysNull(const char* column) {
    return {column, [](const T&) { return std::optional<std::string>(); }, nullptr};
  }

 private:
  // The text of an optional value in the given form; none when it has none.
  template <typename V, typename Format>
  static auto formatted(std::optional<V> T::*member, Format format) {
    return [member, format](const T& o) -> std::optional<std::string> {
      if (!(o.*member)) return std::nullopt;
      return format(*(o.*member));
    };
  }
  // Sets an optional field from the deciphered text read with `parse`.
  template <typename V, typename Parse>
  static auto parsed(std::optional<V> T::*member, Parse parse) {
    return [member, parse](T& o, const Blob& b, const Cryptogrpahy& c) {
      const auto text = c.decrypt(b);
      o.*member = text ? parse(*text) : std::nullopt;
    };
  }
};
