/*
 * Runs one SQL statement with text parameters and turns its result into JSON: an array of row
 * objects, or just the first of them. Both entry points share one reader, which prepares the
 * statement, takes the column names, binds the parameters and steps to the end. A failure at any
 * of these points is returned as an error, and rows already read are dropped.
 */
#include "tw/rows.hpp"

#include <cmath>

#include "tw/sqlite.hpp"
#include "tw/text.hpp"

namespace tw {

Json column_json(sqlite3_stmt* stmt, int col) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
      return Json(static_cast<std::int64_t>(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT: {
      double d = sqlite3_column_double(stmt, col);
      // JSON has no infinity or NaN: 9e999 becomes null.
      if (!std::isfinite(d)) return nullptr;
      return Json(d);
    }
    case SQLITE_TEXT: {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
      // Asked after sqlite3_column_text, so that it counts the bytes of that text; text with a NUL
      // inside keeps its full length.
      int len = sqlite3_column_bytes(stmt, col);
      if (t == nullptr) return Json(std::string());
      return Json(utf8_lossy(std::string_view(t, static_cast<size_t>(len))));
    }
    // NULL and blobs end here; the bytes of a blob are not reported.
    default:
      return nullptr;
  }
}

Json row_object(sqlite3_stmt* stmt, const std::vector<std::string>& names) {
  Json obj = Json::object();
  for (size_t i = 0; i < names.size(); ++i) obj[names[i]] = column_json(stmt, static_cast<int>(i));
  return obj;
}

namespace {

Result<Json> read_rows(sqlite3* db, std::string_view sql, const std::vector<std::string>& params) {
  auto stmt = prepare(db, sql);
  if (!stmt) return stmt.error();
  sqlite3_stmt* s = stmt->get();

  int ncol = sqlite3_column_count(s);
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(ncol));
  for (int i = 0; i < ncol; ++i) {
    const char* name = sqlite3_column_name(s, i);
    if (name == nullptr) return sqlite_error(db, SQLITE_NOMEM);
    names.emplace_back(name);
  }

  int expected = sqlite3_bind_parameter_count(s);
  // SQLite reads an unbound parameter as NULL without complaint, so a missing one has to be caught
  // here.
  if (static_cast<size_t>(expected) != params.size()) {
    return Error("the statement takes " + std::to_string(expected) + " parameters, " +
                 std::to_string(params.size()) + " were given");
  }
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1: params[0] fills ?1.
    int rc = sqlite3_bind_text(s, static_cast<int>(i + 1), params[i].data(),
                               static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) return sqlite_error(db, rc);
  }

  Json out = Json::array();
  for (;;) {
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return sqlite_error(db, rc);
    out.push_back(row_object(s, names));
  }
  return out;
}

}  // namespace

Result<Json> rows(sqlite3* db, std::string_view sql, const std::vector<std::string>& params) {
  return read_rows(db, sql, params);
}

Result<Json> one(sqlite3* db, std::string_view sql, const std::vector<std::string>& params) {
  // Every row is read, so that an error on a later row fails the call as it fails rows().
  auto all = read_rows(db, sql, params);
  if (!all) return all.error();
  if (all->empty()) return Error("not found");
  return std::move((*all)[0]);
}

}  // namespace tw
