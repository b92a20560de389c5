/*
 * Finds a newer release, downloads it and puts it in place of the installed file. `check` fetches
 * the manifest and, if its version is higher than the running one, keeps it in `pending_`;
 * `download_and_install` works from that, so a check must come first. The signature's comment is
 * verified before the download and the file itself after it, and only then does a rename replace
 * the target. `mu_` guards `pending_` and is not held during transfers, while `cancelled_` is
 * polled by the running one.
 */
#include "tw/platform/updater.hpp"

#include "tw/json_read.hpp"
#include "tw/startup.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

namespace tw::platform {

namespace fs = std::filesystem;

// The result must equal both a key under "platforms" in the manifest and the platform named in the
// signature, for example "linux-x86_64". If uname fails, x86_64 is assumed.
std::string platform_key() {
  struct utsname u {};
  std::string arch = "x86_64";
  if (uname(&u) == 0) arch = u.machine;
  return "linux-" + arch;
}

namespace {

struct Version {
  std::vector<std::uint64_t> core;  // major, minor, patch
  std::vector<std::string> pre;
};

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Empty pieces are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty piece.
// `parse_version` relies on this to refuse doubled or trailing dots.
std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  for (;;) {
    auto at = s.find(sep, pos);
    out.emplace_back(s.substr(pos, at == std::string_view::npos ? s.npos : at - pos));
    if (at == std::string_view::npos) break;
    pos = at + 1;
  }
  return out;
}

// For "v1.4.0-beta.2+7" the leading v and everything from the plus sign on are dropped, leaving
// the core 1, 4, 0 and the pre-release parts "beta" and "2". The core ends at the first dash;
// later dashes stay within the pre-release parts.
std::optional<Version> parse_version(std::string_view text) {
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.remove_prefix(1);
  text = text.substr(0, text.find('+'));
  std::string_view core = text.substr(0, text.find('-'));
  Version v;
  for (const auto& part : split(core, '.')) {
    // Eighteen digits fit in 64 bits, so stoull cannot overflow or throw here.
    if (!all_digits(part) || part.size() > 18) return std::nullopt;
    v.core.push_back(std::stoull(part));
  }
  if (v.core.size() != 3) return std::nullopt;
  auto dash = text.find('-');
  if (dash != std::string_view::npos) {
    v.pre = split(text.substr(dash + 1), '.');
    for (const auto& id : v.pre) {
      if (id.empty()) return std::nullopt;
    }
  }
  return v;
}

}  // namespace

// Gives -1, 0 or 1 as `a` is lower than, equal to or higher than `b`; build data after a plus sign
// has no say. An error means that one of the texts is not a version, and callers must not take
// that for equality.
Result<int> compare_versions(std::string_view a, std::string_view b) {
  auto va = parse_version(a);
  if (!va) return Error("invalid version " + std::string(a));
  auto vb = parse_version(b);
  if (!vb) return Error("invalid version " + std::string(b));
  for (int i = 0; i < 3; ++i) {
    if (va->core[i] != vb->core[i]) return va->core[i] < vb->core[i] ? -1 : 1;
  }
  // With equal cores, a pre-release ranks below the finished release: 1.4.0-rc.1 is lower than
  // 1.4.0.
  if (va->pre.empty() || vb->pre.empty()) {
    if (va->pre.empty() && vb->pre.empty()) return 0;
    return va->pre.empty() ? 1 : -1;
  }
  for (std::size_t i = 0; i < std::min(va->pre.size(), vb->pre.size()); ++i) {
    const auto& x = va->pre[i];
    const auto& y = vb->pre[i];
    bool nx = all_digits(x), ny = all_digits(y);
    if (nx && ny) {
      // Numeric parts are compared as text, so their length cannot overflow an integer. The
      // shorter one is the smaller number, so 9 comes before 10, where plain text order would say
      // the opposite.
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (x != y) return x < y ? -1 : 1;
    } else if (nx != ny) {
      // A numeric part ranks below one with letters, so "1" comes before "beta".
      return nx ? -1 : 1;
    } else if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  // All the shared parts are equal, so the longer list is the higher version: beta.1 comes after
  // beta.
  if (va->pre.size() == vb->pre.size()) return 0;
  return va->pre.size() < vb->pre.size() ? -1 : 1;
}

// Turns the manifest into a release whose version parses and whose address and signature are not
// empty. Notes and date are optional and stay empty when missing or not text.
Result<Release> parse_manifest(std::string_view json_text, std::string_view platform) {
  auto read = read_json(json_text, kRecordJsonLimits, "The release manifest");
  if (!read || !read->is_object()) return Error("the release manifest is not a JSON object");
  const Json& doc = *read;
  auto text_of = [&](const Json& obj, const char* key) -> std::string {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  Release r;
  r.version = text_of(doc, "version");
  // The prefix is removed because the version is later compared letter for letter with the one in
  // the signature.
  if (!r.version.empty() && (r.version[0] == 'v' || r.version[0] == 'V')) r.version.erase(0, 1);
  if (!parse_version(r.version)) return Error("the release manifest has no valid version");
  r.notes = text_of(doc, "notes");
  r.date = text_of(doc, "pub_date");
  // A manifest without a "platforms" object describes a single build, with address and signature
  // at the top level. Once that object is there, it must have an entry for this platform; there is
  // no falling back to the top level.
  const Json* entry = &doc;
  auto platforms = doc.find("platforms");
  if (platforms != doc.end() && platforms->is_object()) {
    auto it = platforms->find(std::string(platform));
    if (it == platforms->end() || !it->is_object()) {
      return Error("the release has no build for " + std::string(platform));
    }
    entry = &*it;
  }
  r.url = text_of(*entry, "url");
  r.signature = text_of(*entry, "signature");
  if (r.url.empty()) return Error("the release manifest has no download address");
  if (r.signature.empty()) return Error("the release manifest has no signature");
  return r;
}

// Reads fields parted by spaces or tabs, such as "version:1.4.0 platform:linux-x86_64", and skips
// those it does not know. Both must be present and match exactly. This keeps a genuine signature
// for an older release or another platform from being passed off as the one offered.
Status check_release_comment(std::string_view comment, std::string_view version,
                             std::string_view platform) {
  std::optional<std::string_view> signed_version, signed_platform;
  std::size_t at = 0;
  while (at < comment.size()) {
    std::size_t start = comment.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = comment.find_first_of(" \t", start);
    std::string_view field =
        comment.substr(start, end == std::string_view::npos ? end : end - start);
    // If a field is repeated, the last one counts.
    if (field.rfind("version:", 0) == 0) signed_version = field.substr(8);
    if (field.rfind("platform:", 0) == 0) signed_platform = field.substr(9);
    at = end == std::string_view::npos ? comment.size() : end;
  }
  if (!signed_version || !signed_platform) {
    return Error("the signature does not name the version and platform it is for");
  }
  if (*signed_version != version) {
    return Error("the signature is for version " + std::string(*signed_version) + ", not " +
                 std::string(version));
  }
  if (*signed_platform != platform) {
    return Error("the signature is for " + std::string(*signed_platform) + ", not " +
                 std::string(platform));
  }
  return {};
}

// Accepts https with something after the scheme, and plain http only to this machine. The scheme
// may be in either case, but the loopback names must be written exactly as below.
Status check_update_url(std::string_view url) {
  auto starts = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    }
    return true;
  };
  if (starts("https://") && url.size() > 8) return {};
  if (starts("http://")) {
    std::string_view rest = url.substr(7);
    // For the authority "user@localhost:8080", the user part goes first and then the port, leaving
    // "localhost".
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // Whatever stands before "@" is user information, not the host.
    if (auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    if (!host.empty() && host[0] == '[') {
      // An IPv6 host contains colons itself, so it is cut after its bracket and not at the first
      // colon. Without a closing bracket the sum wraps to 0, the host becomes empty and the
      // address is refused.
      host = host.substr(0, host.find(']') + 1);
    } else {
      host = host.substr(0, host.find(':'));
    }
    if (host == "127.0.0.1" || host == "localhost" || host == "[::1]") return {};
  }
  return Error("update addresses must use https: " + std::string(url));
}

namespace {

// State of one transfer, shared with curl's callbacks. The data goes to `body` if it is set,
// otherwise to `fd`. The two failure flags record why a callback stopped the transfer, since curl
// itself reports only a write error.
struct Fetch {
  std::string* body = nullptr;  // memory target
  int fd = -1;                  // or file target
  std::size_t limit = 0;
  std::size_t got = 0;
  bool too_big = false;
  bool write_failed = false;
  bool started = false;
  CURL* curl = nullptr;
  const UpdateEventFn* events = nullptr;
  const std::atomic<bool>* cancelled = nullptr;
};

// A result other than zero makes curl abort. Curl calls this also while no data arrives, so a
// cancel is noticed during a stall.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& f = *static_cast<Fetch*>(user);
  return f.cancelled != nullptr && f.cancelled->load() ? 1 : 0;
}

// Sent with the first data, when the headers have been read and the length can be known. An
// unknown length is reported as 0.
void announce_start(Fetch& f) {
  if (f.started) return;
  f.started = true;
  if (f.events == nullptr || !*f.events) return;
  curl_off_t len = -1;
  curl_easy_getinfo(f.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
  (*f.events)(Json{{"event", "Started"}, {"data", {{"contentLength", len > 0 ? len : 0}}}});
}

size_t on_data(char* ptr, size_t size, size_t n, void* user) {
  auto& f = *static_cast<Fetch*>(user);
  std::size_t len = size * n;
  announce_start(f);
  // Tested before the chunk is stored, so the target does not grow past the limit even if the
  // server gave no length or a wrong one. Returning 0 for a chunk that has data makes curl stop.
  if (f.got + len > f.limit) {
    f.too_big = true;
    return 0;
  }
  f.got += len;
  if (f.body != nullptr) {
    f.body->append(ptr, len);
  } else {
    std::size_t off = 0;
    // A write may take only part of the chunk, so it goes on from `off` until everything is
    // stored.
    while (off < len) {
      ssize_t w = ::write(f.fd, ptr + off, len - off);
      if (w < 0) {
        if (errno == EINTR) continue;
        f.write_failed = true;
        return 0;
      }
      off += static_cast<std::size_t>(w);
    }
  }
  if (f.events != nullptr && *f.events) {
    (*f.events)(Json{{"event", "Progress"}, {"data", {{"chunkLength", len}}}});
  }
  return len;
}

// Blocks until the transfer ends, so it belongs on a worker thread. The caller sets the target and
// the limit first; with the limit left at 0, the first data is refused.
Status fetch(const std::string& url, Fetch& f, long timeout_s) {
  if (auto ok = check_update_url(url); !ok) return ok;
  // The static makes the library's global start-up run once, even if two threads come here
  // together. A failure is remembered as well.
  static const bool global = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!global) return Error("the network library could not start");
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return Error("the network library could not start");
  f.curl = curl;
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects may lead only to https, even when the first address was plain http on this machine.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout_s);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
  // A transfer that stalls for a minute fails rather than holding the updater for the whole limit.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  // Keeps curl from using signals for its time-outs, which is unsafe in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tarnwick updater");
  // A status of 400 or above becomes an error; otherwise the server's error page would arrive as
  // if it were the manifest or the update.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &f);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &f);
  CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  f.curl = nullptr;
  // Cancelling and the two flags are looked at before curl's own code, because each of them also
  // shows up there as a vaguer error. A cancel that comes after the last byte still counts.
  if (f.cancelled != nullptr && f.cancelled->load()) return Error("The update was cancelled");
  if (f.too_big) return Error("the download is larger than allowed");
  if (f.write_failed) return Error("cannot write the download: " + os_error(errno).message());
  if (rc != CURLE_OK) {
    std::string why = errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc);
    return Error("download failed: " + why);
  }
  return {};
}

constexpr std::size_t kManifestLimit = 1u << 20;
// 2 GiB. The first factor is a size_t because the product, 2^31, does not fit in an int.
constexpr std::size_t kArtefactLimit = std::size_t{2048} * 1024 * 1024;

}  // namespace

// The key and the endpoint are checked here, so a bad configuration fails at creation and not at
// the first check.
Result<std::unique_ptr<Updater>> Updater::create(const UpdaterConfig& config,
                                                 std::string current_version,
                                                 fs::path install_target) {
  auto key = parse_minisign_key(config.pubkey);
  if (!key) return key.error();
  if (auto ok = check_update_url(config.endpoint); !ok) return ok.error();
  std::unique_ptr<Updater> u(new Updater());
  u->config_ = config;
  u->key_ = *key;
  u->current_ = std::move(current_version);
  u->target_ = std::move(install_target);
  return u;
}

// Gives JSON null when the offered version is not higher than the running one, and forgets any
// earlier offer. If the fetch or the manifest fails, the earlier offer stays as it was.
Result<Json> Updater::check() {
  std::string body;
  Fetch f;
  f.body = &body;
  f.limit = kManifestLimit;
  f.cancelled = &cancelled_;
  if (auto ok = fetch(config_.endpoint, f, 30); !ok) return ok.error();
  auto release = parse_manifest(body, platform_key());
  if (!release) return release.error();
  auto order = compare_versions(release->version, current_);
  if (!order) return order.error();
  std::lock_guard lock(mu_);
  if (*order <= 0) {
    pending_.reset();
    return Json(nullptr);
  }
  pending_ = *release;
  return Json{{"version", release->version},
              {"currentVersion", current_},
              {"notes", release->notes},
              {"date", release->date}};
}

// Runs on the caller's thread and calls `on_event` there too. It works on its own copy of the
// offer, so the lock is free during the download and a later check cannot change the release
// halfway.
Status Updater::download_and_install(const UpdateEventFn& on_event) {
  std::optional<Release> release;
  {
    std::lock_guard lock(mu_);
    release = pending_;
  }
  if (!release) return Error("No update is available");
  auto order = compare_versions(release->version, current_);
  if (!order) return order.error();
  if (*order <= 0)
    return Error("The update " + release->version + " is not newer than " + current_);
  auto sig = parse_minisign_signature(release->signature);
  if (!sig) return sig.error();
  // The manifest is not signed: what it offers must be what the key holder signed, checked
  // before a byte of the download is fetched.
  if (auto ok = minisign_verify_comment(key_, *sig); !ok) {
    return Error("The update's signature is not valid: " + ok.error().message());
  }
  if (auto ok = check_release_comment(sig->trusted_comment, release->version, platform_key());
      !ok) {
    return Error("The update's signature is not valid: " + ok.error().message());
  }

  // The download goes to a private file beside the target, so the final rename stays on one
  // file system and is atomic.
  fs::path dir = target_.parent_path();
  std::string tmpl = (dir / ("." + target_.filename().string() + ".update-XXXXXX")).string();
  // mkostemp writes the chosen name over the X letters, so it needs a writable buffer that ends in
  // zero.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return Error("cannot write the update: " + os_error(errno).message());
  fs::path tmp(name.data());
  // Every failure from here on leaves through this, so no partial file stays beside the target.
  // The error is built before the call, so the clean-up cannot disturb the errno it reports.
  auto discard = [&](Error e) -> Status {
    if (fd >= 0) ::close(fd);
    std::error_code ec;
    fs::remove(tmp, ec);
    return e;
  };
  Fetch f;
  f.fd = fd;
  f.limit = kArtefactLimit;
  f.events = &on_event;
  f.cancelled = &cancelled_;
  if (auto ok = fetch(release->url, f, 3600); !ok) return discard(ok.error());
  // The data must reach the disk before the rename; otherwise a crash could leave an incomplete
  // file under the target's name.
  if (::fsync(fd) != 0)
    return discard(Error("cannot write the update: " + os_error(errno).message()));
  ::close(fd);
  // Tells `discard` that the file is already closed, so it does not close a number that may have
  // been reused.
  fd = -1;
  // This marks the end of the download only: the verification and the install can still fail after
  // it.
  if (on_event) on_event(Json{{"event", "Finished"}});
  if (auto ok = minisign_verify_file(key_, *sig, tmp); !ok) {
    return discard(Error("The update's signature is not valid: " + ok.error().message()));
  }
  // mkostemp creates the file for its owner alone and not executable, so the mode is set before
  // the file takes the target's place.
  if (::chmod(tmp.c_str(), 0755) != 0) {
    return discard(Error("cannot install the update: " + os_error(errno).message()));
  }
  // The name switches in one step. A running program keeps its old file open, so the new version
  // takes effect at the next start.
  if (::rename(tmp.c_str(), target_.c_str()) != 0) {
    return discard(Error("cannot install the update: " + os_error(errno).message()));
  }
  // Syncing the folder makes the rename itself last through a crash. A failure is ignored because
  // the update is already in place.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  std::lock_guard lock(mu_);
  // The offer is used up; another install needs a new check first.
  pending_.reset();
  return {};
}

Result<std::unique_ptr<AppState>> setup_with_updater(const AppContext& ctx, std::FILE* err_out,
                                                     const fs::path& install_target,
                                                     std::unique_ptr<Updater>& out) {
  // `out` is set only if the updater could be created, and the reason for a failure is handed to
  // `setup`. The step refers to this call's arguments, so it must run before `setup` returns.
  return setup(ctx, err_out, [&]() -> Status {
    auto u = Updater::create(ctx.updater, ctx.version, install_target);
    if (!u) return u.error();
    out = std::move(*u);
    return {};
  });
}

}  // namespace tw::platform
