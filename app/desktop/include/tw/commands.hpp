// The one table that maps a command name to its native operation, the argument readers and
// the reply convention: a JSON value (or raw bytes) on success, one sentence of text on failure,
// with a code (tw/error_codes.hpp) when it is a failure the page tells apart.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tw/error_codes.hpp"
#include "tw/state.hpp"

namespace tw {

struct Request {
  std::string name;
  Json args = Json::object();                  // camelCase keys; used when the body is JSON
  bool raw = false;                            // the body is raw bytes rather than JSON arguments
  std::string body;                            // raw body bytes
  std::map<std::string, std::string> headers;  // lower-case header names

  std::optional<std::string> header(const std::string& lower_name) const;
};

// Only allocation can throw in the implicit members, and running out of memory ends the process
// wherever it happens.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Response {
  bool ok = true;
  Json value;                        // success: the JSON result
  std::optional<std::string> bytes;  // success: raw bytes instead of JSON
  std::string error;                 // failure: the display text
  // success: the JSON result already written as text (value stays null); large answers that a
  // pack keeps are shared rather than rebuilt and copied for every reply.
  std::shared_ptr<const std::string> text;
  std::string code;  // failure: the error's code, "" when it has none

  static Response success(Json v) {
    return Response{true, std::move(v), std::nullopt, {}, nullptr, {}};
  }
  static Response success_text(std::shared_ptr<const std::string> t) {
    return Response{true, nullptr, std::nullopt, {}, std::move(t), {}};
  }
  static Response raw_bytes(std::string b) {
    return Response{true, nullptr, std::move(b), {}, nullptr, {}};
  }
  static Response failure(std::string text, std::string code = {}) {
    return Response{false, nullptr, std::nullopt, std::move(text), nullptr, std::move(code)};
  }
  static Response from(const Error& e) { return failure(err(e), e.code()); }
  template <class T>
  static Response from(const Result<T>& r) {
    if (!r) return from(r.error());
    if constexpr (std::is_same_v<T, void>)
      return success(nullptr);
    else
      return success(Json(r.value()));
  }
  // A result the caller no longer needs is moved into the reply, not copied.
  template <class T>
  static Response from(Result<T>&& r) {
    if (!r) return from(r.error());
    if constexpr (std::is_same_v<T, void>)
      return success(nullptr);
    else
      return success(Json(std::move(r).value()));
  }
};

using ReplyFn = std::function<void(Response)>;
using Handler = std::function<Response(AppState&, const Request&)>;

// How a command runs: on the serial command worker, as a task on the pool, or on a queue of its
// own kind, so that a slow job of one kind never holds a command of another: downloads
// (kDownloadThreads at once) and audio conversions (one at a time).
// Reads that touch no pack (NoPack: the Library's status) have a queue of their own too: a pack
// query may run on the serial worker until its deadline (seconds), and the page asks the status
// while it waits.
enum class Runs { Dispatch, Task, Download, Convert, NoPack };

inline constexpr unsigned kDownloadThreads = 2;

// A fixed pool of threads running queued jobs in order of arrival.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  void post(std::function<void()> job);

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

class CommandTable {
 public:
  explicit CommandTable(AppState& state, unsigned task_threads = 4);

  void add(std::string name, Runs runs, Handler handler);
  bool has(const std::string& name) const { return commands_.count(name) != 0; }

  // Matches the name exactly; for a known command takes the request, arranges for exactly one
  // reply and answers true; for any other name answers false and does not touch the request.
  bool dispatch(Request& req, ReplyFn reply);

  // Dispatches and waits for the reply; an unknown name fails with "Command <name> not found"
  // (code not_found).
  // For these in-process callers an answer written as text is also read back into value.
  Response call(Request req);

  AppState& state() { return state_; }

 private:
  struct Entry {
    Runs runs;
    Handler handler;
  };
  WorkerPool& pool_for(Runs runs);

  AppState& state_;
  std::map<std::string, Entry> commands_;
  WorkerPool serial_{1};
  WorkerPool tasks_;
  WorkerPool downloads_{kDownloadThreads};
  WorkerPool conversions_{1};
  WorkerPool status_{1};
};

// "Command <name> not found"
std::string not_found_text(const std::string& name);

// Argument readers. A missing key or a value of another type is the argument error, and the
// command does not run.
Result<std::string> arg_text(const Request& req, const char* key);
Result<std::uint16_t> arg_u16(const Request& req, const char* key);

// Every command of the table, registered once at start.
void register_commands(CommandTable& table);

// The command groups; each registers its own commands.
void register_pack_commands(CommandTable& table);
void register_county_commands(CommandTable& table);

}  // namespace tw
