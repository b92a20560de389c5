// The file commands: export_plan, export_path, save_bytes, open_exported_plan and encode_aac.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tw/export_files.hpp"
#include "tw/json_read.hpp"
#include "tw/plan.hpp"
#include "tw/rows.hpp"
#include "tw/service_client.hpp"
#include "tw/text.hpp"

extern char** environ;

namespace tw {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> env_text(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

// A folder path without "." pieces, ".." resolved and no trailing "/".
fs::path plain_folder(const std::string& value) {
  std::string s = fs::path(value).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// A Documents folder the desktop reports: absolute, and not the home folder itself (which the
// desktop writes for "this folder is not in use").
std::optional<fs::path> usable_documents(const std::string& value,
                                         const std::optional<std::string>& home) {
  const fs::path p = plain_folder(value);
  if (!p.is_absolute()) return std::nullopt;
  if (home && p == plain_folder(*home)) return std::nullopt;
  return p;
}

bool is_export_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

// Plain visible ASCII and tab: what an "x-path" header may carry.
bool plain_header_value(std::string_view v) {
  for (char c : v) {
    const auto b = static_cast<unsigned char>(c);
    if (b != '\t' && (b < 32 || b > 126)) return false;
  }
  return true;
}

// Whether `inner` lies strictly inside `folder`; both already normal and absolute.
bool strictly_inside(const fs::path& inner, const fs::path& folder) {
  auto f = folder.begin();
  auto i = inner.begin();
  for (; f != folder.end(); ++f, ++i) {
    if (f->empty()) continue;  // the empty last piece of a folder written with a trailing "/"
    if (i == inner.end() || *i != *f) return false;
  }
  return i != inner.end() && !i->empty();
}

// ---- the converter ----------------------------------------------------------------------------

// A private work folder in the temporary folder (0700, an unpredictable name), removed with its
// contents at the end of the scope whatever happened.
struct WorkDir {
  fs::path path;
  ~WorkDir() {
    if (path.empty()) return;
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

Result<fs::path> make_work_dir(WorkDir& dir) {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  std::string templ = (tmp / ("tarnwick-aac-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) return os_error(errno);
  dir.path = templ;
  return dir.path;
}

// Writes a new file that must not exist yet (the folder is ours, so anything there is not).
Status write_new_file(const fs::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return os_error(errno);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return os_error(e);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return os_error(errno);
  return {};
}

// Reads a regular file of at most `cap` bytes, refusing anything else before reading.
Result<std::string> read_capped(const fs::path& path, std::size_t cap) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return os_error(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    return os_error(e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Error("The converter's output is not a regular file");
  }
  if (static_cast<std::uint64_t>(st.st_size) > cap) {
    ::close(fd);
    return Error("The converted audio is larger than the " + std::to_string(cap / kMiB) +
                 " MiB limit");
  }
  std::string out(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return os_error(e);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return out;
}

struct Finished {
  int status = 0;
  bool timed_out = false;
  std::string err;  // standard error, up to kConverterErrorCap bytes
};

// Starts argv[0] (no shell, no PATH search) with stdin and stdout on /dev/null and standard error
// captured, in a process group of its own so a time-out ends it and anything it started. An
// error means the program could not be started.
Result<Finished> run_program(const std::vector<std::string>& argv,
                             std::chrono::milliseconds timeout) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return os_error(errno);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);

  std::vector<char*> av;
  av.reserve(argv.size() + 1);
  for (const auto& a : argv) av.push_back(const_cast<char*>(a.c_str()));
  av.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attr, av.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipe_fds[1]);
  if (rc != 0) {
    ::close(pipe_fds[0]);
    return os_error(rc);
  }

  Finished out;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      out.timed_out = true;
      break;
    }
    pollfd pfd{pipe_fds[0], POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // every writer closed standard error: the program is ending
    const std::size_t room = kConverterErrorCap - std::min(kConverterErrorCap, out.err.size());
    out.err.append(buf, std::min(room, static_cast<std::size_t>(n)));
  }
  ::close(pipe_fds[0]);
  if (out.timed_out) ::kill(-pid, SIGKILL);
  // A program that closed standard error early but keeps running is waited for up to the deadline.
  for (;;) {
    pid_t w = ::waitpid(pid, &out.status, out.timed_out ? 0 : WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) break;
    if (w == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        out.timed_out = true;
        ::kill(-pid, SIGKILL);
        continue;
      }
      ::usleep(10'000);
    }
  }
  return out;
}

std::vector<std::string> converter_argv(const ConverterSetting& c, const fs::path& in,
                                        const fs::path& out) {
  std::vector<std::string> argv{c.program};
  for (const auto& a : c.args) {
    if (a == "{in}")
      argv.push_back(in.string());
    else if (a == "{out}")
      argv.push_back(out.string());
    else
      argv.push_back(a);
  }
  return argv;
}

}  // namespace

std::optional<std::string> user_dirs_documents(std::string_view text, std::string_view home) {
  std::istringstream lines{std::string(text)};
  std::string line;
  std::optional<std::string> found;
  while (std::getline(lines, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
      value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      value = std::string(home) + value.substr(5);
    }
    found = value;  // the last line wins, as the desktop's own reader does
  }
  return found;
}

std::optional<fs::path> documents_dir() {
  const auto home = env_text("HOME");
  if (auto direct = env_text("XDG_DOCUMENTS_DIR")) return usable_documents(*direct, home);
  fs::path config;
  if (auto xdg = env_text("XDG_CONFIG_HOME"))
    config = *xdg;
  else if (home)
    config = fs::path(*home) / ".config";
  else
    return std::nullopt;
  std::ifstream in(config / "user-dirs.dirs");
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  auto value = user_dirs_documents(text.str(), home.value_or(""));
  if (!value) return std::nullopt;
  return usable_documents(*value, home);
}

fs::path export_folder(const AppState& state) {
  if (auto docs = documents_dir()) return *docs / kExportFolderName;
  return state.data_dir / kExportFolderName;
}

std::string export_file_name(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (is_export_name_char(c)) out.push_back(c);
  }
  // "." and ".." name folders, not files.
  if (out.find_first_not_of('.') == std::string::npos) return kDefaultExportName;
  return out;
}

Result<std::string> export_path(const AppState& state, std::string_view name) {
  const fs::path folder = export_folder(state);
  if (auto st = make_folder(folder); !st) return st.error();
  return utf8_lossy((folder / export_file_name(name)).string());
}

void remember_saved_path(AppState& state, const std::string& path) {
  std::lock_guard lock(state.saved_paths_mutex);
  state.saved_paths.push_back(path);
}

Result<fs::path> save_target(AppState& state, const std::string& path) {
  if (path.find('\0') != std::string::npos)
    return Error("A file can only be saved to a path without a NUL character");
  const fs::path p(path);
  if (!p.is_absolute()) return Error("A file can only be saved to an absolute path");
  const fs::path target = p.lexically_normal();
  if (!target.has_filename()) return Error("A file can only be saved to a file path, not a folder");
  {
    std::lock_guard lock(state.saved_paths_mutex);
    for (const auto& chosen : state.saved_paths) {
      if (fs::path(chosen).lexically_normal() == target) return target;
    }
  }
  const fs::path folder = export_folder(state).lexically_normal();
  if (strictly_inside(target, folder)) {
    // A link inside the folder must not lead out of it: the real parent must be inside too.
    std::error_code ec;
    const fs::path real_parent = fs::weakly_canonical(target.parent_path(), ec);
    const fs::path real_folder = fs::weakly_canonical(folder, ec);
    if (!ec && (real_parent == real_folder || strictly_inside(real_parent, real_folder)))
      return target;
  }
  return Error(
      "A file can only be saved where you chose in a save dialog or inside the export folder");
}

Status check_regular_target(const fs::path& path) {
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT) return {};
    if (e == ELOOP)
      return Error("A file can only be saved over a regular file, not a symbolic link");
    // A file we may not read may still be writable; the write itself reports what is wrong.
    if (e == EACCES) return {};
    return os_error(e);
  }
  struct stat st {};
  const int rc = ::fstat(fd, &st);
  const int e = errno;
  ::close(fd);
  if (rc != 0) return os_error(e);
  if (!S_ISREG(st.st_mode)) return Error("A file can only be saved over a regular file");
  return {};
}

std::optional<std::uint32_t> wav_sample_rate(std::string_view wav) {
  auto le32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(wav[at + i]);
    return v;
  };
  constexpr std::size_t kRateOffset = 4;  // within "fmt ": format (2), channels (2), then rate
  if (wav.size() < 12 || (wav.substr(0, 4) != "RIFF" && wav.substr(0, 4) != "RF64") ||
      wav.substr(8, 4) != "WAVE")
    return std::nullopt;
  std::size_t at = 12;
  while (at + 8 <= wav.size()) {
    const std::uint64_t size = le32(at + 4);
    if (wav.substr(at, 4) == "fmt ") {
      if (size < kRateOffset + 4 || at + 8 + kRateOffset + 4 > wav.size()) return std::nullopt;
      return le32(at + 8 + kRateOffset);
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even length
  }
  return std::nullopt;
}

std::chrono::milliseconds converter_timeout(const ConverterSetting& converter, std::size_t bytes) {
  const auto mib = static_cast<std::chrono::milliseconds::rep>((bytes + kMiB - 1) / kMiB);
  return converter.timeout + converter.timeout_per_mib * mib;
}

Result<std::string> encode_aac(const ConverterSetting& converter, std::string_view wav) {
  if (wav.size() > kAacInputCap) {
    return Error("The recording is larger than the " + std::to_string(kAacInputCap / kMiB) +
                 " MiB limit");
  }
  if (auto rate = wav_sample_rate(wav);
      rate && (*rate < kMinSampleRate || *rate > kMaxSampleRate)) {
    return Error("The recording's sample rate of " + std::to_string(*rate) +
                 " Hz is outside 8 to 192 kHz");
  }
  const auto timeout = converter_timeout(converter, wav.size());
  WorkDir dir;
  auto work = make_work_dir(dir);
  if (!work) return work.error();
  const fs::path in = *work / "mix.wav";
  const fs::path out = *work / "mix.aac";
  if (auto st = write_new_file(in, wav); !st) return st.error();

  auto ran = run_program(converter_argv(converter, in, out), timeout);
  if (!ran) return Error("afconvert is not available: " + err(ran.error()));
  if (ran->timed_out) {
    const auto secs = (timeout.count() + 999) / 1000;
    return Error("afconvert failed: no answer within " + std::to_string(secs) +
                 (secs == 1 ? " second" : " seconds"));
  }
  if (!WIFEXITED(ran->status) || WEXITSTATUS(ran->status) != 0) {
    return Error("afconvert failed: " + utf8_lossy(ran->err));
  }
  return read_capped(out, kAacOutputCap);
}

Result<Json> export_plan(AppState& state, const std::string& plan_json, const std::string& path) {
  // Read and bounded before anything else: a hostile text costs no more than the limits allow.
  auto plan = read_json(plan_json, kPlanJsonLimits, "The plan");
  if (!plan) return plan.error();
  auto target = save_target(state, path);
  if (!target) return target.error();
  if (auto st = check_regular_target(*target); !st) return st.error();
  plan::PlanOptions options;
  options.site_url = state.site_url;
  auto rendered = plan::render_plan(*plan, options);
  if (!rendered) return rendered.error();
  if (auto st = write_file_replacing(*target, rendered->pdf); !st) return st.error();
  {
    std::lock_guard lock(state.last_plan_mutex);
    state.last_plan = path;
  }
  return Json{{"pages", rendered->pages}, {"path", path}};
}

void register_export_commands(CommandTable& table) {
  // A task: the typesetting runs on the task pool, so the window and other commands stay live.
  table.add("export_plan", Runs::Task, [](AppState& state, const Request& req) {
    auto plan_json = arg_text(req, "planJson");
    if (!plan_json) return Response::from(plan_json.error());
    auto path = arg_text(req, "path");
    if (!path) return Response::from(path.error());
    return Response::from(export_plan(state, *plan_json, *path));
  });

  table.add("export_path", Runs::Dispatch, [](AppState& state, const Request& req) {
    auto name = arg_text(req, "name");
    if (!name) return Response::from(name.error());
    return Response::from(export_path(state, *name));
  });

  table.add("open_exported_plan", Runs::Dispatch, [](AppState& state, const Request&) {
    std::optional<std::string> path;
    {
      std::lock_guard lock(state.last_plan_mutex);
      path = state.last_plan;
    }
    if (!path) return Response::failure("No master plan exported yet");
    if (!fs::path(*path).is_absolute())
      return Response::failure("Only a file at an absolute path can be opened");
    if (!state.open_file) return Response::failure("Files open in the desktop app");
    auto st = state.open_file(*path);
    return st ? Response::success(nullptr) : Response::from(st.error());
  });

  table.add("save_bytes", Runs::Dispatch, [](AppState& state, const Request& req) {
    if (!req.raw) return Response::failure("expected raw bytes");
    const auto header = req.header("x-path");
    if (!header || !plain_header_value(*header)) return Response::failure("missing x-path header");
    const std::string decoded = percent_decode(*header);
    // A NUL is refused before the lossy reading, which would keep it.
    auto target =
        save_target(state, decoded.find('\0') != std::string::npos ? decoded : utf8_lossy(decoded));
    if (!target) return Response::from(target.error());
    if (req.body.size() > kSaveBytesCap) {
      return Response::failure("A file larger than " + std::to_string(kSaveBytesCap / kMiB) +
                               " MiB is not saved");
    }
    if (auto st = check_regular_target(*target); !st) return Response::from(st.error());
    if (auto st = write_file_replacing(*target, req.body); !st) return Response::from(st.error());
    return Response::success(nullptr);
  });

  // Off the serial worker, on a queue of its own: a conversion holds no other command.
  table.add("encode_aac", Runs::Convert, [](AppState& state, const Request& req) {
    if (!req.raw) return Response::failure("expected raw WAV bytes");
    auto aac = encode_aac(state.converter, req.body);
    if (!aac) return Response::from(aac.error());
    return Response::raw_bytes(std::move(*aac));
  });
}

}  // namespace tw
