#include "tw/pack_check.hpp"

#include <string>
#include <string_view>

#include "tw/sqlite.hpp"

namespace tw {

namespace {

struct RequiredTable {
  const char* name;
  bool optional;  // meta may be missing: its year then defaults
  const char* columns[3];
};

// The tables every reader relies on, with the columns the commands find rows by.
constexpr RequiredTable kRequired[] = {
    {"states", false, {"fips", "abbr", "name"}},
    {"counties", false, {"fips", "state", "name"}},
    {"cities", false, {"name", "state", "county_fips"}},
    {"meta", true, {"key", "value", nullptr}},
};

std::string column_text(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text == nullptr ? std::string()
                         : std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, col)));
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

// Found: whether it is a plain table. Absent: no row.
Status table_kind(sqlite3* db, const RequiredTable& t, bool& present) {
  auto stmt =
      prepare(db,
              "SELECT type, coalesce(sql, '') FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE "
              "AND type IN ('table', 'view')");
  if (!stmt) return stmt.error();
  sqlite3_bind_text(stmt->get(), 1, t.name, -1, SQLITE_STATIC);
  int rc = sqlite3_step(stmt->get());
  if (rc == SQLITE_DONE) {
    present = false;
    if (t.optional) return {};
    return Error(std::string("no such table: ") + t.name);
  }
  if (rc != SQLITE_ROW) return sqlite_error(db, rc);
  present = true;
  std::string type = column_text(stmt->get(), 0);
  std::string sql = column_text(stmt->get(), 1);
  if (type != "table")
    return Error(std::string("The pack's ") + t.name + " is a view, not a table");
  if (sqlite3_strnicmp(sql.c_str(), "CREATE VIRTUAL", 14) == 0) {
    return Error(std::string("The pack's ") + t.name + " is a virtual table");
  }
  return {};
}

Status has_columns(sqlite3* db, const RequiredTable& t) {
  for (const char* col : t.columns) {
    if (col == nullptr) break;
    auto stmt = prepare(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE");
    if (!stmt) return stmt.error();
    sqlite3_bind_text(stmt->get(), 1, t.name, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt->get(), 2, col, -1, SQLITE_STATIC);
    int rc = sqlite3_step(stmt->get());
    if (rc == SQLITE_DONE)
      return Error(std::string("The pack's ") + t.name + " table has no column " + col);
    if (rc != SQLITE_ROW) return sqlite_error(db, rc);
  }
  return {};
}

Status no_triggers(sqlite3* db, const RequiredTable& t) {
  auto stmt = prepare(
      db, "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE");
  if (!stmt) return stmt.error();
  sqlite3_bind_text(stmt->get(), 1, t.name, -1, SQLITE_STATIC);
  int rc = sqlite3_step(stmt->get());
  if (rc == SQLITE_ROW) return Error(std::string("The pack's ") + t.name + " table has a trigger");
  if (rc != SQLITE_DONE) return sqlite_error(db, rc);
  return {};
}

}  // namespace

Status check_pack(sqlite3* db) {
  if (auto st = quick_check(db); !st) return st;
  // Every table is looked up before any column, so a pack that lacks one says which.
  bool present[std::size(kRequired)] = {};
  for (size_t i = 0; i < std::size(kRequired); ++i) {
    if (auto st = table_kind(db, kRequired[i], present[i]); !st) return st;
  }
  for (size_t i = 0; i < std::size(kRequired); ++i) {
    if (!present[i]) continue;
    if (auto st = has_columns(db, kRequired[i]); !st) return st;
    if (auto st = no_triggers(db, kRequired[i]); !st) return st;
  }
  return {};
}

}  // namespace tw
