/*
 * Starts the opener as a child process and reports its outcome through a callback, and replaces
 * the running process for a restart. Two main-loop sources share each SpawnWatch without a lock,
 * as both run on the loop's thread. The arguments must be remembered before a relaunch, which
 * otherwise passes only the executable's path.
 */
#include "programs.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "tw/platform/window.hpp"
#include "tw/resources.hpp"

namespace tw::platform {

namespace fs = std::filesystem;

namespace {

// The opener's answer comes from whichever of its child watch and its time-out is first; the
// watch lives until both have run.
struct SpawnWatch {
  std::function<void(Status)> done;
  bool answered = false;
  int refs = 2;  // the child watch and the time-out
  // Each source calls this once and must not touch the watch afterwards. If the child ends after 3
  // seconds, the watch still lives until the time-out at 10.
  void release() {
    if (--refs == 0) delete this;
  }
  void answer(Status st) {
    // The first answer wins: a failure that comes after the time-out is not reported.
    if (answered) return;
    answered = true;
    if (done) done(std::move(st));
  }
};

std::vector<std::string>& saved_argv() {
  static std::vector<std::string> argv;
  return argv;
}

}  // namespace

void default_spawn(std::vector<std::string> argv, std::function<void(Status)> done) {
  // These pointers lead into argv's own strings, which must stay unchanged until the spawn call
  // returns.
  std::vector<char*> av;
  av.reserve(argv.size() + 1);
  for (auto& a : argv) av.push_back(a.data());
  av.push_back(nullptr);
  GPid pid = 0;
  GError* e = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD the child watch could not collect the exit status.
  auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                        G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDIN_FROM_DEV_NULL);
  if (!g_spawn_async(nullptr, av.data(), nullptr, flags, nullptr, nullptr, &pid, &e)) {
    std::string msg = e != nullptr ? e->message : "cannot start " + argv[0];
    if (e != nullptr) g_error_free(e);
    // Here done runs inside this call, before it returns, not later from the loop.
    done(Error(msg));
    return;
  }
  auto* w = new SpawnWatch{std::move(done)};
  g_child_watch_add(
      pid,
      [](GPid child, gint status, gpointer data) {
        auto* watch = static_cast<SpawnWatch*>(data);
        GError* failure = nullptr;
        if (g_spawn_check_wait_status(status, &failure)) {
          watch->answer({});
        } else {
          watch->answer(Error(std::string("Failed to open: ") +
                              (failure != nullptr ? failure->message : "the opener failed")));
          if (failure != nullptr) g_error_free(failure);
        }
        g_spawn_close_pid(child);
        watch->release();
      },
      w);
  // Some openers stay until the program they started ends: answer after a while regardless.
  g_timeout_add_seconds(
      kOpenerAnswerSeconds,
      [](gpointer data) -> gboolean {
        auto* watch = static_cast<SpawnWatch*>(data);
        watch->answer({});
        watch->release();
        return G_SOURCE_REMOVE;
      },
      w);
}

void remember_argv(int argc, char** argv) { saved_argv().assign(argv, argv + argc); }

Status default_relaunch() {
  fs::path exe = executable_path();
  std::vector<std::string> args = saved_argv();
  if (args.empty()) args.push_back(exe.string());
  std::vector<char*> av;
  av.reserve(args.size() + 1);
  for (auto& a : args) av.push_back(a.data());
  av.push_back(nullptr);
  // A successful exec discards unwritten stdio buffers, so they are flushed first.
  std::fflush(nullptr);
  ::execv(exe.c_str(), av.data());
  return Error("cannot restart: " + os_error(errno).message());
}

fs::path executable_path() {
  // Looked up once, on the first call; an empty path means that the lookup failed.
  static const fs::path exe = running_executable().value_or(fs::path());
  return exe;
}

}  // namespace tw::platform
