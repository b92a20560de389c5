#include "tw/service_client.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "tw/error_codes.hpp"

#ifndef TW_API_BASE
#define TW_API_BASE "https://tarnwick.app"
#endif

namespace tw {

namespace fs = std::filesystem;

namespace {

struct CurlFree {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using CurlHandle = std::unique_ptr<CURL, CurlFree>;

void curl_init_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool starts_with_ci(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// One transfer's body, collected only while the answer is a success and under the cap.
struct Sink {
  CURL* handle;
  std::size_t cap;
  std::string body;
  std::string location;  // the Location header of the current answer
  bool too_large = false;
  bool out_of_memory = false;
};

// libcurl calls this from C: nothing may be thrown out of it. Returning less than it was given
// ends the transfer.
size_t collect(char* data, size_t size, size_t n, void* user) noexcept {
  auto* sink = static_cast<Sink*>(user);
  long status = 0;
  curl_easy_getinfo(sink->handle, CURLINFO_RESPONSE_CODE, &status);
  // Neither a redirect's body nor a failure's is needed: stop reading it.
  if (status < 200 || status > 299) return 0;
  const std::size_t bytes = size * n;
  if (bytes > sink->cap - sink->body.size()) {
    sink->too_large = true;
    return 0;
  }
  try {
    // Room for the whole allowance at the first bytes: the body never moves while it grows (a
    // doubling copy holds one and a half times the cap at once), and so large a block is mapped
    // on its own, going back to the system when the download ends. Only the pages written to
    // become resident.
    if (sink->body.capacity() < sink->cap) sink->body.reserve(sink->cap);
    sink->body.append(data, bytes);
  } catch (...) {
    sink->out_of_memory = true;
    return 0;
  }
  return bytes;
}

// Keeps the Location header of each answer, so a redirect can be followed without reading its
// body. Called from C like collect().
size_t note_header(char* data, size_t size, size_t n, void* user) noexcept {
  auto* sink = static_cast<Sink*>(user);
  std::string_view line(data, size * n);
  constexpr std::string_view kStatusPrefix = "HTTP/";
  constexpr std::string_view kLocation = "location:";
  try {
    if (line.substr(0, kStatusPrefix.size()) == kStatusPrefix) {
      sink->location.clear();
    } else if (starts_with_ci(line, kLocation)) {
      std::string_view v = line.substr(kLocation.size());
      while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
      while (!v.empty() && (v.back() == '\r' || v.back() == '\n' || v.back() == ' '))
        v.remove_suffix(1);
      sink->location.assign(v);
    }
  } catch (...) {
    sink->out_of_memory = true;
    return 0;
  }
  return size * n;
}

// The absolute address of a Location value, read against the address that answered it.
std::optional<std::string> resolve_location(const std::string& base, const std::string& location) {
  CURLU* u = curl_url();
  if (u == nullptr) return std::nullopt;
  std::optional<std::string> out;
  if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK) {
    char* full = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) {
      out = full;
      curl_free(full);
    }
  }
  curl_url_cleanup(u);
  return out;
}

// The first status of a server-side failure: like no answer at all to the page.
constexpr long kFirstServerFailure = 500;

// A download that got no answer, with the client's own words; the code lets the page say it in
// its own.
Error unreachable(const std::string& text) { return Error(text).coded(error_code::kUnreachable); }

}  // namespace

std::string base_url() {
  if (const char* env = std::getenv("TARNWICK_API")) return env;
  return TW_API_BASE;
}

std::string service_connect_source(std::string_view base) {
  constexpr std::string_view kHttp = "http://";
  if (base.substr(0, kHttp.size()) != kHttp) return {};
  std::string_view rest = base.substr(kHttp.size());
  std::string_view authority = rest.substr(0, rest.find('/'));
  // Host name or IPv4 letters, an optional port: nothing that could end or widen the directive.
  auto colon = authority.rfind(':');
  std::string_view host = authority.substr(0, colon);
  std::string_view port =
      colon == std::string_view::npos ? std::string_view{} : authority.substr(colon + 1);
  auto host_char = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
  };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (host.empty() || !std::all_of(host.begin(), host.end(), host_char)) return {};
  if (colon != std::string_view::npos &&
      (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), digit)))
    return {};
  return "http://" + std::string(authority);
}

std::string status_text(long status) {
  static const std::pair<long, const char*> kPhrases[] = {
      {100, "Continue"},
      {101, "Switching Protocols"},
      {102, "Processing"},
      {103, "Early Hints"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {203, "Non-Authoritative Information"},
      {204, "No Content"},
      {205, "Reset Content"},
      {206, "Partial Content"},
      {207, "Multi-Status"},
      {208, "Already Reported"},
      {226, "IM Used"},
      {300, "Multiple Choices"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {305, "Use Proxy"},
      {307, "Temporary Redirect"},
      {308, "Permanent Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {402, "Payment Required"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {406, "Not Acceptable"},
      {407, "Proxy Authentication Required"},
      {408, "Request Timeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {411, "Length Required"},
      {412, "Precondition Failed"},
      {413, "Payload Too Large"},
      {414, "URI Too Long"},
      {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"},
      {417, "Expectation Failed"},
      {421, "Misdirected Request"},
      {422, "Unprocessable Entity"},
      {423, "Locked"},
      {424, "Failed Dependency"},
      {425, "Too Early"},
      {426, "Upgrade Required"},
      {428, "Precondition Required"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"},
      {501, "Not Implemented"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
      {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"},
      {506, "Variant Also Negotiates"},
      {507, "Insufficient Storage"},
      {508, "Loop Detected"},
      {510, "Not Extended"},
      {511, "Network Authentication Required"},
  };
  for (const auto& [code, phrase] : kPhrases) {
    if (code == status) return std::to_string(status) + " " + phrase;
  }
  return std::to_string(status);
}

bool redirect_allowed(std::string_view from, std::string_view to) {
  bool to_https = starts_with_ci(to, "https://");
  if (!to_https && !starts_with_ci(to, "http://")) return false;
  return to_https || !starts_with_ci(from, "https://");
}

Result<std::string> download(std::string_view path, const DownloadLimits& limits) {
  curl_init_once();
  CurlHandle handle(curl_easy_init());
  if (!handle) throw std::runtime_error("the HTTP client could not be created");
  CURL* h = handle.get();

  std::string url = base_url() + std::string(path);
  char errbuf[CURL_ERROR_SIZE];
  Sink sink{h, limits.cap, {}, {}};
  curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, note_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &sink);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connect_timeout_seconds);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.low_speed_seconds);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.cap));

  // Redirects are followed here rather than by curl, so every hop is checked against the rule
  // that a secure address never hands over to a plain one; all hops share one time budget.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(kRequestTimeoutSeconds);
  for (int redirects = 0;; ++redirects) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return unreachable("Timeout was reached");
    errbuf[0] = '\0';
    sink.body.clear();
    sink.location.clear();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    CURLcode rc = curl_easy_perform(h);

    if (sink.out_of_memory) throw std::bad_alloc();
    if (sink.too_large || rc == CURLE_FILESIZE_EXCEEDED)
      return Error("The download is larger than " + std::to_string(limits.cap >> 20) + " MiB");
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    bool answered = status != 0 && (rc == CURLE_OK || rc == CURLE_WRITE_ERROR);
    if (!answered) return unreachable(errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc));

    auto location = status >= 300 && status <= 399 && !sink.location.empty()
                        ? resolve_location(url, sink.location)
                        : std::nullopt;
    if (location) {
      if (redirects >= kMaxRedirects) {
        return Error("Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
      }
      if (!redirect_allowed(url, *location)) return Error("refused a redirect to " + *location);
      url = *location;
      continue;
    }
    if (status < 200 || status > 299) {
      Error failed("download failed (HTTP " + status_text(status) + ")");
      return status >= kFirstServerFailure ? failed.coded(error_code::kUnreachable) : failed;
    }
    if (rc != CURLE_OK) return unreachable(errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc));
    return std::move(sink.body);
  }
}

Status make_folder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return os_error(ec);
  return {};
}

namespace {

// The process's file-creation mask, read without changing it (umask() itself would have to set
// it, racing other threads that create files).
mode_t current_umask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 022;
}

// The permission bits a file written over `path` gets: those of the regular file there now, else
// the ones the process's mask leaves of 0666.
mode_t replacement_mode(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  return 0666 & ~current_umask();
}

}  // namespace

Status write_file_replacing(const fs::path& path, std::string_view bytes) {
  std::string templ = (path.parent_path() / (path.stem().string() + ".XXXXXX.part")).string();
  int fd = ::mkstemps(templ.data(), 5);
  if (fd < 0) return os_error(errno);
  auto fail = [&](int e) -> Status {
    ::close(fd);
    ::unlink(templ.c_str());
    return os_error(e);
  };
  // mkstemp makes the file private; the new file gets the permissions of the file it replaces
  // (a private file stays private), else those a plainly created file would.
  if (::fchmod(fd, replacement_mode(path)) != 0) return fail(errno);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(templ.c_str());
    return os_error(e);
  }
  if (::rename(templ.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(templ.c_str());
    return os_error(e);
  }
  return {};
}

namespace {

// Keeps the file at `installed` as `previous` too, in place of an older one: a second name for
// the same file, made under a name of its own and renamed over the old previous one, so that
// `previous` is at all times a whole pack. Nothing installed: nothing to keep.
Status keep_previous(const fs::path& installed, const fs::path& previous) {
  struct stat st {};
  if (::lstat(installed.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  fs::path link = previous;
  link += ".part";
  ::unlink(link.c_str());  // left by a run that stopped half-way
  if (::link(installed.c_str(), link.c_str()) != 0) return os_error(errno);
  if (::rename(link.c_str(), previous.c_str()) != 0) {
    int e = errno;
    ::unlink(link.c_str());
    return os_error(e);
  }
  return {};
}

}  // namespace

Status install_pack_image(AppState& state, std::uint16_t year, std::string_view image) {
  const fs::path target = pack_path(state, year);
  if (auto st = make_folder(target.parent_path()); !st) return st;
  if (auto st = keep_previous(target, previous_pack_path(state, year)); !st) return st;
  return write_file_replacing(target, image);
}

Status install_missing_packs(AppState& state, const std::vector<std::uint16_t>& years) {
  for (std::uint16_t year : years) {
    fs::path target = pack_path(state, year);

    // An installed pack is kept when it is a whole pack: it loads and its three tables count.
    if (auto image = read_pack_file(target, "")) {
      Db probe;
      if (load_and_count(*image, probe)) {
        bool year_pack_open;
        {
          std::lock_guard lock(state.pack_mutex);
          year_pack_open = state.pack && !state.pack->free;
        }
        if (!year_pack_open) {
          auto opened = open_year(state, year);
          if (!opened) return opened.error();
        }
        continue;
      }
    }

    auto bytes = download("/api/v1/packs/" + std::to_string(year) + "/download");
    if (!bytes) return bytes.error();
    // A download is as untrusted as any file: it must be a whole pack before it replaces anything.
    {
      Db probe;
      auto counts = load_and_count(*bytes, probe);
      if (!counts) return counts.error();
    }
    if (auto st = install_pack_image(state, year, *bytes); !st) return st;
    bytes->clear();
    bytes->shrink_to_fit();
    auto opened = open_year(state, year);
    if (!opened) return opened.error();
  }
  return {};
}

bool valid_guide_slug(std::string_view slug) {
  if (slug.empty()) return false;
  for (char c : slug) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

fs::path guide_path(const AppState& state, std::string_view slug) {
  return state.data_dir / "guides" / (std::string(slug) + ".pdf");
}

Result<Json> systems_guide(AppState& state, std::string_view slug) {
  if (!valid_guide_slug(slug)) return Error("invalid guide");
  fs::path file = guide_path(state, slug);
  std::error_code ec;
  if (fs::exists(file, ec)) return Json{{"path", file.string()}};

  DownloadLimits limits;
  limits.cap = kGuideDownloadCap;
  auto bytes = download("/api/v1/systems_guides/" + std::string(slug) + "/download", limits);
  if (!bytes) return bytes.error();
  if (bytes->size() < 4 || bytes->compare(0, 4, "%PDF") != 0)
    return Error("The guide download was not a PDF");
  if (auto st = make_folder(file.parent_path()); !st) return st.error();
  if (auto st = write_file_replacing(file, *bytes); !st) return st.error();
  return Json{{"path", file.string()}};
}

}  // namespace tw
