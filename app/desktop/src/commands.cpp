/*
 * Runs named commands on worker threads and hands each response to a callback. dispatch looks up
 * the name, packs handler, request and callback into one job, and posts it to the pool chosen by
 * the command's Runs value; call follows the same path but waits for the answer. Handlers read
 * typed arguments through the arg helpers, which turn bad input into coded errors. The command map
 * is used without a lock, so registration must finish before other threads dispatch.
 */
#include "tw/commands.hpp"
#include "tw/export_files.hpp"
#include "tw/guide_export.hpp"

#include <future>

namespace tw {

std::optional<std::string> Request::header(const std::string& lower_name) const {
  auto it = headers.find(lower_name);
  if (it == headers.end()) return std::nullopt;
  return it->second;
}

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) {
    threads_.emplace_back([this] {
      for (;;) {
        std::function<void()> job;
        {
          std::unique_lock lock(mu_);
          cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
          // Reached with an empty queue only when stopping, so jobs already queued still run
          // before the thread exits.
          if (jobs_.empty()) return;
          job = std::move(jobs_.front());
          jobs_.pop_front();
        }
        // Runs unlocked so that other workers can take jobs meanwhile. An exception escaping here
        // would end the process.
        job();
      }
    });
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  // Waits for the queue to drain, so a job that never returns blocks destruction.
  for (auto& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mu_);
    jobs_.push_back(std::move(job));
  }
  cv_.notify_one();
}

// At least one task thread is needed, or posted tasks would wait forever.
CommandTable::CommandTable(AppState& state, unsigned task_threads)
    : state_(state), tasks_(task_threads == 0 ? 1 : task_threads) {}

void CommandTable::add(std::string name, Runs runs, Handler handler) {
  // Adding a name again replaces its earlier entry.
  commands_[std::move(name)] = Entry{runs, std::move(handler)};
}

std::string not_found_text(const std::string& name) { return "Command " + name + " not found"; }

bool CommandTable::dispatch(Request& req, ReplyFn reply) {
  auto it = commands_.find(req.name);
  if (it == commands_.end()) return false;
  const Entry& entry = it->second;
  // The request is moved from only once the command is known; on a false return the caller still
  // has it intact. The handler is copied into the job.
  auto job = [this, handler = entry.handler, req = std::move(req), reply = std::move(reply)] {
    Response res;
    try {
      res = handler(state_, req);
    } catch (const std::exception& e) {
      res = Response::failure(e.what());
    } catch (...) {
      res = Response::failure("internal error");
    }
    reply(std::move(res));
  };
  pool_for(entry.runs).post(std::move(job));
  return true;
}

WorkerPool& CommandTable::pool_for(Runs runs) {
  switch (runs) {
    case Runs::Task:
      return tasks_;
    case Runs::Download:
      return downloads_;
    case Runs::Convert:
      return conversions_;
    case Runs::NoPack:
      return status_;
    case Runs::Dispatch:
      break;
  }
  return serial_;
}

// Blocks until the handler has replied, so a handler calling this for a command on its own pool
// can wait forever if no other thread there is free.
Response CommandTable::call(Request req) {
  auto promise = std::make_shared<std::promise<Response>>();
  auto future = promise->get_future();
  // Copied first because dispatch may move the request away.
  std::string name = req.name;
  if (!dispatch(req, [promise](Response r) { promise->set_value(std::move(r)); })) {
    return Response::failure(not_found_text(name), error_code::kNotFound);
  }
  Response res = future.get();
  // A handler may answer with ready-made JSON text; it is parsed so that the caller finds the
  // result in value.
  if (res.ok && res.text) res.value = Json::parse(*res.text);
  return res;
}

namespace {

Error arg_error(const Request& req, const char* key, const std::string& what) {
  return Error("invalid args `" + std::string(key) + "` for command `" + req.name + "`: " + what)
      .coded(error_code::kInvalidArgs);
}

// The pointer refers into req.args and lives no longer than the request. A key holding JSON null
// is found, so it is reported as a wrong type, not as missing.
const Json* find_arg(const Request& req, const char* key) {
  if (req.raw || !req.args.is_object()) return nullptr;
  auto it = req.args.find(key);
  return it == req.args.end() ? nullptr : &*it;
}

}  // namespace

Result<std::string> arg_text(const Request& req, const char* key) {
  const Json* v = find_arg(req, key);
  if (v == nullptr) return arg_error(req, key, "missing required key " + std::string(key));
  if (!v->is_string()) return arg_error(req, key, "expected a string");
  return v->get<std::string>();
}

Result<std::uint16_t> arg_u16(const Request& req, const char* key) {
  const Json* v = find_arg(req, key);
  if (v == nullptr) return arg_error(req, key, "missing required key " + std::string(key));
  // Integers only: a string, a fraction, a negative number or one above 65535 is refused.
  if (v->is_number_unsigned()) {
    auto n = v->get<std::uint64_t>();
    if (n <= 65535) return static_cast<std::uint16_t>(n);
  } else if (v->is_number_integer()) {
    auto n = v->get<std::int64_t>();
    if (n >= 0 && n <= 65535) return static_cast<std::uint16_t>(n);
  }
  return arg_error(req, key, "expected an integer from 0 to 65535");
}

void register_commands(CommandTable& table) {
  register_pack_commands(table);
  register_county_commands(table);
  register_guide_commands(table);
  register_export_commands(table);
}

}  // namespace tw
