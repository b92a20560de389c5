// The service client and the downloads built on it, against the loopback mock service.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <thread>

#include "fixture_pack.hpp"
#include "mock_service.hpp"
#include "tw/commands.hpp"
#include "tw/service_client.hpp"

using namespace tw;
using namespace tw::testing;
namespace fs = std::filesystem;

namespace {

// Answers a marker text for an unreadable file, so comparisons fail readably.
std::string slurp(const fs::path& p) {
  auto r = read_file(p);
  return r ? *r : std::string("<unreadable>");
}

// Handing over an error code makes a missing folder read as an empty list instead of throwing. The
// names are sorted because a directory has no fixed order.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// One mock service per test, with TARNWICK_API pointing at it and a fresh data folder.
class Service : public ::testing::Test {
 protected:
  // The mock has to be running before api is built, since its address holds the port the system
  // chose. On the way out the variable is restored before the mock is stopped.
  MockService mock;
  ScopedEnv api{"TARNWICK_API", mock.base()};
  TempDir dir;
  AppState state{dir.path / "data", std::nullopt};

  // The calls the mock has recorded, oldest first; tests use it to prove that a request was or was
  // not sent.
  std::vector<std::string> paths_requested() {
    std::vector<std::string> out;
    for (const auto& r : mock.requests()) out.push_back(r["path"].get<std::string>());
    return out;
  }
  // Copies the values out under the lock, because an install on another thread may replace the
  // pack.
  std::optional<std::pair<std::uint16_t, bool>> open_pack() {
    std::lock_guard lock(state.pack_mutex);
    if (!state.pack) return std::nullopt;
    return std::make_pair(state.pack->year, state.pack->free);
  }
  // cut_after >= 0 drops the connection after that many bytes of the announced body.
  void serve_pack(std::uint16_t year, const std::string& bytes, int status = 200,
                  int cut_after = -1) {
    // The body travels as base64 because a database image holds bytes that JSON text cannot carry.
    // -1 stands for no cut, as 0 is itself a valid number of bytes.
    Json route{{"path", "/api/v1/packs/" + std::to_string(year) + "/download"},
               {"status", status},
               {"bodyBase64", base64(bytes)}};
    if (cut_after >= 0) route["cutAfter"] = cut_after;
    mock.route(route);
  }
};

}  // namespace

TEST(ServiceClient, BaseUrlIsTheEnvironmentValueVerbatim) {
  {
    ScopedEnv env("TARNWICK_API", "http://127.0.0.1:9/some/path/");
    EXPECT_EQ(base_url(), "http://127.0.0.1:9/some/path/");
  }
  // With the variable unset, the built-in address is used.
  ScopedEnv env("TARNWICK_API", std::nullopt);
  std::string built_in = base_url();
  EXPECT_EQ(built_in.rfind("https://", 0), 0u) << built_in;
  EXPECT_EQ(built_in.find('/', 8), std::string::npos)
      << "the built-in base has no path: " << built_in;
}

TEST(ServiceClient, ConnectSourceIsTheOriginOfAPlainHttpAddress) {
  struct Case {
    const char* base;
    const char* source;
    const char* why;
  };
  // The answer is either a bare scheme, host and port or empty. Empty covers both https, which
  // needs no entry of its own, and every address that could not be placed in the directive without
  // changing its meaning.
  const Case cases[] = {
      {"http://127.0.0.1:4123", "http://127.0.0.1:4123", "loopback stand-in"},
      {"http://localhost:8123/some/path/", "http://localhost:8123", "path dropped"},
      {"http://mock.test", "http://mock.test", "no port"},
      {"https://tarnwick.app", "", "https: is allowed already"},
      {"http://a.test; script-src *", "", "would end the directive"},
      {"http://a.test:80 https://b.test", "", "would add a second source"},
      {"http://user@a.test", "", "credentials"},
      {"http://a.test:", "", "empty port"},
      {"ftp://a.test", "", "other scheme"},
      {"", "", "empty"},
  };
  for (const auto& c : cases) EXPECT_EQ(service_connect_source(c.base), c.source) << c.why;
}

TEST(ServiceClient, StatusTextUsesStandardReasonPhrases) {
  // A code without a standard phrase, such as 599 or 499, gives the bare number with no space
  // behind it.
  const std::pair<long, const char*> cases[] = {
      {404, "404 Not Found"},
      {500, "500 Internal Server Error"},
      {503, "503 Service Unavailable"},
      {401, "401 Unauthorized"},
      {429, "429 Too Many Requests"},
      {302, "302 Found"},
      {204, "204 No Content"},
      {599, "599"},
      {499, "499"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(status_text(code), text) << code;
}

TEST(ServiceClient, RedirectsNeverDropFromHttpsToHttp) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"https://a.example/x", "https://b.example/y", true},
      {"http://a.example/x", "https://a.example/x", true},
      {"http://a.example/x", "http://b.example/y", true},
      {"https://a.example/x", "http://a.example/x", false},
      {"HTTPS://a.example/x", "http://a.example/x", false},
      {"https://a.example/x", "HTTPS://a.example/y", true},
      {"http://a.example/x", "ftp://a.example/y", false},
      {"http://a.example/x", "file:///etc/passwd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(redirect_allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST_F(Service, DownloadSendsTheUserAgentAndAnswersTheExactBytes) {
  // The explicit length is needed because the literal starts with a zero byte; without it the
  // string would be empty. The bytes are not valid text either, so any conversion on the way would
  // show.
  std::string bytes("\x00\x01pack\xff\x00tail", 11);
  mock.route({{"path", "/api/v1/packs/2026/download"}, {"bodyBase64", base64(bytes)}});
  auto r = download("/api/v1/packs/2026/download");
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(*r, bytes);
  auto calls = mock.requests();
  // Exactly one call: the download neither probes first nor repeats.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["method"], "GET");
  EXPECT_EQ(calls[0]["headers"]["user-agent"], std::string("TarnwickDesktop/") + kVersion);
}

TEST_F(Service, DownloadFailsOnStatusesOutsideTwoHundreds) {
  // A server-side failure reads as the service out of reach (its code); the others keep none.
  struct Case {
    int status;
    const char* text;
    const char* code;
  };
  // The code is what sets 5xx apart from the rest. 304 is a failure too, since no body comes with
  // it, and 599 shows the text for a status without a phrase.
  const Case cases[] = {
      {404, "download failed (HTTP 404 Not Found)", ""},
      {500, "download failed (HTTP 500 Internal Server Error)", "unreachable"},
      {503, "download failed (HTTP 503 Service Unavailable)", "unreachable"},
      {401, "download failed (HTTP 401 Unauthorized)", ""},
      {304, "download failed (HTTP 304 Not Modified)", ""},
      {599, "download failed (HTTP 599)", "unreachable"},
  };
  for (const auto& c : cases) {
    // The error in the body does not reach the message, which is made from the status alone.
    mock.route({{"path", "/s"}, {"status", c.status}, {"json", {{"error", "nope"}}}});
    auto r = download("/s");
    ASSERT_FALSE(r.ok()) << c.status;
    EXPECT_EQ(err(r.error()), c.text);
    EXPECT_EQ(r.error().code(), c.code) << c.status;
  }
}

TEST_F(Service, DownloadFollowsAtMostTenRedirects) {
  // /r/n redirects to /r/(n-1); /r/0 answers the body. Odd hops carry a body, as servers'
  // redirects usually do; even ones none.
  for (int n = 1; n <= 11; ++n) {
    mock.route({{"path", "/r/" + std::to_string(n)},
                {"status", n % 2 ? 302 : 307},
                {"body", n % 2 ? "Found. Redirecting to /r/" + std::to_string(n - 1) : ""},
                {"headers", {{"location", "/r/" + std::to_string(n - 1)}}}});
  }
  mock.route({{"path", "/r/0"}, {"body", "arrived"}});

  // Ten hops lead from /r/10 to /r/0, which is just within the limit. From /r/11 the tenth hop
  // ends at /r/1, and the redirect it answers would be the eleventh.
  auto ten = download("/r/10");
  ASSERT_TRUE(ten.ok()) << ten.error().message();
  EXPECT_EQ(*ten, "arrived");

  auto eleven = download("/r/11");
  ASSERT_FALSE(eleven.ok());
  EXPECT_EQ(err(eleven.error()), "Maximum (10) redirects followed");

  // The location is a full address here, not a path. The error has to name the status of the last
  // answer, 404, and not the 301 that led there.
  mock.route(
      {{"path", "/gone"}, {"status", 301}, {"headers", {{"location", mock.base() + "/missing"}}}});
  auto gone = download("/gone");
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(err(gone.error()), "download failed (HTTP 404 Not Found)");

  // The target is refused by its scheme, and the message names it.
  mock.route(
      {{"path", "/away"}, {"status", 302}, {"headers", {{"location", "ftp://127.0.0.1/x"}}}});
  auto away = download("/away");
  ASSERT_FALSE(away.ok());
  EXPECT_EQ(err(away.error()), "refused a redirect to ftp://127.0.0.1/x");
}

TEST_F(Service, DownloadReportsTransportFailuresWithTheClientMessage) {
  // A port nobody listens on: take a free one from the system and close it again.
  int port;
  {
    MockService gone;
    port = std::stoi(gone.base().substr(gone.base().rfind(':') + 1));
  }
  ScopedEnv env("TARNWICK_API", "http://127.0.0.1:" + std::to_string(port));
  auto r = download("/api/v1/packs/2026/download");
  ASSERT_FALSE(r.ok());
  // Leaves out the first letter so that both Connect and connect match.
  EXPECT_NE(err(r.error()).find("onnect"), std::string::npos) << err(r.error());
  EXPECT_EQ(err(r.error()).find("download failed"), std::string::npos);
  // The same code as for a 5xx answer, so callers can treat both as the service being out of
  // reach.
  EXPECT_EQ(r.error().code(), "unreachable");
}

TEST_F(Service, SystemsGuideCases) {
  const std::string pdf = "%PDF-1.4\nguide body\n%%EOF\n";
  struct Case {
    const char* name;
    const char* slug;
    int status;  // 0: no route; the request must not be sent
    std::string body;
    std::string answer;  // the error text, or "" for success
    int cut_after = -1;  // >= 0: the connection drops after that many bytes of the body
  };
  // The first four slugs must be refused before anything is sent, which the empty list of calls
  // proves. %PD is one byte short of the mark a PDF starts with. The cut-off case sends 10 of the
  // 26 bytes of pdf, which leaves the 16 named in the message.
  const Case cases[] = {
      {"upper case", "Solar", 0, "", "invalid guide"},
      {"slash", "a/b", 0, "", "invalid guide"},
      {"dots", "..", 0, "", "invalid guide"},
      {"empty", "", 0, "", "invalid guide"},
      {"not found", "wind", 404, "{}", "download failed (HTTP 404 Not Found)"},
      {"server error", "water", 500, "oops", "download failed (HTTP 500 Internal Server Error)"},
      {"html page", "heat", 200, "<!doctype html><p>sign in</p>",
       "The guide download was not a PDF"},
      {"too short", "cold", 200, "%PD", "The guide download was not a PDF"},
      {"cut off", "wood", 200, pdf, "transfer closed with 16 bytes remaining to read", 10},
      {"pdf", "solar-power-2", 200, pdf, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the route and the recorded calls of the case before, so the list of paths below
    // belongs to this case alone.
    mock.reset();
    std::string path = std::string("/api/v1/systems_guides/") + c.slug + "/download";
    if (c.status) {
      Json route{{"path", path}, {"status", c.status}, {"bodyBase64", base64(c.body)}};
      if (c.cut_after >= 0) route["cutAfter"] = c.cut_after;
      mock.route(route);
    }
    auto r = systems_guide(state, c.slug);
    if (c.answer.empty()) {
      ASSERT_TRUE(r.ok()) << r.error().message();
      // Spelled out by hand instead of through guide_path, so that the place of the cache itself
      // is checked.
      fs::path expected = state.data_dir / "guides" / (std::string(c.slug) + ".pdf");
      EXPECT_EQ(r->dump(), Json({{"path", expected.string()}}).dump());
      EXPECT_EQ(slurp(expected), c.body);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(err(r.error()), c.answer);
      // A failed download must not leave a file, because a later call would take it for a cached
      // guide.
      EXPECT_FALSE(fs::exists(guide_path(state, c.slug)));
    }
    EXPECT_EQ(paths_requested(),
              c.status ? std::vector<std::string>{path} : std::vector<std::string>{});
  }
  // Only the good guide is in the cache, and no temporary file is left behind.
  EXPECT_EQ(names_in(state.data_dir / "guides"), std::vector<std::string>{"solar-power-2.pdf"});
}

TEST_F(Service, CachedSystemsGuideIsAnsweredWithoutARequest) {
  auto first = systems_guide(state, "solar-power");  // the mock's own PDF
  ASSERT_TRUE(first.ok()) << first.error().message();
  EXPECT_EQ(slurp(guide_path(state, "solar-power")).rfind("%PDF", 0), 0u);
  ASSERT_EQ(paths_requested().size(), 1u);

  // From now on a request would fail with 500, so an equal second answer can only come from the
  // cached file. The count of calls, still 1, confirms it.
  mock.route({{"path", "/api/v1/systems_guides/solar-power/download"}, {"status", 500}});
  auto second = systems_guide(state, "solar-power");
  ASSERT_TRUE(second.ok()) << second.error().message();
  EXPECT_EQ(*second, *first);
  EXPECT_EQ(paths_requested().size(), 1u);
}

TEST_F(Service, SystemsGuideRunsAsATaskCommand) {
  CommandTable table(state);
  register_commands(table);
  auto guide = [](Json args) {
    Request req;
    req.name = "systems_guide";
    req.args = std::move(args);
    return req;
  };
  // No route is set for this slug, so the mock answers with a PDF of its own.
  auto res = table.call(guide(Json{{"slug", "batteries"}}));
  ASSERT_TRUE(res.ok) << res.error;
  EXPECT_EQ(res.value["path"], guide_path(state, "batteries").string());

  // The page words a service out of reach its own way: the reply carries the code for it.
  mock.route({{"path", "/api/v1/systems_guides/solar-power/download"}, {"status", 503}});
  auto down = table.call(guide(Json{{"slug", "solar-power"}}));
  EXPECT_FALSE(down.ok);
  EXPECT_EQ(down.code, "unreachable");

  // A refused slug carries no code: the service was not asked, so the page must not say it is out
  // of reach.
  auto bad = table.call(guide(Json{{"slug", "../x"}}));
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error, "invalid guide");
  EXPECT_EQ(bad.code, "");
  auto missing = table.call(guide(Json::object()));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error,
            "invalid args `slug` for command `systems_guide`: missing required key slug");
}

TEST_F(Service, DownloadPackCommandInstallsTheYearAndAnswersTheStatus) {
  CommandTable table(state);
  register_commands(table);
  // Inside this test the name hides the download function of the client, so the calls below go
  // through the command table.
  auto download = [&](Json args) {
    Request req;
    req.name = "download_pack";
    req.args = std::move(args);
    return table.call(std::move(req));
  };
  // The service's failure reaches the Library as its text; nothing is installed.
  serve_pack(2026, "{}", 404);
  auto gone = download(Json{{"year", 2026}});
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.error, "download failed (HTTP 404 Not Found)");
  EXPECT_FALSE(fs::exists(pack_path(state, 2026)));

  // Removes the 404 route before the good pack is served under the same path.
  mock.reset();
  serve_pack(2026, minimal_pack(2, 3, 4, "'2026'"));
  auto res = download(Json{{"year", 2026}});
  ASSERT_TRUE(res.ok) << res.error;
  // The command answers with the Library's status, not with the counts that open_pack and
  // import_pack_file give.
  EXPECT_EQ(res.value["active_year"], 2026);
  EXPECT_EQ(res.value["packs"][0]["installed"], true);
  EXPECT_EQ(open_pack(), std::make_pair(std::uint16_t{2026}, false));

  auto missing = download(Json::object());
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error,
            "invalid args `year` for command `download_pack`: missing required key year");
}

TEST_F(Service, WriteFileReplacingSwapsWholeFilesAndLeavesNoTemporary) {
  fs::path folder = dir.path / "w";
  fs::create_directories(folder);
  fs::path target = folder / "us-2026.twpack";
  ASSERT_TRUE(write_file_replacing(target, "first").ok());
  ASSERT_TRUE(write_file_replacing(target, "second, longer").ok());
  EXPECT_EQ(slurp(target), "second, longer");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"us-2026.twpack"});

  // A new file gets the mode a plainly created file would under the process's mask (a file it
  // replaces keeps its own: see SaveBytes.KeepsTheModeOfTheFileItReplaces).
  for (mode_t mask : {mode_t{022}, mode_t{077}}) {
    // The old file has to go first: a replaced file keeps its mode, and the mask would then have
    // no effect.
    fs::remove(target);
    // The mask belongs to the whole process, so the old one is kept and set back as soon as the
    // file is written.
    mode_t old = ::umask(mask);
    ASSERT_TRUE(write_file_replacing(target, "third").ok());
    ::umask(old);
    // The mode is 0666 without the bits of the mask: 022 gives 0644 and 077 gives 0600.
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0666 & ~mask))
        << std::oct << mask;
  }

  // The function does not create the folder; a caller has to make it first, or gets the error from
  // the system.
  auto no_folder = write_file_replacing(dir.path / "absent" / "x.pdf", "x");
  ASSERT_FALSE(no_folder.ok());
  EXPECT_EQ(err(no_folder.error()), "No such file or directory (os error 2)");
}

TEST_F(Service, InstallDownloadsMissingPacksAndOpensThem) {
  // The setup step does not run in these tests, so the data folder is made here before the
  // install.
  ASSERT_TRUE(make_folder(state.data_dir).ok());
  serve_pack(2026, minimal_pack(2, 3, 4, "'2026'"));
  auto st = install_missing_packs(state, {2026});
  ASSERT_TRUE(st.ok()) << st.error().message();
  EXPECT_EQ(paths_requested(), std::vector<std::string>{"/api/v1/packs/2026/download"});
  // The image is built a second time for the comparison, which relies on minimal_pack giving the
  // same bytes for the same arguments.
  EXPECT_EQ(slurp(pack_path(state, 2026)), minimal_pack(2, 3, 4, "'2026'"));
  EXPECT_EQ(open_pack(), std::make_pair(std::uint16_t{2026}, false));
  EXPECT_EQ(names_in(state.data_dir / "packs"), std::vector<std::string>{"us-2026.twpack"});
}

// No route is served: a pack that loads from disk must be enough. Whether it is also opened
// depends on what is open already, and both cases are tried in turn on the same state.
TEST_F(Service, InstallKeepsLoadablePacksWithoutTheNetwork) {
  write_bytes(pack_path(state, 2026), minimal_pack(1, 1, 1));
  write_bytes(pack_path(state, 2025), minimal_pack(5, 5, 5));

  // A year pack is open: the local pack is kept but not opened.
  ASSERT_TRUE(open_year(state, 2025).ok());
  ASSERT_TRUE(install_missing_packs(state, {2026}).ok());
  EXPECT_EQ(open_pack(), std::make_pair(std::uint16_t{2025}, false));

  // The free pack is open: the local pack replaces it.
  state.free_pack = dir.path / "free.sqlite";
  write_bytes(*state.free_pack, minimal_pack(1, 1, 1));
  ASSERT_TRUE(open_free(state).ok());
  ASSERT_TRUE(install_missing_packs(state, {2026}).ok());
  EXPECT_EQ(open_pack(), std::make_pair(std::uint16_t{2026}, false));

  // Holds for both installs above, as the mock was not reset in between.
  EXPECT_TRUE(mock.requests().empty());
}

TEST_F(Service, InstallReplacesAnInstalledFileThatDoesNotLoad) {
  // One file is no database at all; the other is a sound one that lacks a table. Existing on disk
  // is not enough for either: the pack has to load, or it is fetched again.
  const std::pair<const char*, std::string> broken[] = {
      {"text", "not a database"},
      {"no cities table", image_from_sql("CREATE TABLE states(a); CREATE TABLE counties(a);")},
  };
  for (const auto& [name, bytes] : broken) {
    SCOPED_TRACE(name);
    mock.reset();
    write_bytes(pack_path(state, 2026), bytes);
    serve_pack(2026, minimal_pack(3, 2, 1));
    auto st = install_missing_packs(state, {2026});
    ASSERT_TRUE(st.ok()) << st.error().message();
    EXPECT_EQ(slurp(pack_path(state, 2026)), minimal_pack(3, 2, 1));
    // The single request shows that the broken file was noticed before the download and the new
    // one accepted at once.
    EXPECT_EQ(paths_requested().size(), 1u);
  }
}

TEST_F(Service, FailedInstallsStopAndLeaveTheOpenPack) {
  // An open pack of a third year, which neither the request for 2026 nor the one for 2027 should
  // touch.
  write_bytes(pack_path(state, 2024), minimal_pack(1, 1, 1));
  ASSERT_TRUE(open_year(state, 2024).ok());
  const std::string good = minimal_pack(1, 1, 1);

  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string answer;
    int cut_after = -1;
  };
  // The cases fail at different stages: the status, the transfer, and the check of a complete
  // body. The size of the image is not fixed, so the number of bytes left is worked out as its
  // size less the 100 that were sent.
  const Case cases[] = {
      {"not found", 404, "{}", "download failed (HTTP 404 Not Found)"},
      {"cut off", 200, good,
       "transfer closed with " + std::to_string(good.size() - 100) + " bytes remaining to read",
       100},
      {"not a database", 200, "<html>maintenance</html>", "file is not a database"},
      {"missing table", 200, image_from_sql("CREATE TABLE states(a); CREATE TABLE cities(a);"),
       "no such table: counties"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mock.reset();
    serve_pack(2026, c.body, c.status, c.cut_after);
    // 2027 would install without trouble, so its absence from the calls can only mean that the run
    // stopped at 2026.
    serve_pack(2027, good);
    auto st = install_missing_packs(state, {2026, 2027});
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(err(st.error()), c.answer);
    // The later year is not processed, nothing is written and the open pack stays.
    EXPECT_EQ(paths_requested(), std::vector<std::string>{"/api/v1/packs/2026/download"});
    // Also shows that no partial or temporary file remains after a failure.
    EXPECT_EQ(names_in(state.data_dir / "packs"), std::vector<std::string>{"us-2024.twpack"});
    EXPECT_EQ(open_pack(), std::make_pair(std::uint16_t{2024}, false));
  }
}

TEST_F(Service, InstallFailingAtTheRenameLeavesTheOpenPack) {
  write_bytes(pack_path(state, 2024), minimal_pack(1, 1, 1));
  ASSERT_TRUE(open_year(state, 2024).ok());
  // The pack's place is taken by a folder with something in it: the rename cannot replace it.
  write_bytes(pack_path(state, 2026) / "keep", "x");
  serve_pack(2026, minimal_pack(1, 1, 1));
  auto st = install_missing_packs(state, {2026});
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(err(st.error()), "Is a directory (os error 21)");
  EXPECT_EQ(open_pack(), std::make_pair(std::uint16_t{2024}, false));
  // The folder is still there under the pack's name, and the temporary file of the failed install
  // has been removed.
  EXPECT_EQ(names_in(state.data_dir / "packs"),
            (std::vector<std::string>{"us-2024.twpack", "us-2026.twpack"}));
}

TEST_F(Service, OpenPackStaysInUseWhileADownloadIsInFlight) {
  write_bytes(pack_path(state, 2024), minimal_pack(1, 1, 1));
  ASSERT_TRUE(open_year(state, 2024).ok());
  // The delay keeps the answer back for a second and a half, which leaves time to query the old
  // pack while the request is open.
  mock.route({{"path", "/api/v1/packs/2026/download"},
              {"bodyBase64", base64(minimal_pack(2, 2, 2))},
              {"delayMs", 1500}});

  Status result;
  // The thread writes result, so it may be read only after the join below.
  std::thread install([&] { result = install_missing_packs(state, {2026}); });
  while (mock.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  // The request is out and unanswered: readers still get the old pack without waiting for it.
  auto states =
      with_pack(state, [](sqlite3* db) -> Result<std::int64_t> { return count(db, "states"); });
  ASSERT_TRUE(states.ok());
  // The old pack has 1 state and the new one 2, so the count tells which of them answered.
  EXPECT_EQ(*states, 1);
  EXPECT_EQ(open_pack(), std::make_pair(std::uint16_t{2024}, false));

  // Until the install has ended the old pack is expected; only after this may the new year be
  // open.
  install.join();
  ASSERT_TRUE(result.ok()) << result.error().message();
  EXPECT_EQ(open_pack(), std::make_pair(std::uint16_t{2026}, false));
}
