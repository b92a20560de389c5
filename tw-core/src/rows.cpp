#include "tw/rows.hpp"

#include <cmath>

#include "tw/sqlite.hpp"

namespace tw {

namespace {

// Length of the valid UTF-8 sequence at p[0..n), or 0 with *bad set to the number of bytes
// that form the maximal invalid prefix (at least 1).
size_t utf8_sequence(const unsigned char* p, size_t n, size_t* bad) {
  unsigned char b = p[0];
  if (b < 0x80) return 1;
  size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    *bad = 1;
    return 0;
  }
  size_t i = 1;
  for (; i <= need; ++i) {
    if (i >= n) break;
    unsigned char c = p[i];
    unsigned char l = i == 1 ? lo : 0x80, h = i == 1 ? hi : 0xBF;
    if (c < l || c > h) break;
  }
  if (i == need + 1) return i;
  *bad = i;
  return 0;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  // Plain ASCII, the common case, is copied as it is.
  size_t ascii = 0;
  while (ascii < n && p[ascii] < 0x80) ++ascii;
  if (ascii == n) return std::string(bytes);
  std::string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    size_t bad = 0;
    size_t len = utf8_sequence(p + i, n - i, &bad);
    if (len > 0) {
      out.append(bytes.data() + i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      i += bad;
    }
  }
  return out;
}

Json column_json(sqlite3_stmt* stmt, int col) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
      return Json(static_cast<std::int64_t>(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT: {
      double d = sqlite3_column_double(stmt, col);
      if (!std::isfinite(d)) return nullptr;
      return Json(d);
    }
    case SQLITE_TEXT: {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
      int len = sqlite3_column_bytes(stmt, col);
      if (t == nullptr) return Json(std::string());
      return Json(utf8_lossy(std::string_view(t, static_cast<size_t>(len))));
    }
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
  if (static_cast<size_t>(expected) != params.size()) {
    return Error("the statement takes " + std::to_string(expected) + " parameters, " +
                 std::to_string(params.size()) + " were given");
  }
  for (size_t i = 0; i < params.size(); ++i) {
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
