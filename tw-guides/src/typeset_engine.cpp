// The warm typesetting helper: process start, framed messages, time-outs and restarts.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "tw/typeset.hpp"
#include "typeset_failure.hpp"

extern char** environ;

namespace tw {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint32_t kMaxFrame = 1u << 30;
constexpr std::size_t kStderrTail = 4096;

constexpr std::string_view kMalformed = "the typesetting helper sent a malformed message";
constexpr const char* kNotStarted = "the typesetting helper did not start";

void put_u32(std::string& out, std::uint32_t v) {
  char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
               char((v >> 24) & 0xff)};
  out.append(b, 4);
}

std::uint32_t get_u32(const char* p) {
  auto u = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 |
         std::uint32_t(u[3]) << 24;
}

// The telling line of the helper's standard error for failure messages: the last line that
// names an error, else the last non-empty line.
std::string last_line(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->find("Error") != std::string::npos || it->find("error") != std::string::npos) {
      std::size_t lead = it->find_first_not_of(" \t");
      return it->substr(lead == std::string::npos ? 0 : lead);
    }
  return lines.empty() ? std::string() : lines.back();
}

std::string describe_exit(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

std::string describe(std::chrono::milliseconds d) {
  if (d.count() % 1000 == 0) return std::to_string(d.count() / 1000) + " s";
  return std::to_string(d.count()) + " ms";
}

// The processor time process `pid` has used (all its threads), or nothing once it is gone.
std::optional<std::chrono::nanoseconds> cpu_time(pid_t pid) {
  clockid_t clock{};
  timespec ts{};
  if (pid <= 0 || ::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &ts) != 0)
    return std::nullopt;
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// A helper that used less than this share of one core over a stall window did no work.
constexpr int kStallShare = 100;

// What ends an exchange that has no answer yet; a zero limit is not applied. The helper's start
// is timed by the clock. A job is timed by the helper's own processor time, which a busy machine
// does not stretch, and the clock only judges a helper that stopped working.
struct Limits {
  std::chrono::milliseconds wall{0};
  std::chrono::milliseconds cpu{0};
  std::chrono::milliseconds stall{0};
};

struct Frame {
  char kind = 0;
  std::string body;
};

// The job frame of `main` and `files`; empty when the files are too large for one frame.
std::string job_frame(std::string_view main, const std::vector<const VirtualFile*>& files) {
  std::string request;
  std::size_t total = 4 + 1 + 4 + main.size() + 4;
  for (const auto* f : files) total += 8 + f->name.size() + f->bytes.size();
  if (total - 4 > kMaxFrame) return request;
  request.reserve(total);
  put_u32(request, std::uint32_t(total - 4));
  request.push_back('J');
  put_u32(request, std::uint32_t(main.size()));
  request.append(main);
  put_u32(request, std::uint32_t(files.size()));
  for (const auto* f : files) {
    put_u32(request, std::uint32_t(f->name.size()));
    request.append(f->name);
    put_u32(request, std::uint32_t(f->bytes.size()));
    request.append(f->bytes);
  }
  return request;
}

// The result a job's answer carries; `leaving` says whether the helper leaves after it (its
// flag, or an answer it could not have given and stayed sound).
Result<Rendered> job_result(const Frame& reply, bool& leaving) {
  leaving = true;
  if (reply.body.empty()) return typesetting_failed(kMalformed);
  // Every answer to a job starts with a flags byte; bit 0: the helper leaves after this answer.
  leaving = (reply.body[0] & 1) != 0;
  std::string_view body(reply.body);
  body.remove_prefix(1);
  switch (reply.kind) {
    case 'P':
      if (body.size() >= 4) {
        Rendered r;
        r.pages = get_u32(body.data());
        r.pdf.assign(body.substr(4));
        return r;
      }
      break;
    case 'C':
      return typesetting_failed(body);
    case 'E':
      return Error("pdf export failed: " + std::string(body));
    case 'X':
      leaving = true;
      return typesetting_failed("the engine stopped: " + std::string(body));
    default:
      break;
  }
  leaving = true;
  return typesetting_failed(kMalformed);
}

}  // namespace

void TypesetTurns::enter(TypesetPriority priority) {
  const bool first = priority == TypesetPriority::First;
  std::unique_lock lock(mutex_);
  ++waiting_;
  if (first) ++waiting_first_;
  turn_.wait(lock, [&] { return !busy_ && (first || waiting_first_ == 0); });
  --waiting_;
  if (first) --waiting_first_;
  busy_ = true;
}

void TypesetTurns::leave() {
  {
    std::lock_guard lock(mutex_);
    busy_ = false;
  }
  // Every waiter looks again: a Later job may go only when no First job waits.
  turn_.notify_all();
}

unsigned TypesetTurns::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

struct TypesetEngine::Impl {
  TypesetEngineConfig cfg;
  TypesetTurns turns;             // whose job runs next
  std::mutex job_mutex;           // the helper, held by the running job (and by a start)
  mutable std::mutex info_mutex;  // guards pid and faces for readers outside a job
  pid_t pid = -1;
  int sock = -1;
  int err = -1;
  std::string err_tail;
  std::string faces;
  bool timed_out = false;  // the last exchange ended on its deadline
  // Keeping a helper ready: a retired helper is replaced at once, in the background.
  std::mutex starter_mutex;  // guards stay_ready and starter
  bool stay_ready = false;
  std::thread starter;

  explicit Impl(TypesetEngineConfig c) : cfg(std::move(c)) {}

  void close_fds() {
    if (sock >= 0) ::close(sock);
    if (err >= 0) ::close(err);
    sock = err = -1;
  }

  // Forgets the helper, collecting its status; answers how it ended when known. Without
  // `force` it is given a short grace to exit by itself before it is killed.
  std::string reap(bool force) {
    std::string how;
    if (pid > 0) {
      int status = 0;
      pid_t r = 0;
      if (!force) {
        auto until = Clock::now() + std::chrono::seconds(2);
        while ((r = ::waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < until) ::usleep(5'000);
      }
      if (r == 0 || force) {
        ::kill(pid, SIGKILL);
        do r = ::waitpid(pid, &status, 0);
        while (r < 0 && errno == EINTR);
      }
      if (r == pid) how = describe_exit(status);
    }
    close_fds();
    std::lock_guard lock(info_mutex);
    pid = -1;
    return how;
  }

  // True when the helper process has ended (it is then reaped).
  bool exited() {
    if (pid <= 0) return true;
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0) return false;
    close_fds();
    std::lock_guard lock(info_mutex);
    pid = -1;
    return true;
  }

  void drain_stderr() {
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(err, buf, sizeof buf);
      if (n > 0) {
        err_tail.append(buf, std::size_t(n));
        if (err_tail.size() > kStderrTail) err_tail.erase(0, err_tail.size() - kStderrTail);
        continue;
      }
      if (n == 0) {
        ::close(err);
        err = -1;
      }
      return;
    }
  }

  // Starts a helper and waits for its ready message. A failure says which step failed as the
  // error's context; callers show the whole chain.
  Status spawn() {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return os_error(errno);
    int ep[2];
    if (::pipe2(ep, O_CLOEXEC) != 0) {
      int e = errno;
      ::close(sv[0]);
      ::close(sv[1]);
      return os_error(e);
    }

    std::string node = cfg.node.string(), script = cfg.script.string(), fonts = cfg.fonts.string();
    std::string recycle = std::to_string(cfg.recycle_mib);
    std::vector<char*> argv = {node.data(), script.data(), fonts.data(), recycle.data(), nullptr};
    // A small fixed environment: nothing of the caller's (NODE_OPTIONS and the like) reaches it.
    std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8"};
    if (const char* home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, sv[1], 0);
    posix_spawn_file_actions_adddup2(&fa, sv[1], 1);
    posix_spawn_file_actions_adddup2(&fa, ep[1], 2);
    posix_spawn_file_actions_addclosefrom_np(&fa, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    int rc = ::posix_spawn(&child, node.c_str(), &fa, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    ::close(sv[1]);
    ::close(ep[1]);
    if (rc != 0) {
      ::close(sv[0]);
      ::close(ep[0]);
      return os_error(rc).context("could not start " + node);
    }
    ::fcntl(sv[0], F_SETFL, ::fcntl(sv[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(ep[0], F_SETFL, ::fcntl(ep[0], F_GETFL) | O_NONBLOCK);
    {
      std::lock_guard lock(info_mutex);
      pid = child;
    }
    sock = sv[0];
    err = ep[0];
    err_tail.clear();

    auto ready = exchange({}, Limits{.wall = cfg.start_timeout});
    if (!ready) return ready.error().context(kNotStarted);
    if (ready->kind != 'R') {
      reap(true);
      return Error("unexpected message").context(kNotStarted);
    }
    std::lock_guard lock(info_mutex);
    faces = ready->body;
    return {};
  }

  Limits job_limits() const { return {.cpu = cfg.job_cpu_limit, .stall = cfg.stall_timeout}; }

  // Sends `request` (may be empty) and waits for the next frame within `limits`. On a time-out
  // or a broken connection the helper is stopped and reaped.
  Result<Frame> exchange(const std::string& request, Limits limits) {
    timed_out = false;
    std::size_t sent = 0;
    std::string in;
    std::size_t need = 4;
    bool have_length = false;
    char buf[65536];
    const auto started = Clock::now();
    const auto cpu_start = cpu_time(pid);
    auto window_start = started;
    auto window_cpu = cpu_start;
    // Wakes often enough to see a stall within a quarter of its window.
    const long long tick =
        limits.stall.count() > 0 ? std::max<long long>(limits.stall.count() / 4, 1) : 1000;
    const auto stop = [&](std::string why) -> Result<Frame> {
      timed_out = true;
      reap(true);
      return Error(std::move(why));
    };
    for (;;) {
      if (have_length && in.size() >= need) {
        Frame f;
        f.kind = in[4];
        f.body.assign(in, 5, need - 5);
        return f;
      }
      auto now = Clock::now();
      if (limits.wall.count() > 0 && now - started >= limits.wall)
        return stop("timed out after " + describe(limits.wall));
      if (auto cpu = cpu_time(pid); cpu && cpu_start) {
        if (limits.cpu.count() > 0 && *cpu - *cpu_start >= limits.cpu)
          return stop("timed out after " + describe(limits.cpu) + " of processor time");
        if (limits.stall.count() > 0 && now - window_start >= limits.stall) {
          if (*cpu - *window_cpu < limits.stall / kStallShare)
            return stop("timed out: no work for " + describe(limits.stall));
          window_start = now;
          window_cpu = cpu;
        }
      }
      long long wait = tick;
      if (limits.wall.count() > 0)
        wait = std::min<long long>(
            wait, std::chrono::duration_cast<std::chrono::milliseconds>(started + limits.wall - now)
                      .count());
      pollfd fds[2];
      int n = 0;
      fds[n++] = {sock, short(POLLIN | (sent < request.size() ? POLLOUT : 0)), 0};
      if (err >= 0) fds[n++] = {err, POLLIN, 0};
      int pr = ::poll(fds, nfds_t(n), int(std::clamp<long long>(wait, 1, 1000)));
      if (pr < 0) {
        if (errno == EINTR) continue;
        int e = errno;
        reap(true);
        return os_error(e);
      }
      if (n > 1 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) drain_stderr();
      if ((fds[0].revents & POLLOUT) && sent < request.size()) {
        ssize_t w =
            ::send(sock, request.data() + sent, request.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w > 0)
          sent += std::size_t(w);
        else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
          return died();
      }
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        for (;;) {
          ssize_t r = ::recv(sock, buf, sizeof buf, MSG_DONTWAIT);
          if (r > 0) {
            in.append(buf, std::size_t(r));
            if (!have_length && in.size() >= 4) {
              std::uint32_t len = get_u32(in.data());
              if (len < 1 || len > kMaxFrame) {
                reap(true);
                return Error(std::string(kMalformed));
              }
              need = 4 + std::size_t(len);
              have_length = true;
              in.reserve(need);
            }
            if (have_length && in.size() >= need) break;
            continue;
          }
          if (r == 0) return died();
          if (errno == EAGAIN || errno == EWOULDBLOCK) break;
          if (errno == EINTR) continue;
          return died();
        }
      }
    }
  }

  // Has the helper just started typeset the warm-up document. Its result is dropped; a helper
  // that leaves after it, or stops, is collected, and the next job starts another.
  void warm_up() {
    auto fixed = fixed_guide_files();
    if (!fixed) return;
    std::vector<const VirtualFile*> files;
    files.reserve((*fixed)->size());
    for (const auto& f : **fixed) files.push_back(&f);
    std::string request = job_frame(warm_up_main(faces, **fixed), files);
    if (request.empty()) return;
    auto reply = exchange(request, job_limits());
    if (!reply) return;  // the helper is already stopped and collected
    bool leaving = false;
    (void)job_result(*reply, leaving);
    if (leaving) reap(false);
  }

  Error died() {
    // Collect what the helper said on its way out (briefly) before reporting.
    auto until = Clock::now() + std::chrono::milliseconds(500);
    while (err >= 0 && Clock::now() < until) {
      pollfd p{err, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) drain_stderr();
    }
    std::string tail = last_line(err_tail);
    std::string how = reap(false);
    std::string msg = "the typesetting helper stopped";
    if (!how.empty()) msg += " (" + how + ")";
    if (!tail.empty()) msg += ": " + tail;
    return Error(msg);
  }
};

TypesetEngine::TypesetEngine(TypesetEngineConfig config)
    : impl_(std::make_unique<Impl>(std::move(config))) {}

TypesetEngine::~TypesetEngine() {
  {
    std::lock_guard starting(impl_->starter_mutex);
    if (impl_->starter.joinable()) impl_->starter.join();
  }
  std::lock_guard lock(impl_->job_mutex);
  if (impl_->pid > 0) {
    // Closing the connection ends the helper; it is then collected.
    if (impl_->sock >= 0) ::close(impl_->sock);
    impl_->sock = -1;
    auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until && !impl_->exited()) ::usleep(10'000);
    if (impl_->pid > 0) impl_->reap(true);
  }
  impl_->close_fds();
}

int TypesetEngine::pid() const {
  std::lock_guard lock(impl_->info_mutex);
  return impl_->pid;
}

std::string TypesetEngine::font_faces() const {
  std::lock_guard lock(impl_->info_mutex);
  return impl_->faces;
}

Status TypesetEngine::warm() {
  std::lock_guard lock(impl_->job_mutex);
  if (!impl_->exited()) return {};
  auto st = impl_->spawn();
  if (!st) return typesetting_failed(st.error());
  if (impl_->cfg.warm_up) impl_->warm_up();
  return {};
}

void TypesetEngine::stay_ready() {
  {
    std::lock_guard lock(impl_->starter_mutex);
    impl_->stay_ready = true;
  }
  start_in_background();
}

void TypesetEngine::start_in_background() {
  std::lock_guard lock(impl_->starter_mutex);
  if (!impl_->stay_ready) return;
  // An earlier start has finished or is about to: it waits only for a job this thread no
  // longer holds.
  if (impl_->starter.joinable()) impl_->starter.join();
  impl_->starter = std::thread([this] { (void)warm(); });
}

Result<Rendered> TypesetEngine::run(std::string_view main,
                                    const std::vector<const VirtualFile*>& files,
                                    TypesetPriority priority) {
  bool retired = false;
  auto result = run_job(main, files, priority, retired);
  // The replacement starts while the caller reads this result, so the next job finds it ready.
  if (retired) start_in_background();
  return result;
}

Result<Rendered> TypesetEngine::run_job(std::string_view main,
                                        const std::vector<const VirtualFile*>& files,
                                        TypesetPriority priority, bool& retired) {
  std::string request = job_frame(main, files);
  if (request.empty()) return typesetting_failed("the document's files are too large");

  impl_->turns.enter(priority);
  struct Leave {
    TypesetTurns& turns;
    ~Leave() { turns.leave(); }
  } leave{impl_->turns};
  std::lock_guard lock(impl_->job_mutex);
  bool was_warm = !impl_->exited();
  if (!was_warm) {
    auto st = impl_->spawn();
    if (!st) return typesetting_failed(st.error());
  }
  auto reply = impl_->exchange(request, impl_->job_limits());
  if (!reply && was_warm && impl_->pid < 0 && !impl_->timed_out) {
    // A warm helper that had died while idle (killed from outside) fails the job before it
    // starts: run the job once more on a fresh helper.
    auto st = impl_->spawn();
    if (!st) return typesetting_failed(st.error());
    reply = impl_->exchange(request, impl_->job_limits());
  }
  if (!reply) return typesetting_failed(reply.error());
  bool leaving = false;
  Result<Rendered> result = job_result(*reply, leaving);
  // A helper that leaves is collected now, so the next job starts a new one at once.
  if (leaving) impl_->reap(false);
  retired = leaving;
  return result;
}

}  // namespace tw
