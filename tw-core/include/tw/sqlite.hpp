// SQLite connections over in-memory pack images, and a small statement wrapper.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "tw/error.hpp"

namespace tw {

// The time every statement of a pack connection may run: a normal pack query takes
// milliseconds, so a statement still running after this is a crafted endless one.
inline constexpr std::chrono::milliseconds kStatementDeadline{4000};
// Longest text or blob a pack connection makes (SQLITE_LIMIT_LENGTH): far above any value a
// pack holds, far below what a crafted view could build.
inline constexpr int kPackValueLimit = 16 * 1024 * 1024;
// The most memory SQLite may hold in this process (sqlite3_hard_heap_limit64): room for three
// packs at the size cap (the open one, the one replacing it, an import's probe) and their
// queries.
inline constexpr std::int64_t kSqliteHeapLimit = std::int64_t{1} << 30;

// How many virtual machine steps pass between two looks of the progress handler at the clock: a
// few microseconds of work, when the steps are ordinary ones.
inline constexpr int kProgressSteps = 10000;
// How often the deadline watchdog looks at the running statements when none is near its
// deadline: a bound on how late it may notice one that started while it slept.
inline constexpr std::chrono::milliseconds kWatchdogTick{250};

// The running statement of a pack connection, shared by the connection's own handlers and the
// deadline watchdog (a thread of its own that interrupts a statement past its deadline, however
// costly its single steps). Every field is guarded by `mutex`.
struct StatementClock {
  std::mutex mutex;
  sqlite3* db = nullptr;  // the connection; cleared before it closes
  bool running = false;   // a statement has started and not yet ended
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // How long a statement of this connection may run (tests shorten it).
  std::chrono::milliseconds deadline = kStatementDeadline;
};

// Closes a connection; a pack connection also owns the clock its handlers and the watchdog read,
// and leaves the watchdog before it closes.
struct DbClose {
  std::shared_ptr<StatementClock> clock;
  void operator()(sqlite3* db) const;
};
using Db = std::unique_ptr<sqlite3, DbClose>;

struct StmtFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// SQLite's message for the last failure on db (or for a bare result code when db is null). A
// statement its pack connection stopped at the deadline answers kDeadlineText instead.
Error sqlite_error(sqlite3* db, int rc);

// Loads a database image into a new in-memory connection. The image is copied into a buffer of
// exactly its size that SQLite owns; with read_only the database can't be written or grown.
// The connection is hardened for untrusted files (defensive mode, no triggers or views that
// run on their own, no extension loading), every statement on it is interrupted after
// kStatementDeadline (its error then says so, see kDeadlineText): the progress handler looks at
// the clock every few thousand steps, and the watchdog interrupts a statement whose steps are so
// costly that those looks come too late. Values are limited to kPackValueLimit bytes, and
// SQLite's heap in the whole process to kSqliteHeapLimit.
Result<Db> connection_from_image(std::string_view image, bool read_only);

// The text of a statement that ran out of time on a pack connection.
inline constexpr const char* kDeadlineText = "The pack query took too long and was stopped";

// The tables count() may count.
enum class PackTable { States, Counties, Cities };

// The table's name in SQL.
constexpr std::string_view table_name(PackTable table) {
  constexpr std::string_view kNames[] = {"states", "counties", "cities"};  // in enum order
  return kNames[static_cast<int>(table)];
}

// The PackTable of a name written in the code; any other name stops the build (a throw is not a
// constant expression).
consteval PackTable table_named(std::string_view name) {
  for (PackTable t : {PackTable::States, PackTable::Counties, PackTable::Cities})
    if (table_name(t) == name) return t;
  throw "count() counts only the states, counties and cities tables";
}

// What count() takes: a PackTable, or its name as a literal ("states"), checked when compiling.
// No text from outside can reach the statement either way.
struct CountedTable {
  PackTable table;
  constexpr CountedTable(PackTable t) : table(t) {}
  consteval CountedTable(const char* name) : table(table_named(name)) {}
};

// "SELECT COUNT(*) FROM " + the table's name.
Result<std::int64_t> count(sqlite3* db, CountedTable table);

// Prepares one statement.
Result<Stmt> prepare(sqlite3* db, std::string_view sql);

// Quotes an identifier for SQL text ("name" with inner quotes doubled).
std::string quote_ident(std::string_view name);

}  // namespace tw
