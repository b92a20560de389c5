/*
 * Tests the path from SQLite values to JSON: repair of invalid UTF-8, the mapping of each storage
 * class, key order, parameter binding and errors. Each database test opens its own in-memory
 * database, fills it where tables are needed, and compares the result of rows() or one() with
 * exact values or dumped text. Failures are checked by message, whether they arise in preparing,
 * in the parameter count or in stepping.
 */
#include "tw/rows.hpp"

#include <gtest/gtest.h>

#include "tw/sqlite.hpp"

namespace tw {
namespace {

// A plain connection without a StatementClock: the deleter then has nothing to take off the
// watchdog, and the deadline and limits of connection_from_image do not apply here.
Db memory_db() {
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
  return Db(raw);
}

// A failed ASSERT returns from this helper only, not from the test that called it, which carries
// on.
void exec(sqlite3* db, const char* sql) {
  char* msg = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
}

// One mark stands for the longest start of a valid character, so three bytes of a four-byte one
// give a single mark. After F4 only 80 to 8F may follow: F4 90 80 80 therefore breaks after its
// first byte, and the three stray continuation bytes add a mark each, four in all. Literals are
// split after some escapes because a following A or B would be read as another hexadecimal digit.
TEST(Utf8Lossy, ReplacesEachMaximalInvalidSequence) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"A\xFF"
       "B",
       "A\xEF\xBF\xBD"
       "B"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},            // valid two-byte
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // valid four-byte
      {"\xE2\x82", "\xEF\xBF\xBD"},              // truncated at the end: one mark
      {"\xE2\x82"
       "A",
       "\xEF\xBF\xBD"
       "A"},                                     // truncated before ASCII
      {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong lead, stray continuation
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // surrogate half
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"\xF0\x9F\x98"
       "x",
       "\xEF\xBF\xBD"
       "x"},  // three of four bytes
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_lossy(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(Rows, ConvertsEachStorageClass) {
  Db db = memory_db();
  // 9e999 is too large for a double and becomes infinity, and the cast puts the invalid byte FF
  // between A and B without changing it.
  auto r =
      one(db.get(),
          "SELECT 4 AS i, 4.0 AS r, 9e999 AS inf, -9e999 AS ninf, CAST(X'41FF42' AS TEXT) AS t,"
          " X'0102' AS b, NULL AS n, 0.1 AS tenth, -9223372036854775808 AS big");
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_TRUE((*r)["i"].is_number_integer());
  EXPECT_TRUE((*r)["r"].is_number_float());
  EXPECT_TRUE((*r)["inf"].is_null());
  EXPECT_TRUE((*r)["ninf"].is_null());
  EXPECT_EQ((*r)["t"],
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_TRUE((*r)["b"].is_null());
  EXPECT_TRUE((*r)["n"].is_null());
  // The smallest 64-bit integer must come through exactly, which a detour through double could not
  // promise for its neighbours.
  EXPECT_EQ((*r)["big"].get<std::int64_t>(), INT64_MIN);
  // Numbers keep their kind when written: a REAL 4.0 is not an integer 4.
  EXPECT_EQ(r->dump(),
            "{\"b\":null,\"big\":-9223372036854775808,\"i\":4,\"inf\":null,\"n\":null,"
            "\"ninf\":null,\"r\":4.0,\"t\":\"A\xEF\xBF\xBD"
            "B\",\"tenth\":0.1}");
}

TEST(Rows, StoredValuesFromATable) {
  Db db = memory_db();
  exec(db.get(),
       "CREATE TABLE t (name TEXT, fips TEXT, abbr TEXT, v REAL, k INTEGER);"
       "INSERT INTO t VALUES ('Sevier', '47155', 'TN', 12.0, 3);"
       "INSERT INTO t VALUES ('Knox', '47093', 'TN', 9e999, NULL);");
  // Knox is inserted second but has the lower fips, so it comes first.
  auto r = rows(db.get(), "SELECT * FROM t ORDER BY fips");
  ASSERT_TRUE(r.ok()) << r.error().message();
  ASSERT_EQ(r->size(), 2u);
  // Keys sorted byte-wise whatever the column order of the table.
  EXPECT_EQ((*r)[0].dump(),
            "{\"abbr\":\"TN\",\"fips\":\"47093\",\"k\":null,\"name\":\"Knox\",\"v\":null}");
  EXPECT_EQ((*r)[1].dump(),
            "{\"abbr\":\"TN\",\"fips\":\"47155\",\"k\":3,\"name\":\"Sevier\",\"v\":12.0}");
}

TEST(Rows, KeysSortedByteWiseAndLaterDuplicateWins) {
  Db db = memory_db();
  auto r =
      one(db.get(), "SELECT 'n' AS name, 'f' AS fips, 'a' AS abbr, 'Z' AS Zed, 1 AS x, 2 AS x");
  ASSERT_TRUE(r.ok());
  // Upper case sorts before lower case by byte value, Z being 5A and a being 61. Both columns
  // named x write the same key, which leaves the 2.
  EXPECT_EQ(r->dump(), "{\"Zed\":\"Z\",\"abbr\":\"a\",\"fips\":\"f\",\"name\":\"n\",\"x\":2}");
}

TEST(Rows, BindsTextsInOrder) {
  Db db = memory_db();
  // The statement uses its parameters in reverse: ?1 is b and ?2 is a, so the joined text is ab. A
  // swap in binding would give ba.
  auto r = one(db.get(), "SELECT ?2 || ?1 AS s, typeof(?1) AS t", {"b", "a"});
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ((*r)["s"], "ab");
  EXPECT_EQ((*r)["t"], "text");
  // A bound value never becomes SQL.
  auto inj = one(db.get(), "SELECT ?1 AS s", {"x'); DROP TABLE t; --"});
  ASSERT_TRUE(inj.ok());
  EXPECT_EQ((*inj)["s"], "x'); DROP TABLE t; --");
}

TEST(Rows, Failures) {
  Db db = memory_db();
  exec(db.get(), "CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('1'), ('2');");
  // The messages about missing names and overflow are SQLite's own, passed through sqlite_error;
  // the two about parameters come from read_rows, which compares the counts before it steps. The
  // overflow arises because abs of the smallest 64-bit integer has no positive counterpart.
  struct Case {
    const char* sql;
    std::vector<std::string> params;
    const char* message;
  } cases[] = {
      {"SELECT * FROM missing", {}, "no such table: missing"},
      {"SELECT nope FROM t", {}, "no such column: nope"},
      {"SELECT ?1", {}, "the statement takes 1 parameters, 0 were given"},
      {"SELECT 1", {"x"}, "the statement takes 0 parameters, 1 were given"},
      // Fails while stepping, after the first row was read: nothing is answered but the error.
      {"SELECT CASE WHEN a = '2' THEN abs(-9223372036854775807 - 1) ELSE 1 END FROM t ORDER BY a",
       {},
       "integer overflow"},
  };
  for (const auto& c : cases) {
    auto r = rows(db.get(), c.sql, c.params);
    ASSERT_FALSE(r.ok()) << c.sql;
    EXPECT_EQ(r.error().message(), c.message) << c.sql;
  }
}

TEST(One, FirstRowOrNotFound) {
  Db db = memory_db();
  // Two rows share the key, so the ORDER BY of each query below decides which value is first: 2
  // descending, 1 ascending.
  exec(db.get(), "CREATE TABLE t (k TEXT, v INTEGER); INSERT INTO t VALUES ('a', 2), ('a', 1);");
  auto first = one(db.get(), "SELECT v FROM t WHERE k = ?1 ORDER BY v DESC", {"a"});
  ASSERT_TRUE(first.ok());
  EXPECT_EQ((*first)["v"], 2);
  auto asc = one(db.get(), "SELECT v FROM t WHERE k = ?1 ORDER BY v", {"a"});
  ASSERT_TRUE(asc.ok());
  EXPECT_EQ((*asc)["v"], 1);
  auto none = one(db.get(), "SELECT v FROM t WHERE k = ?1", {"b"});
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message(), "not found");
  auto bad = one(db.get(), "SELECT v FROM nowhere");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message(), "no such table: nowhere");
  // An error on a row after the first fails one() as it fails rows().
  auto late = one(db.get(),
                  "SELECT CASE WHEN v = 1 THEN abs(-9223372036854775807 - 1) ELSE v END AS v "
                  "FROM t ORDER BY rowid");
  // In rowid order the row with 2 is read without trouble and the row with 1 then overflows.
  // Stopping after the first row would have answered 2 and hidden the error.
  ASSERT_FALSE(late.ok()) << late->dump();
  EXPECT_EQ(late.error().message(), "integer overflow");
}

}  // namespace
}  // namespace tw
