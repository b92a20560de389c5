#include "tw/sqlite.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <mutex>

namespace tw {

void DbClose::operator()(sqlite3* db) const {
  // The handlers read the clock, which goes away with this deleter: unhook them first.
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  sqlite3_close_v2(db);
}

Error sqlite_error(sqlite3* db, int rc) {
  // Nothing here calls sqlite3_interrupt: an interrupted statement is one the deadline stopped.
  if (rc == SQLITE_INTERRUPT) return Error(kDeadlineText);
  if (db != nullptr && sqlite3_errcode(db) == rc) return Error(sqlite3_errmsg(db));
  return Error(sqlite3_errstr(rc));
}

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Asks the kernel to back the whole 2 MiB pages inside [p, p + n) with huge pages. A pack image
// is tens of megabytes copied into fresh memory, and faulting that in 4 KiB at a time costs
// far more than the copy itself; one fault per 2 MiB does not. Only a hint: where the kernel
// declines, the copy simply faults in small pages as before.
void ask_for_huge_pages(void* p, size_t n) {
  auto addr = reinterpret_cast<std::uintptr_t>(p);
  auto begin = (addr + kHugePage - 1) & ~(kHugePage - 1);
  auto end = (addr + n) & ~(kHugePage - 1);
  // The aligned start as an offset into the same buffer, so no pointer is made from an integer.
  if (end > begin)
    (void)::madvise(static_cast<char*>(p) + (begin - addr), end - begin, MADV_HUGEPAGE);
}

// How many virtual machine steps pass between two looks at the clock: a few microseconds of work.
constexpr int kProgressSteps = 10000;

// A statement starts (or a trigger program inside it): its time runs from now.
int restart_clock(unsigned, void* ctx, void*, void*) {
  static_cast<StatementClock*>(ctx)->started = std::chrono::steady_clock::now();
  return 0;
}

// Non-zero stops the running statement with SQLITE_INTERRUPT.
int past_deadline(void* ctx) {
  auto elapsed = std::chrono::steady_clock::now() - static_cast<StatementClock*>(ctx)->started;
  return elapsed > kStatementDeadline ? 1 : 0;
}

// The limit is process-wide and set once, when the first pack is loaded.
void limit_sqlite_heap() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_hard_heap_limit64(kSqliteHeapLimit); });
}

}  // namespace

Result<Db> connection_from_image(std::string_view image, bool read_only) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(
      ":memory:", &raw,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  auto clock = std::make_shared<StatementClock>();
  Db db(raw, DbClose{clock});
  if (rc != SQLITE_OK) return sqlite_error(raw, rc);
  limit_sqlite_heap();

  // Packs are untrusted files: no schema tricks, no triggers or views with side effects,
  // no extensions.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_QPSG, 0, nullptr);
  // A crafted view can build endless rows or giant values: every statement gets a deadline and
  // no value may grow past the length limit.
  sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, kPackValueLimit);
  sqlite3_trace_v2(db.get(), SQLITE_TRACE_STMT, restart_clock, clock.get());
  sqlite3_progress_handler(db.get(), kProgressSteps, past_deadline, clock.get());

  auto size = static_cast<sqlite3_int64>(image.size());
  // SQLite's allocator answers NULL for zero bytes, which would read as "out of memory": an
  // empty file is simply not a database.
  if (size == 0) return sqlite_error(nullptr, SQLITE_NOTADB);
  auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
  if (buf == nullptr) return sqlite_error(nullptr, SQLITE_NOMEM);
  ask_for_huge_pages(buf, image.size());
  std::memcpy(buf, image.data(), image.size());
  unsigned flags = SQLITE_DESERIALIZE_FREEONCLOSE |
                   (read_only ? SQLITE_DESERIALIZE_READONLY : SQLITE_DESERIALIZE_RESIZEABLE);
  // With FREEONCLOSE SQLite owns buf from here on, also when the call fails.
  rc = sqlite3_deserialize(db.get(), "main", buf, size, size, flags);
  if (rc != SQLITE_OK) return sqlite_error(db.get(), rc);
  return db;
}

Result<Stmt> prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) return sqlite_error(db, rc);
  if (raw == nullptr) return Error("empty statement");
  return stmt;
}

Result<std::int64_t> count(sqlite3* db, CountedTable table) {
  auto stmt = prepare(db, "SELECT COUNT(*) FROM " + std::string(table_name(table.table)));
  if (!stmt) return stmt.error();
  int rc = sqlite3_step(stmt->get());
  if (rc != SQLITE_ROW) return sqlite_error(db, rc);
  return static_cast<std::int64_t>(sqlite3_column_int64(stmt->get(), 0));
}

std::string quote_ident(std::string_view name) {
  std::string s = "\"";
  for (char c : name) {
    if (c == '"') s += '"';
    s += c;
  }
  s += '"';
  return s;
}

}  // namespace tw
