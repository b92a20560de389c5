// The program's entry: the desktop window, or with --headless the same core served over HTTP on
// 127.0.0.1. The window lives in its own executable beside this one (tarnwick-window), started
// in this process's place: this program links no window toolkit, so the headless server starts
// without loading one.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tw/commands.hpp"
#include "tw/context.hpp"
#include "tw/error.hpp"
#include "tw/headless.hpp"
#include "tw/resources.hpp"
#include "tw/startup.hpp"
#include "tw/version.hpp"

namespace {

constexpr const char* kWindowProgram = "tarnwick-window";

constexpr const char* kUsage =
    "usage: tarnwick [--headless [--port N] [--frames DIR]] | --help | --version\n"
    "\n"
    "Without options, opens the Tarnwick window (or brings the open one to the front).\n"
    "  --headless   serve the interface on 127.0.0.1 instead; the second line printed is the\n"
    "               address to open in a browser\n"
    "  --port N     with --headless, listen on port N (default %d; 0 picks any free port)\n"
    "  --frames DIR with --headless, store film frames the designer posts under DIR\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n";

// The usage on standard error, for arguments the program does not take.
int usage() {
  std::fprintf(stderr, kUsage, tw::kDefaultPort);
  return 2;
}

// Replaces this process with the window program, with the same arguments; answers only when
// that fails.
int start_window(char** argv) {
  auto self = tw::running_executable();
  std::filesystem::path dir = self.value_or(std::filesystem::path(argv[0])).parent_path();
  // Beside this program in the build tree; in <prefix>/libexec/tarnwick once installed.
  // When neither is there, the failure names the one beside this program.
  std::filesystem::path window = dir / kWindowProgram;
  std::filesystem::path installed = dir.parent_path() / "libexec" / "tarnwick" / kWindowProgram;
  std::error_code probe;
  if (!std::filesystem::exists(window, probe) && std::filesystem::exists(installed, probe))
    window = installed;
  // A copy of this program in the window program's place would start itself over and over.
  std::error_code ec;
  if (self && std::filesystem::equivalent(*self, window, ec)) {
    std::fprintf(stderr, "error while running Tarnwick: %s is not the window program\n",
                 window.c_str());
    return 1;
  }
  std::fflush(nullptr);
  ::execv(window.c_str(), argv);
  int e = errno;
  std::fprintf(stderr, "error while running Tarnwick: cannot start %s: %s\n", window.c_str(),
               tw::os_error(e).message().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  int port = tw::kDefaultPort;
  std::string frames;
  // Asked for, help and version go to standard output and end the run well.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(kUsage, tw::kDefaultPort);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("tarnwick %s\n", tw::kVersion);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long p = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0' || p < 0 || p > 65535) return usage();
      port = static_cast<int>(p);
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc && *argv[i + 1] != '\0') {
      frames = argv[++i];
    } else {
      return usage();
    }
  }

  if (!headless) return frames.empty() ? start_window(argv) : usage();
  // Ctrl+C and SIGTERM end the server cleanly (status 0) instead of killing it mid-answer.
  tw::block_stop_signals();

  auto ctx = tw::materialise_context();
  if (!ctx) {
    std::fprintf(stderr, "failed to build the application context: %s\n",
                 ctx.error().chain().c_str());
    return 101;
  }
  auto state = tw::setup(*ctx, stderr);
  if (!state) {
    std::fprintf(stderr, "error while running Tarnwick: %s\n", tw::err(state.error()).c_str());
    return 1;
  }
  tw::CommandTable table(**state);
  tw::register_commands(table);
  tw::HeadlessOptions opts;
  opts.port = port;
  opts.token = tw::run_token();
  opts.frames = frames;
  return tw::run_headless(*ctx, table, opts, stdout);
}
