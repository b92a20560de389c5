// Test helpers: what a program (run with no shell) or a function prints.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace tw::testing {

// Output of the program, in `cwd` when given; a failed exit appends "\nexit-failure\n".
inline std::string capture(const std::vector<std::string>& args,
                           const std::filesystem::path& cwd = {}) {
  int p[2];
  if (::pipe(p) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, p[1], 1);
  posix_spawn_file_actions_addclose(&fa, p[0]);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = ::posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(p[1]);
  std::string out;
  if (rc == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(p[0], buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\nexit-failure\n";
  }
  ::close(p[0]);
  return out;
}

// What `write` answers and what it prints to the stream it is handed (an in-memory one).
template <class Write>
auto printed_by(Write&& write) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* stream = ::open_memstream(&buf, &len);
  auto answer = std::forward<Write>(write)(stream);
  std::fclose(stream);
  std::string printed(buf, len);
  std::free(buf);
  return std::pair{std::move(answer), std::move(printed)};
}

}  // namespace tw::testing
