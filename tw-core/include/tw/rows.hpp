// The general row reader: each result row of a query as a JSON object keyed by column name.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tw/error.hpp"
#include "tw/text.hpp"  // utf8_lossy, which readers of rows use as well

namespace tw {

using Json = nlohmann::json;

// The value of one result column in a row object: INTEGER → integer, REAL → number (null when
// not finite), TEXT → string (invalid UTF-8 replaced), NULL and BLOB → null.
Json column_json(sqlite3_stmt* stmt, int col);

// The current row of stmt as an object keyed by the given column names; keys come out sorted
// byte-wise and a repeated name holds the later column's value.
Json row_object(sqlite3_stmt* stmt, const std::vector<std::string>& names);

// Runs one statement with texts bound to ?1, ?2 … in order and answers a JSON array of row
// objects in result order. The statement must take exactly params.size() parameters. Any
// database error is answered with the database's own message; rows read before it are dropped.
Result<Json> rows(sqlite3* db, std::string_view sql, const std::vector<std::string>& params = {});

// The first row object of rows(), or the error "not found" when there is none.
Result<Json> one(sqlite3* db, std::string_view sql, const std::vector<std::string>& params = {});

}  // namespace tw
