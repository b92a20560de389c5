// Test helpers: pack images made from SQL (temporary folders and environment overrides come
// with them from tw/testing/temp_dir.hpp).
#pragma once

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "tw/pack_tables.hpp"
#include "tw/testing/temp_dir.hpp"

namespace tw::testing {

// The bytes of a database built by running sql on a fresh in-memory database.
inline std::string image_from_sql(const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  char* msg = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    std::string m = msg ? msg : "?";
    sqlite3_free(msg);
    sqlite3_close(db);
    throw std::runtime_error("fixture sql: " + m);
  }
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
  std::string out(reinterpret_cast<char*>(bytes), static_cast<size_t>(size));
  sqlite3_free(bytes);
  sqlite3_close(db);
  return out;
}

// CREATE TABLE statements for every table a pack must hold (tw/pack_tables.hpp) with the columns
// it may not lack: numbers NUMERIC, the rest without a type (a value is stored as it is given,
// so a fixture can hold a number where text belongs); `meta` only when with_meta.
inline std::string pack_schema_sql(bool with_meta = true) {
  std::string sql;
  for (const auto& t : kRequiredTables) {
    if (!with_meta && t.name == "meta") continue;
    std::string cols;
    for (const auto& c : t.columns) {
      if (c.optional) continue;
      if (!cols.empty()) cols += ", ";
      cols += std::string(c.name) + (c.rule == ColumnRule::Number ? " NUMERIC" : "");
    }
    sql += "CREATE TABLE " + std::string(t.name) + "(" + cols + ");";
  }
  return sql;
}

// Every table a pack must hold except `meta`, empty.
inline std::string minimal_schema() { return pack_schema_sql(false); }

// A minimal pack: the three counted tables with n rows each (states and counties named, with
// their own codes), the other tables empty, and an optional meta year.
inline std::string minimal_pack(int states, int counties, int cities,
                                std::optional<std::string> meta_year_sql = std::nullopt) {
  std::string sql = pack_schema_sql();
  for (int i = 0; i < states; ++i) {
    const std::string abbr = "'S" + std::to_string(i) + "'";
    sql += "INSERT INTO states(abbr, name) VALUES(" + abbr + ", " + abbr + ");";
  }
  for (int i = 0; i < counties; ++i) {
    const std::string fips = "'" + std::to_string(10000 + i) + "'";
    sql += "INSERT INTO counties(fips, state, name) VALUES(" + fips + ", 'S0', " + fips + ");";
  }
  for (int i = 0; i < cities; ++i)
    sql += "INSERT INTO cities(name) VALUES('C" + std::to_string(i) + "');";
  if (meta_year_sql) sql += "INSERT INTO meta VALUES('year', " + *meta_year_sql + ");";
  return image_from_sql(sql);
}

inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tw::testing
