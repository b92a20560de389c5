#include "tw/pack_check.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "tw/pack_tables.hpp"
#include "tw/sqlite.hpp"

namespace tw {

namespace {

std::string column_text(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text == nullptr ? std::string()
                         : std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, col)));
}

std::string fault(const RequiredTable& t, std::string_view what) {
  return "The pack's " + std::string(t.name) + " " + std::string(what);
}

// quick_check answers one row "ok", or its first problem; a file that is no database at all
// fails already to prepare, with SQLite's own message.
Status quick_check(sqlite3* db) {
  auto stmt = prepare(db, "PRAGMA quick_check(1)");
  if (!stmt) return stmt.error();
  int rc = sqlite3_step(stmt->get());
  if (rc != SQLITE_ROW) return sqlite_error(db, rc);
  std::string verdict = column_text(stmt->get(), 0);
  if (verdict != "ok") return Error("The pack is damaged: " + verdict);
  return {};
}

// The table is there and a plain table: a view or a virtual table can compute anything, at any
// cost, whenever it is read.
Status table_kind(sqlite3* db, const RequiredTable& t) {
  auto stmt =
      prepare(db,
              "SELECT type, coalesce(sql, '') FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE "
              "AND type IN ('table', 'view')");
  if (!stmt) return stmt.error();
  sqlite3_bind_text(stmt->get(), 1, t.name.data(), static_cast<int>(t.name.size()), SQLITE_STATIC);
  int rc = sqlite3_step(stmt->get());
  if (rc == SQLITE_DONE) return Error("no such table: " + std::string(t.name));  // SQLite's words
  if (rc != SQLITE_ROW) return sqlite_error(db, rc);
  std::string type = column_text(stmt->get(), 0);
  std::string sql = column_text(stmt->get(), 1);
  if (type != "table") return Error(fault(t, "is a view, not a table"));
  if (sqlite3_strnicmp(sql.c_str(), "CREATE VIRTUAL", 14) == 0)
    return Error(fault(t, "is a virtual table"));
  return {};
}

// The table's column names as the pack spells them.
Result<std::vector<std::string>> column_names(sqlite3* db, const RequiredTable& t) {
  auto stmt = prepare(db, "SELECT name FROM pragma_table_info(?1)");
  if (!stmt) return stmt.error();
  sqlite3_bind_text(stmt->get(), 1, t.name.data(), static_cast<int>(t.name.size()), SQLITE_STATIC);
  std::vector<std::string> names;
  int rc;
  while ((rc = sqlite3_step(stmt->get())) == SQLITE_ROW)
    names.push_back(column_text(stmt->get(), 0));
  if (rc != SQLITE_DONE) return sqlite_error(db, rc);
  return names;
}

// SQL names are matched without regard to case, as SQLite matches them.
bool has(const std::vector<std::string>& names, std::string_view column) {
  for (const auto& n : names) {
    if (n.size() == column.size() &&
        sqlite3_strnicmp(n.c_str(), column.data(), static_cast<int>(column.size())) == 0)
      return true;
  }
  return false;
}

Status no_triggers(sqlite3* db, const RequiredTable& t) {
  auto stmt = prepare(
      db, "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE");
  if (!stmt) return stmt.error();
  sqlite3_bind_text(stmt->get(), 1, t.name.data(), static_cast<int>(t.name.size()), SQLITE_STATIC);
  int rc = sqlite3_step(stmt->get());
  if (rc == SQLITE_ROW) return Error(fault(t, "table has a trigger"));
  if (rc != SQLITE_DONE) return sqlite_error(db, rc);
  return {};
}

// The number of rows whose value breaks the column's rule, as an SQL expression.
std::string broken_rows(const PackColumn& c) {
  const std::string col = quote_ident(c.name);
  if (c.rule == ColumnRule::Number)
    return "sum(typeof(" + col + ") NOT IN ('integer', 'real', 'null'))";
  return "sum(typeof(" + col + ") != 'text')";
}

std::string rule_fault(const RequiredTable& t, const PackColumn& c) {
  const std::string what =
      c.rule == ColumnRule::Number ? " that is not a number" : " that is not text";
  return fault(t, "table has a " + std::string(c.name) + what);
}

Status unique(sqlite3* db, const RequiredTable& t, const PackColumn& c) {
  auto stmt = prepare(db, "SELECT 1 FROM " + quote_ident(t.name) + " GROUP BY " +
                              quote_ident(c.name) + " HAVING count(*) > 1 LIMIT 1");
  if (!stmt) return stmt.error();
  int rc = sqlite3_step(stmt->get());
  if (rc == SQLITE_ROW)
    return Error(fault(t, "table has the same " + std::string(c.name) + " twice"));
  if (rc != SQLITE_DONE) return sqlite_error(db, rc);
  return {};
}

// The rows themselves: one pass over the table counts its rows and the values that break each
// column's rule; codes are then checked for repeats.
Status content(sqlite3* db, const RequiredTable& t, const std::vector<std::string>& names) {
  std::vector<const PackColumn*> ruled;
  std::string sql = "SELECT count(*)";
  for (const auto& c : t.columns) {
    if (c.rule == ColumnRule::Any || !has(names, c.name)) continue;
    ruled.push_back(&c);
    sql += ", " + broken_rows(c);
  }
  auto stmt = prepare(db, sql + " FROM " + quote_ident(t.name));
  if (!stmt) return stmt.error();
  int rc = sqlite3_step(stmt->get());
  if (rc != SQLITE_ROW) return sqlite_error(db, rc);
  if (t.needs_rows && sqlite3_column_int64(stmt->get(), 0) == 0)
    return Error(fault(t, "table has no rows"));
  for (size_t i = 0; i < ruled.size(); ++i) {
    if (sqlite3_column_int64(stmt->get(), static_cast<int>(i) + 1) != 0)
      return Error(rule_fault(t, *ruled[i]));
  }
  for (const PackColumn* c : ruled) {
    if (c->rule != ColumnRule::UniqueText) continue;
    if (auto st = unique(db, t, *c); !st) return st;
  }
  return {};
}

}  // namespace

Status check_pack(sqlite3* db) {
  if (auto st = quick_check(db); !st) return st;
  // Every table is looked up before any column, so a pack that lacks one says which.
  for (const auto& t : kRequiredTables) {
    if (auto st = table_kind(db, t); !st) return st;
  }
  std::vector<std::vector<std::string>> names;
  for (const auto& t : kRequiredTables) {
    auto n = column_names(db, t);
    if (!n) return n.error();
    for (const auto& c : t.columns) {
      if (!c.optional && !has(*n, c.name))
        return Error(fault(t, "table has no column " + std::string(c.name)));
    }
    if (auto st = no_triggers(db, t); !st) return st;
    names.push_back(std::move(*n));
  }
  for (size_t i = 0; i < std::size(kRequiredTables); ++i) {
    if (auto st = content(db, kRequiredTables[i], names[i]); !st) return st;
  }
  return {};
}

}  // namespace tw
