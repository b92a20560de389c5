// Resident memory of `tarnwick --headless` under a long mixed load on kept-alive connections:
// the start page, the entry script with and without brotli, a large script without it, and two
// commands, in turn. Memory is read from /proc after 1,000 requests and after 50,000; a server
// that keeps nothing per request ends within a little of where it stood after the first 1,000.
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tw/testing/temp_dir.hpp"

extern char** environ;

namespace {

constexpr int kFirst = 1000;
constexpr int kTotal = 50000;
constexpr double kAimMiB = 2.0;
constexpr const char* kToken = "bench-token";
// A script above the asset table's cache threshold, served whole without brotli.
constexpr const char* kLargeScript = R"(/assets/three\.core-[^"]+\.js)";

struct Server {
  pid_t pid = -1;
  int port = 0;
};

// Starts the server with a private data folder and a fixed token; reads its port from the first
// line it prints.
Server start(const std::string& exe, const std::string& data_home) {
  int out[2];
  if (pipe(out) != 0) std::exit(1);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string v = *e;
    if (v.rfind("XDG_DATA_HOME=", 0) != 0 && v.rfind("TARNWICK_TOKEN=", 0) != 0)
      env_text.push_back(v);
  }
  env_text.push_back("XDG_DATA_HOME=" + data_home);
  env_text.push_back(std::string("TARNWICK_TOKEN=") + kToken);
  std::vector<char*> envp;
  for (auto& v : env_text) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string a0 = exe, a1 = "--headless", a2 = "--port", a3 = "0";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  Server s;
  if (posix_spawn(&s.pid, exe.c_str(), &fa, nullptr, argv, envp.data()) != 0) {
    std::fprintf(stderr, "cannot start %s\n", exe.c_str());
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  std::smatch m;
  if (!std::regex_search(line, m, std::regex(R"(127\.0\.0\.1:(\d+)/)"))) {
    std::fprintf(stderr, "the server printed '%s'\n", line.c_str());
    std::exit(1);
  }
  s.port = std::stoi(m[1]);
  return s;
}

double rss_mib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      double kib = 0;
      in >> kib;
      return kib / 1024.0;
    }
    std::getline(in, key);
  }
  return 0;
}

struct Load {
  std::string script;        // the entry script's path
  std::string large_script;  // a script the table keeps decompressed
};

// One request of the mix; false when the answer was not 200 with a body.
bool one(httplib::Client& cli, const Load& load, int i) {
  httplib::Headers h{{"x-tarnwick-token", kToken}};
  auto r = [&]() -> httplib::Result {
    switch (i % 6) {
      case 0:
        return cli.Get("/", h);
      case 1:
        h.emplace("Accept-Encoding", "br");
        return cli.Get(load.script, h);
      case 2:
        return cli.Get(load.script, h);
      case 3:
        return cli.Get(load.large_script, h);
      case 4:
        return cli.Post("/ipc/list_states", h, "{}", "application/json");
      default:
        return cli.Post("/ipc/library_status", h, "{}", "application/json");
    }
  }();
  return r && r->status == 200 && !r->body.empty();
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const tw::testing::TempDir temp("memory-bench");
  const std::string data_home = temp.path;
  Server server = start(TW_BINARY_DIR "/bin/tarnwick", data_home);

  httplib::Client cli("127.0.0.1", server.port);
  cli.set_keep_alive(true);
  cli.set_decompress(false);
  cli.set_read_timeout(30, 0);
  Load load;
  auto page = cli.Get("/", httplib::Headers{{"x-tarnwick-token", kToken}});
  std::smatch m;
  std::string html = page ? page->body : "";
  if (std::regex_search(html, m, std::regex(R"re(src="(/assets/index-[^"]+\.js)")re")))
    load.script = m[1];
  for (const auto& e : fs::directory_iterator(TW_SOURCE_DIR "/app/ui/dist/assets")) {
    std::string p = "/assets/" + e.path().filename().string();
    if (std::regex_match(p, std::regex(kLargeScript))) load.large_script = p;
  }
  if (load.script.empty() || load.large_script.empty()) {
    std::fprintf(stderr, "no entry script or large script found\n");
    kill(server.pid, SIGKILL);
    return 1;
  }

  double first = 0;
  int failed = 0;
  for (int i = 0; i < kTotal; ++i) {
    if (!one(cli, load, i)) ++failed;
    if (i + 1 == kFirst) first = rss_mib(server.pid);
    if ((i + 1) % 10000 == 0) {
      std::printf("after %6d requests: %.1f MiB resident\n", i + 1, rss_mib(server.pid));
      std::fflush(stdout);
    }
  }
  double last = rss_mib(server.pid);
  kill(server.pid, SIGTERM);
  int status = 0;
  waitpid(server.pid, &status, 0);
  if (failed > 0) {
    std::fprintf(stderr, "%d of %d requests failed\n", failed, kTotal);
    return 1;
  }
  std::printf("after %6d requests: %.1f MiB resident; after %d: %.1f MiB\n", kFirst, first, kTotal,
              last);
  double grown = last - first;
  std::printf(
      "AIM\theadless RSS growth, 1,000 to 50,000 mixed requests (MiB)\t%.3f\tthe %.0f MiB it "
      "should stay under\t%.3f\t%.2f\t<= 1.00\t%s\n",
      grown, kAimMiB, kAimMiB, grown / kAimMiB, grown <= kAimMiB ? "met" : "MISSED");
  return 0;
}
