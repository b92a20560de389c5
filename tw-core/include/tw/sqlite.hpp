// SQLite connections over in-memory pack images, and a small statement wrapper.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tw/error.hpp"

namespace tw {

struct DbClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;

struct StmtFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// SQLite's message for the last failure on db (or for a bare result code when db is null).
Error sqlite_error(sqlite3* db, int rc);

// Loads a database image into a new in-memory connection. The image is copied into a buffer of
// exactly its size that SQLite owns; with read_only the database can't be written or grown.
// The connection is hardened for untrusted files (defensive mode, no triggers or views that
// run on their own, no extension loading).
Result<Db> connection_from_image(std::string_view image, bool read_only);

// "SELECT COUNT(*) FROM " + table; table must be one of the constants "states", "counties",
// "cities".
Result<std::int64_t> count(sqlite3* db, std::string_view table);

// Prepares one statement.
Result<Stmt> prepare(sqlite3* db, std::string_view sql);

// Quotes an identifier for SQL text ("name" with inner quotes doubled).
std::string quote_ident(std::string_view name);

}  // namespace tw
