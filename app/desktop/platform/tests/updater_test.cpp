/*
 * Plays updates through from end to end, using generated keys, a loopback release server and a
 * temporary installation. The first tests cover the parts that need no server: ordering versions,
 * reading a manifest and accepting an address. The install tests share one path: the server gets
 * an artefact and a manifest pointing at it, an updater is built as version 0.1.8, check() reads
 * the manifest, and download_and_install() fetches, verifies and replaces the target. check() has
 * to come first, because installing acts on the release it found. Tests that expect a failed
 * install also read the target back to see the old build intact.
 */
#include "tw/platform/updater.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "../../tests/fixture_pack.hpp"
#include "minisign_fixture.hpp"
#include "release_server.hpp"
#include "tw/testing/capture.hpp"

using namespace tw::platform;
namespace fs = std::filesystem;
using tw::Json;
using tw::testing::Install;
using tw::testing::manifest_json;
using tw::testing::MinisignKeys;
using tw::testing::release_comment;
using tw::testing::ReleaseServer;
using tw::testing::slurp;

// Numbers compare as numbers, so 0.1.10 is above 0.1.9 and 0.2.0 above 0.1.99. A pre-release ranks
// below its release, and its dotted parts compare one by one: beta.2 is below beta.10, and a
// numeric part is below a word. A leading v and build metadata after + do not affect the order.
TEST(UpdaterVersions, SemanticOrder) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"0.1.9", "0.1.8", 1},
      {"0.1.8", "0.1.8", 0},
      {"0.1.7", "0.1.8", -1},
      {"0.2.0", "0.1.99", 1},
      {"1.0.0", "0.9.9", 1},
      {"0.1.10", "0.1.9", 1},
      {"v0.1.9", "0.1.8", 1},
      {"0.1.9-beta.1", "0.1.9", -1},
      {"0.1.9-beta.2", "0.1.9-beta.10", -1},
      {"0.1.9-alpha", "0.1.9-beta", -1},
      {"0.1.9-1", "0.1.9-alpha", -1},
      {"0.1.9+build.7", "0.1.9", 0},
  };
  for (const auto& c : cases) {
    auto r = compare_versions(c.a, c.b);
    // Stops here on a refused version, since the next line dereferences the result.
    ASSERT_TRUE(r) << c.a;
    EXPECT_EQ(*r, c.order) << c.a << " vs " << c.b;
  }
  // Exactly three numeric parts are required, and a dash must be followed by a pre-release name.
  // Such input gives an error rather than an order, so it can't pass for an older or equal
  // version.
  for (const char* bad : {"", "1", "1.2", "1.2.x", "1.2.3.4", "1.2.3-", "-1.2.3"}) {
    EXPECT_FALSE(compare_versions(bad, "0.1.8")) << bad;
  }
}

// The platform name passed in picks the entry under "platforms", so the darwin values must not
// show up in the result. The version comes back without its v.
TEST(UpdaterManifest, PlatformEntriesAndTopLevelFields) {
  auto platformed =
      parse_manifest(R"({"version":"v0.1.9","notes":"Fixes","pub_date":"2026-12-01T00:00:00Z",
      "platforms":{"linux-x86_64":{"url":"https://r/a","signature":"c2ln"},
                   "darwin-aarch64":{"url":"https://r/b","signature":"x"}}})",
                     "linux-x86_64");
  ASSERT_TRUE(platformed) << platformed.error().message();
  EXPECT_EQ(platformed->version, "0.1.9");
  EXPECT_EQ(platformed->notes, "Fixes");
  EXPECT_EQ(platformed->date, "2026-12-01T00:00:00Z");
  EXPECT_EQ(platformed->url, "https://r/a");
  EXPECT_EQ(platformed->signature, "c2ln");

  // Without a "platforms" object the address and signature are read from the top level. Missing
  // notes become an empty string, not an error.
  auto flat =
      parse_manifest(R"({"version":"0.2.0","url":"https://r/c","signature":"s"})", "linux-x86_64");
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->url, "https://r/c");
  EXPECT_EQ(flat->notes, "");

  // Each row breaks one thing and pins the exact message. A "platforms" object that lacks the
  // wanted platform is reported as a missing build, not as a missing address.
  struct Bad {
    const char* json;
    const char* message;
  } bad[] = {
      {"[]", "the release manifest is not a JSON object"},
      {"{", "the release manifest is not a JSON object"},
      {R"({"url":"u","signature":"s"})", "the release manifest has no valid version"},
      {R"({"version":"soon","url":"u","signature":"s"})",
       "the release manifest has no valid version"},
      {R"({"version":"0.1.9","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})",
       "the release has no build for linux-x86_64"},
      {R"({"version":"0.1.9","signature":"s"})", "the release manifest has no download address"},
      {R"({"version":"0.1.9","url":"u"})", "the release manifest has no signature"},
  };
  for (const auto& b : bad) {
    auto r = parse_manifest(b.json, "linux-x86_64");
    ASSERT_FALSE(r) << b.json;
    EXPECT_EQ(r.error().message(), b.message);
  }
}

// The scheme is matched in either letter case. Plain http passes only for loopback hosts, which
// the install tests rely on to reach their own server.
TEST(UpdaterAddresses, HttpsOrLoopbackOnly) {
  for (const char* ok :
       {"https://releases.tarnwick.app/desktop/latest.json", "HTTPS://x/y",
        "http://127.0.0.1:8123/latest.json", "http://localhost/x", "http://[::1]:80/x"}) {
    EXPECT_TRUE(check_update_url(ok)) << ok;
  }
  for (const char* bad :
       {"http://example.com/latest.json", "http://127.0.0.1.evil.com/x", "ftp://x/y",
        "http://127.0.0.1@evil.com/x", "http://localhost:80@evil.com/x", "file:///tmp/latest.json",
        "https://", ""}) {
    EXPECT_FALSE(check_update_url(bad)) << bad;
  }
}

TEST(UpdaterSetup, KeyAndEndpointAreCheckedWhenTheUpdaterIsBuilt) {
  MinisignKeys keys;
  // Creation succeeds with no server behind this address, so only the address's form and the key
  // are judged at this point; the network is first needed by check().
  auto good = Updater::create({"https://r/latest.json", keys.public_base64()}, "0.1.8", "/tmp/x");
  EXPECT_TRUE(good);
  auto bad_key = Updater::create({"https://r/latest.json", "not a key"}, "0.1.8", "/tmp/x");
  ASSERT_FALSE(bad_key);
  EXPECT_EQ(bad_key.error().message(), "the public key is not valid Base64");
  auto plain_http =
      Updater::create({"http://r/latest.json", keys.public_base64()}, "0.1.8", "/tmp/x");
  EXPECT_FALSE(plain_http);
}

TEST(UpdaterInstall, ASignedNewerReleaseReplacesTheExecutable) {
  MinisignKeys keys;
  ReleaseServer host;
  Install inst;
  // A 16-byte first line plus 300000 bytes of filler, 300016 in all, gives the progress events a
  // sizeable total to add up to.
  host.artefact = "new build 0.1.9\n" + std::string(300000, 'z');
  // The signature covers the artefact, and its comment names 0.1.9. Both have to agree with the
  // manifest, as the table of bad releases below shows.
  host.manifest = manifest_json("0.1.9", host.url("/tarnwick"),
                                keys.sign(host.artefact, false, release_comment("0.1.9")));
  auto u = Updater::create({host.url("/latest.json"), keys.public_base64()}, "0.1.8", inst.target);
  ASSERT_TRUE(u) << u.error().message();

  auto found = (*u)->check();
  ASSERT_TRUE(found) << found.error().message();
  // The whole object is compared, so an extra or renamed key fails too. The current version is the
  // one handed to create().
  EXPECT_EQ(*found, (Json{{"version", "0.1.9"},
                          {"currentVersion", "0.1.8"},
                          {"notes", "Faster maps"},
                          {"date", "2026-12-01T00:00:00Z"}}));

  std::vector<Json> events;
  auto st = (*u)->download_and_install([&](const Json& e) { events.push_back(e); });
  ASSERT_TRUE(st) << st.error().message();
  EXPECT_EQ(slurp(inst.target), host.artefact);
  struct stat sb {};
  ASSERT_EQ(::stat(inst.target.c_str(), &sb), 0);
  // The replaced file must still be executable by everyone; a download written with ordinary file
  // permissions would not start.
  EXPECT_EQ(sb.st_mode & 0777, 0755u);
  EXPECT_EQ(inst.entries(), 1u);  // no temporary file left behind

  // Started, at least one Progress and Finished. This must hold before front() and back() are
  // used, which are undefined on an empty vector.
  ASSERT_GE(events.size(), 3u);
  Json started = {{"event", "Started"}, {"data", {{"contentLength", host.artefact.size()}}}};
  EXPECT_EQ(events.front(), started);
  EXPECT_EQ(events.back(), (Json{{"event", "Finished"}}));
  std::size_t sum = 0;
  // Skips the first and last events: with three events only index 1 is visited. The chunk lengths
  // are sizes of single pieces, not running totals, so their sum must equal the artefact's size.
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    ASSERT_EQ(events[i]["event"], "Progress");
    sum += events[i]["data"]["chunkLength"].get<std::size_t>();
  }
  EXPECT_EQ(sum, host.artefact.size());

  // Installed: nothing is pending any more.
  auto again = (*u)->download_and_install({});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message(), "No update is available");
}

// Each row goes through check and install and must leave the old build untouched. Rows with an
// error text are offered by check() and refused during installation; rows with null are not newer
// than 0.1.8, so check() answers null and installing finds nothing to do.
TEST(UpdaterInstall, BadReleasesInstallNothing) {
  MinisignKeys keys;
  // A second key pair whose public half the updater never gets. A signature made with it is
  // reported differently from a valid key's signature over altered bytes.
  MinisignKeys stranger;
  const std::string artefact = "new build 0.1.9\n" + std::string(200000, 'q');
  struct Case {
    const char* name;
    std::string version;
    std::string path;
    std::string signature;  // of what the host serves
    std::string served;
    const char* error;  // substring of the failure; null: check finds nothing
  } cases[] = {
      {"tampered artefact", "0.1.9", "/tarnwick",
       keys.sign(artefact, false, release_comment("0.1.9")), artefact + "!",
       "signature is not valid"},
      {"wrong key", "0.1.9", "/tarnwick", stranger.sign(artefact, false, release_comment("0.1.9")),
       artefact, "another key"},
      {"truncated download", "0.1.9", "/truncated",
       keys.sign(artefact, false, release_comment("0.1.9")), artefact, "download failed"},
      // The manifest is unsigned: an older signed build offered under a newer version number.
      {"signed for an older version", "0.1.9", "/tarnwick",
       keys.sign(artefact, false, release_comment("0.1.7")), artefact,
       "is for version 0.1.7, not 0.1.9"},
      {"signed for another platform", "0.1.9", "/tarnwick",
       keys.sign(artefact, false, release_comment("0.1.9", "linux-riscv64")), artefact,
       "is for linux-riscv64"},
      {"signed without naming a version", "0.1.9", "/tarnwick", keys.sign(artefact, false),
       artefact, "does not name the version"},
      {"older version", "0.1.7", "/tarnwick", keys.sign(artefact, false), artefact, nullptr},
      {"same version", "0.1.8", "/tarnwick", keys.sign(artefact, false), artefact, nullptr},
  };
  // A new server and installation for each row, so no row can pass or fail because of what an
  // earlier one left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseServer host;
    Install inst;
    // May differ from the signed bytes: the tampered row serves one extra "!" after the artefact
    // its signature was made for.
    host.artefact = c.served;
    host.manifest = manifest_json(c.version, host.url(c.path), c.signature);
    auto u =
        Updater::create({host.url("/latest.json"), keys.public_base64()}, "0.1.8", inst.target);
    ASSERT_TRUE(u);
    auto found = (*u)->check();
    // A bad signature doesn't fail the check; it comes to light only once the artefact is
    // downloaded.
    ASSERT_TRUE(found) << found.error().message();
    tw::Status st = (*u)->download_and_install({});
    ASSERT_FALSE(st);
    if (c.error == nullptr) {
      EXPECT_TRUE(found->is_null());
      EXPECT_EQ(st.error().message(), "No update is available");
    } else {
      EXPECT_FALSE(found->is_null());
      EXPECT_NE(st.error().message().find(c.error), std::string::npos) << st.error().message();
    }
    EXPECT_EQ(slurp(inst.target), "old build 0.1.8");
    // One entry means the target alone: a refused download leaves no temporary file beside it.
    EXPECT_EQ(inst.entries(), 1u);
  }
}

TEST(UpdaterInstall, ACancelledDownloadInstallsNothing) {
  MinisignKeys keys;
  ReleaseServer host;
  Install inst;
  host.artefact = std::string(400000, 'c');
  host.manifest = manifest_json("0.1.9", host.url("/tarnwick"),
                                keys.sign(host.artefact, false, release_comment("0.1.9")));
  auto u = Updater::create({host.url("/latest.json"), keys.public_base64()}, "0.1.8", inst.target);
  ASSERT_TRUE(u);
  ASSERT_TRUE((*u)->check());
  // The callback needs the updater while download_and_install() is still running on it, so it
  // captures a plain pointer; u keeps ownership and outlives the call.
  Updater* up = u->get();
  auto st = up->download_and_install([up](const Json& e) {
    if (e["event"] == "Progress") up->cancel();  // cancelled once the first bytes arrive
  });
  ASSERT_FALSE(st);
  // Cancelling has its own message, so a caller can tell it from a failed download.
  EXPECT_EQ(st.error().message(), "The update was cancelled");
  EXPECT_EQ(slurp(inst.target), "old build 0.1.8");
  EXPECT_EQ(inst.entries(), 1u);
}

TEST(UpdaterInstall, AnUnreachableHostFailsTheCheck) {
  MinisignKeys keys;
  int port;
  {
    // The server lives only inside this block. Its port is kept after it is destroyed, giving a
    // well-formed loopback address where nothing is expected to listen.
    ReleaseServer gone;
    port = gone.port;
  }
  Install inst;
  auto u = Updater::create(
      {"http://127.0.0.1:" + std::to_string(port) + "/latest.json", keys.public_base64()}, "0.1.8",
      inst.target);
  ASSERT_TRUE(u);
  auto found = (*u)->check();
  ASSERT_FALSE(found);
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the rest
  // of the message free.
  EXPECT_EQ(found.error().message().rfind("download failed", 0), 0u);
}

// An empty or blank key means no updater and no message, while a key that can't be read is
// reported. In each case setup itself must succeed.
TEST(UpdaterSetup, TheSetupStepBuildsTheUpdaterOnlyForAUsableKey) {
  MinisignKeys keys;
  tw::testing::TempDir home;
  // Points the data folder into the temporary one, so the setup step keeps away from the user's
  // own data.
  tw::testing::ScopedEnv data("XDG_DATA_HOME", (home.path / "data").string());
  tw::testing::ScopedEnv res("TARNWICK_RESOURCES", (home.path / "none").string());
  struct Case {
    std::string key;
    bool built;
    std::string printed;  // what the update service prints
  } cases[] = {
      {"", false, ""},
      {" \t\n ", false, ""},
      {keys.public_base64(), true, ""},
      {"not a key", false, "updater unavailable: the public key is not valid Base64\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    tw::AppContext ctx;
    ctx.updater = {"https://releases.example/latest.json", c.key};
    std::unique_ptr<Updater> u;
    auto [state, printed] = tw::testing::printed_by(
        [&](std::FILE* err) { return setup_with_updater(ctx, err, home.path / "tarnwick", u); });
    ASSERT_TRUE(state);  // the application runs on either way
    EXPECT_EQ(u != nullptr, c.built);
    // Only the update service's line is compared; the pack lines belong to the setup step.
    std::string first = printed.substr(0, printed.find('\n') + 1);
    // Other lines may still be printed, so a quiet row looks for the word "updater" instead of
    // expecting empty output.
    if (c.printed.empty()) {
      EXPECT_EQ(printed.find("updater"), std::string::npos) << printed;
    } else {
      // The first line is cut with its newline. If nothing was printed, npos + 1 wraps to 0 and
      // the line is empty, which fails here.
      EXPECT_EQ(first, c.printed);
    }
  }
}
