#include "tw/sqlite.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tw {

Error sqlite_error(sqlite3* db, int rc) {
  // Only the deadline interrupts a statement (the progress handler or the watchdog).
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

using Clock = std::chrono::steady_clock;

// Interrupts statements of pack connections that run past their deadline. The progress handler
// looks at the clock only every kProgressSteps steps, which a statement of costly steps (each
// building a large value, say) stretches to minutes; sqlite3_interrupt from this thread stops it
// at its next step. One thread for the process, started with the first pack connection; it
// sleeps while no statement runs and is never destroyed, so that a connection closed while the
// process exits still finds it.
class Watchdog {
 public:
  static Watchdog& instance() {
    static auto* watchdog = new Watchdog();  // never deleted: see above
    return *watchdog;
  }

  void watch(std::shared_ptr<StatementClock> clock) {
    std::lock_guard lock(mutex_);
    clocks_.push_back(std::move(clock));
  }

  // After this the watchdog never touches the clock's connection again: it interrupts only while
  // it holds mutex_.
  void forget(const StatementClock* clock) {
    std::lock_guard lock(mutex_);
    std::erase_if(clocks_, [clock](const auto& c) { return c.get() == clock; });
  }

  // A statement has started: wakes the watchdog when it sleeps with nothing to watch.
  void statement_started() {
    starts_.fetch_add(1);
    if (idle_.load()) {
      std::lock_guard lock(mutex_);
      wake_.notify_one();
    }
  }

 private:
  Watchdog() {
    std::thread([this] { run(); }).detach();
  }

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      const auto seen = starts_.load();
      if (auto next = interrupt_overdue()) {
        // A statement that starts meanwhile with a shorter deadline is seen within a tick.
        wake_.wait_until(lock, std::min(*next, Clock::now() + kWatchdogTick));
        continue;
      }
      // Nothing runs. A statement that started since the look above either moved starts_ (seen
      // here) or finds idle_ set and wakes this thread.
      idle_.store(true);
      if (starts_.load() == seen) wake_.wait(lock);
      idle_.store(false);
    }
  }

  // Interrupts every running statement past its deadline; answers the earliest deadline still to
  // come, none when no statement runs.
  std::optional<Clock::time_point> interrupt_overdue() {
    const auto now = Clock::now();
    std::optional<Clock::time_point> next;
    for (const auto& clock : clocks_) {
      std::lock_guard lock(clock->mutex);
      if (!clock->running || clock->db == nullptr) continue;
      const auto due = clock->started + clock->deadline;
      if (now >= due) {
        // The statement stops at its next step with SQLITE_INTERRUPT; the flag holds until it
        // ends, so once is enough. (SQLite clears it only once no statement of the connection
        // is active: one the caller starts before it finishes the overdue one fails too.)
        sqlite3_interrupt(clock->db);
        clock->running = false;
        continue;
      }
      next = next ? std::min(*next, due) : due;
    }
    return next;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<StatementClock>> clocks_;  // guarded by mutex_
  std::atomic<std::uint64_t> starts_{0};
  std::atomic<bool> idle_{false};
};

// A statement starts (or a trigger program inside it): its time runs from now. It ends (whether
// done, failed or reset early): nothing of it runs any more. A statement started and ended
// inside another leaves the outer one to the progress handler alone.
int on_trace(unsigned type, void* ctx, void*, void*) {
  auto* clock = static_cast<StatementClock*>(ctx);
  const bool starts = type == SQLITE_TRACE_STMT;
  {
    std::lock_guard lock(clock->mutex);
    clock->running = starts;
    if (starts) clock->started = Clock::now();
  }
  if (starts) Watchdog::instance().statement_started();
  return 0;
}

// Non-zero stops the running statement with SQLITE_INTERRUPT.
int past_deadline(void* ctx) {
  auto* clock = static_cast<StatementClock*>(ctx);
  std::lock_guard lock(clock->mutex);
  return Clock::now() - clock->started > clock->deadline ? 1 : 0;
}

// The limit is process-wide and set once, when the first pack is loaded.
void limit_sqlite_heap() {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_hard_heap_limit64(kSqliteHeapLimit); });
}

}  // namespace

void DbClose::operator()(sqlite3* db) const {
  // The handlers and the watchdog read the clock, which may go away with this deleter: unhook
  // them first.
  if (clock) {
    Watchdog::instance().forget(clock.get());
    std::lock_guard lock(clock->mutex);
    clock->db = nullptr;
  }
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  sqlite3_close_v2(db);
}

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
  sqlite3_trace_v2(db.get(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, on_trace, clock.get());
  sqlite3_progress_handler(db.get(), kProgressSteps, past_deadline, clock.get());
  clock->db = db.get();  // no statement has run yet: nothing else reads the clock
  Watchdog::instance().watch(clock);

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
