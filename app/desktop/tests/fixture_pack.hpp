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

// The tables a pack must have, with the columns readers key on, and nothing else.
inline constexpr const char* kMinimalSchema =
    "CREATE TABLE states(fips TEXT, abbr TEXT, name TEXT); CREATE TABLE counties(fips TEXT, state "
    "TEXT, name TEXT);"
    "CREATE TABLE cities(name TEXT, state TEXT, county_fips TEXT);";

// A minimal pack: the three counted tables with n rows each, and an optional meta year.
inline std::string minimal_pack(int states, int counties, int cities,
                                std::optional<std::string> meta_year_sql = std::nullopt) {
  std::string sql = std::string(kMinimalSchema) + "CREATE TABLE meta(key TEXT, value);";
  for (int i = 0; i < states; ++i)
    sql += "INSERT INTO states(abbr) VALUES('S" + std::to_string(i) + "');";
  for (int i = 0; i < counties; ++i) {
    sql += "INSERT INTO counties(fips) VALUES('" + std::to_string(10000 + i) + "');";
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
