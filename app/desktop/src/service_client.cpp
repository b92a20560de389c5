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
#include <stdexcept>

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

// One transfer's body, collected only while the answer is a success.
struct Sink {
  CURL* handle;
  std::string body;
};

size_t collect(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  long status = 0;
  curl_easy_getinfo(sink->handle, CURLINFO_RESPONSE_CODE, &status);
  // A redirect's body is read and dropped: curl names the next address only once the hop's
  // transfer completes. The body of any other failure is never needed: stop reading it.
  if (status >= 300 && status <= 399) return size * n;
  if (status < 200 || status > 299) return 0;
  sink->body.append(data, size * n);
  return size * n;
}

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

Result<std::string> download(std::string_view path) {
  curl_init_once();
  CurlHandle handle(curl_easy_init());
  if (!handle) throw std::runtime_error("the HTTP client could not be created");
  CURL* h = handle.get();

  std::string url = base_url() + std::string(path);
  char errbuf[CURL_ERROR_SIZE];
  Sink sink{h, {}};
  curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

  // Redirects are followed here rather than by curl, so every hop is checked against the rule
  // that a secure address never hands over to a plain one; all hops share one time budget.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(kRequestTimeoutSeconds);
  for (int redirects = 0;; ++redirects) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return Error("Timeout was reached");
    errbuf[0] = '\0';
    sink.body.clear();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    CURLcode rc = curl_easy_perform(h);

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    bool answered = status != 0 && (rc == CURLE_OK || rc == CURLE_WRITE_ERROR);
    if (!answered) return Error(errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc));

    char* location = nullptr;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
    if (status >= 300 && status <= 399 && location != nullptr) {
      if (redirects >= kMaxRedirects) {
        return Error("Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
      }
      if (!redirect_allowed(url, location))
        return Error(std::string("refused a redirect to ") + location);
      url = location;
      continue;
    }
    if (status < 200 || status > 299)
      return Error("download failed (HTTP " + status_text(status) + ")");
    if (rc != CURLE_OK) return Error(errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc));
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
  // mkstemp makes the file private; installed files get the mode a plainly created file would.
  if (::fchmod(fd, 0666 & ~current_umask()) != 0) return fail(errno);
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
    if (auto st = make_folder(target.parent_path()); !st) return st;
    if (auto st = write_file_replacing(target, *bytes); !st) return st;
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

  auto bytes = download("/api/v1/systems_guides/" + std::string(slug) + "/download");
  if (!bytes) return bytes.error();
  if (bytes->size() < 4 || bytes->compare(0, 4, "%PDF") != 0)
    return Error("The guide download was not a PDF");
  if (auto st = make_folder(file.parent_path()); !st) return st.error();
  if (auto st = write_file_replacing(file, *bytes); !st) return st.error();
  return Json{{"path", file.string()}};
}

}  // namespace tw
