/*
 * Checks which addresses and files the app may hand to the desktop. An OpenerScope holds the
 * allowed patterns; check_url compares an address with them, check_path resolves a file below the
 * data directory, and check_reveal asks for an existing path and the reveal permission. The file
 * tests build real folders and links in a temporary directory, because the answers depend on what
 * is on disk.
 */
#include "tw/platform/scope.hpp"

#include <gtest/gtest.h>

#include "../../tests/fixture_pack.hpp"
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;
using tw::platform::check_path;
using tw::platform::check_reveal;
using tw::platform::check_url;
using tw::platform::glob_match;
using tw::testing::TempDir;

namespace {

// Leaves the reveal permission at its default, which the reveal test relies on being granted.
tw::OpenerScope app_scope() {
  tw::OpenerScope s;
  s.urls = {"mailto:*", "tel:*", "http://*", "https://*"};
  s.paths = {"$APPDATA/guides/**"};
  return s;
}

// Makes the parent folders first, so a test can name a deep file without preparing its path.
void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

}  // namespace

TEST(Glob, StarsQuestionMarksAndSlashes) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"mailto:*", "mailto:a@b.org", true},
      {"*.pdf", "guide.pdf", true},
      {"*.pdf", "a/guide.pdf", false},  // one star stops at "/"
      {"**.pdf", "a/guide.pdf", true},
      {"/d/guides/**", "/d/guides/a/b/c.pdf", true},
      {"/d/guides/**", "/d/guidesx/c.pdf", false},
      {"/d/guides/**", "/d/other/c.pdf", false},
      {"a?c", "abc", true},
      {"a?c", "a/c", false},
      {"abc", "abcd", false},
      {"", "", true},
      {"*", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glob_match(c.pattern, c.text), c.match) << c.pattern << " vs " << c.text;
  }
}

TEST(OpenerScope, UrlsOfTheFourAllowedKindsPassAndEverythingElseIsRefused) {
  auto scope = app_scope();
  const char* allowed[] = {
      "mailto:hello@tarnwick.app",     "tel:+15551234567",     "http://example.com",
      "https://example.com/a/b?c=d#e", "HTTPS://Example.com/", "https://user@example.com:8443/x",
  };
  for (const char* url : allowed) EXPECT_TRUE(check_url(scope, url)) << url;
  const char* refused[] = {
      "file:///etc/passwd",
      "tarnwick://localhost/index.html",
      "ipc://localhost/library_status",
      "javascript:alert(1)",
      "data:text/html,<b>x</b>",
      "ftp://example.com/",
      "smb://host/share",
      "https:example.com",          // no authority
      "https://",                   // no host
      "https://:80/",               // no host either
      "https://example.com/a b",    // blank inside
      "https://example.com/\n--x",  // control character
      "mailto",                     // no scheme separator
      ":https://example.com",
      "1https://example.com",
      "",
  };
  for (const char* url : refused) {
    auto st = check_url(scope, url);
    EXPECT_FALSE(st) << url;
    // The error is read only when there is one, so an address that passes by mistake fails its own
    // check without stopping the rest of the table. The message repeats the address exactly as it
    // was given.
    if (!st) {
      EXPECT_EQ(st.error().message(), "Not allowed to open url " + std::string(url));
    }
  }
}

TEST(OpenerScope, MailtoTakesOnlyTheMessageFields) {
  auto scope = app_scope();
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"mailto:a@b.org?subject=Hi&body=Line%0Aone", true},
      {"mailto:a@b.org?CC=c@d.org&Bcc=e@f.org", true},  // field names in any case
      {"mailto:a@b.org?subject=a?b&body=x=y", true},    // "?" and "=" inside values
      {"mailto:a@b.org?", true},
      {"mailto:a@b.org?attach=/home/me/.ssh/id_ed25519", false},
      {"mailto:a@b.org?subject=x&attachment=/etc/passwd", false},
      {"mailto:a@b.org?subject=x&%61ttach=/etc/passwd", false},  // escaped names are not decoded
      {"MAILTO:a@b.org?to=c@d.org", false},
      {"mailto:a@b.org?body=x#attach=y", true},  // the fragment is not a field
  };
  // One field name outside the message fields refuses the whole address, even after a good one.
  // Names are compared without regard to case but not decoded, so "%61ttach" is simply an unknown
  // name.
  for (const auto& c : cases) EXPECT_EQ(check_url(scope, c.url).ok(), c.allowed) << c.url;
}

TEST(OpenerScope, AnEmptyScopeRefusesEveryUrl) {
  // A default scope has no address patterns, and an address needs a matching pattern to pass.
  tw::OpenerScope none;
  EXPECT_FALSE(check_url(none, "https://example.com"));
}

TEST(OpenerScope, FilesOnlyUnderTheGuidesFolderOfTheDataDirectory) {
  TempDir d;
  fs::path data = d.path / "data";
  touch(data / "guides" / "solar.pdf");
  touch(data / "guides" / "deep" / "water.pdf");
  touch(data / "packs" / "us-2026.twpack");
  touch(d.path / "outside.pdf");
  // The link itself lies in the guides folder but leads outside it, so a check of the written path
  // alone would let it through.
  fs::create_symlink(d.path / "outside.pdf", data / "guides" / "link.pdf");
  fs::create_directories(data / "guides" / "folder");
  auto scope = app_scope();

  auto ok = check_path(scope, (data / "guides" / "solar.pdf").string(), data);
  ASSERT_TRUE(ok) << ok.error().message();
  // The caller gets the resolved path back, so what is opened is the file that was checked.
  EXPECT_EQ(*ok, fs::canonical(data / "guides" / "solar.pdf"));
  EXPECT_TRUE(check_path(scope, (data / "guides" / "deep" / "water.pdf").string(), data));

  const std::string refused[] = {
      (data / "packs" / "us-2026.twpack").string(),  // in the data dir, not in guides
      (data / "guides" / ".." / "packs" / "us-2026.twpack").string(),  // climbs out
      (data / "guides" / "link.pdf").string(),                         // a link to a file outside
      (data / "guides" / "missing.pdf").string(),                      // does not exist
      (data / "guides" / "folder").string(),                           // not a regular file
      "guides/solar.pdf",                                              // relative
      (d.path / "outside.pdf").string(),
      "",
  };
  for (const auto& p : refused) {
    auto r = check_path(scope, p, data);
    EXPECT_FALSE(r) << p;
    // The refusal names the path as it was asked for, not a resolved form, and gives the same text
    // whether the file is missing or out of bounds.
    if (!r) {
      EXPECT_EQ(r.error().message(), "Not allowed to open path " + p);
    }
  }
  // The text holds a real NUL after the name of an allowed file. A system call would stop reading
  // there and find solar.pdf, so the whole string has to be refused before that.
  std::string with_nul = (data / "guides" / "solar.pdf").string() + std::string(1, '\0') + "x";
  EXPECT_FALSE(check_path(scope, with_nul, data));
}

TEST(OpenerScope, TheDataDirectoryIsTakenLiterallyNotAsAPattern) {
  // Wildcard characters in the data directory's own name widen nothing.
  TempDir d;
  // Each pair is a data directory and a neighbour its name would match as a pattern. If "da?a"
  // were put into the pattern as it stands, "daXa/guides/other.pdf" would pass; "d**" would even
  // reach the nested "dz/sub".
  struct Case {
    const char* data_name;
    const char* other_name;
  } cases[] = {{"da?a", "daXa"}, {"d*", "dz"}, {"d**", "dz/sub"}};
  auto scope = app_scope();
  for (const auto& c : cases) {
    fs::path data = d.path / c.data_name;
    touch(data / "guides" / "own.pdf");
    touch(d.path / c.other_name / "guides" / "other.pdf");
    // The directory's own file must still open, so the wildcard characters have to match
    // themselves and cannot just be refused.
    EXPECT_TRUE(check_path(scope, (data / "guides" / "own.pdf").string(), data)) << c.data_name;
    EXPECT_FALSE(check_path(scope, (d.path / c.other_name / "guides" / "other.pdf").string(), data))
        << c.data_name << " vs " << c.other_name;
  }
}

TEST(OpenerScope, RevealNeedsAnExistingAbsolutePathAndThePermission) {
  TempDir d;
  touch(d.path / "a.pdf");
  auto scope = app_scope();
  EXPECT_TRUE(check_reveal(scope, (d.path / "a.pdf").string()));
  // A folder can be revealed, whereas check_path accepts regular files only.
  EXPECT_TRUE(check_reveal(scope, d.path.string()));
  EXPECT_FALSE(check_reveal(scope, (d.path / "missing").string()));
  EXPECT_FALSE(check_reveal(scope, "a.pdf"));
  // The file is the one accepted above, so the refusal below comes from the permission alone.
  scope.reveal = false;
  EXPECT_FALSE(check_reveal(scope, (d.path / "a.pdf").string()));
}
