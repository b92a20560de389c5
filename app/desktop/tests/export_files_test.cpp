/*
 * Tests the commands that put bytes on disk or hand them to a converter: finding the Documents
 * folder, proposing an export path, saving raw bytes, opening the last exported plan, encoding WAV
 * to AAC and exporting a plan as PDF. Most tests go through a CommandTable, as a caller would, and
 * compare the answer's exact error text as well as the state of the disk afterwards. The Files
 * fixture points HOME and XDG_DOCUMENTS_DIR into a temporary folder, so the environment must be
 * overridden before a command asks for the export folder. Failure cases also check that nothing
 * was written, replaced or remembered.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "fixture_pack.hpp"
#include "tw/commands.hpp"
#include "tw/export_files.hpp"
#include "tw/json_read.hpp"

using namespace tw;
using namespace tw::testing;
namespace fs = std::filesystem;

namespace {

// Reads in binary, so bytes compare exactly. A file that cannot be opened gives an empty string,
// so comparing with a non-empty text also proves that the file exists.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A table whose Documents folder is <tmp>/docs, so exports go to <tmp>/docs/Guides.
struct Files {
  // The order of the members matters: each later one is built from dir.path or from state, and
  // destruction runs in reverse, so the table goes before the state it was built on and dir goes
  // last.
  TempDir dir;
  ScopedEnv docs{"XDG_DOCUMENTS_DIR", (dir.path / "docs").string()};
  ScopedEnv home{"HOME", (dir.path / "home").string()};
  AppState state{dir.path / "data", std::nullopt};
  CommandTable table{state};
  fs::path guides = dir.path / "docs" / "Guides";

  // The export folder is made up front because saving does not create missing folders; tests about
  // its creation remove it first.
  Files() {
    register_commands(table);
    fs::create_directories(guides);
  }

  // Sends body as a raw save_bytes request. A nullopt header leaves x-path out altogether, which
  // is a different case from an empty path. The header is passed as given, so a caller does its
  // own percent-encoding.
  Response save(const std::optional<std::string>& header, std::string body = "saved") {
    Request r;
    r.name = "save_bytes";
    r.raw = true;
    r.body = std::move(body);
    if (header) r.headers["x-path"] = *header;
    return table.call(std::move(r));
  }
};

// A raw request without headers, which is what encode_aac is given here.
Request raw_request(std::string name, std::string body) {
  Request r;
  r.name = std::move(name);
  r.raw = true;
  r.body = std::move(body);
  return r;
}

// An executable shell script in dir.
fs::path script(const fs::path& dir, const std::string& name, const std::string& body) {
  fs::path p = dir / name;
  write_bytes(p, "#!/bin/sh\n" + body);
  // write_bytes makes an ordinary file without execute permission, so without this step the script
  // could not be started as a converter.
  fs::permissions(p, fs::perms::owner_all);
  return p;
}

// A minimal WAV file: 16-bit mono PCM at 8 kHz, `samples` samples of silence.
std::string silent_wav(std::uint32_t samples, std::uint32_t rate = 8000) {
  // WAV numbers are little-endian: 8000 is 0x1F40 and becomes the bytes 40 1F 00 00.
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  };
  auto u16 = [](std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  };
  // Two bytes for each 16-bit mono sample, so 8000 samples give 16000 bytes of data.
  const std::uint32_t data = samples * 2;
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the "fmt " chunk and 8
  // for the "data" header make 36, plus the data. For 8000 samples that is 16036 in a file of
  // 16044 bytes. The "fmt " chunk starts at byte 12, which the sample rate test relies on when it
  // cuts the header off.
  return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(data) + std::string(data, '\0');
}

}  // namespace

// Each row sets the variable, the user-dirs.dirs file, both or neither, and names the folder that
// must come out. Nullopt as the expected value means that no Documents folder is found, which
// export_path later turns into its fallback.
TEST(Documents, FromTheEnvironmentThenUserDirsWithHomeCountingAsNone) {
  TempDir dir;
  const std::string home = (dir.path / "home").string();
  const std::string config = (dir.path / "config").string();
  struct Case {
    const char* why;
    std::optional<std::string> xdg_documents;
    std::optional<std::string> user_dirs;  // the user-dirs.dirs text in $XDG_CONFIG_HOME
    std::optional<std::string> expected;
  } cases[] = {
      {"the variable wins over the file", "/srv/docs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n",
       "/srv/docs"},
      {"the variable equal to home is none", home + "/", std::nullopt, std::nullopt},
      {"a relative variable is none", "docs", std::nullopt, std::nullopt},
      {"the file's $HOME is expanded", std::nullopt,
       "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       home + "/Dokumente"},
      {"an absolute value in the file", std::nullopt, "XDG_DOCUMENTS_DIR=\"/data/me/Docs\"\n",
       "/data/me/Docs"},
      {"the file's home alone is none", std::nullopt, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n",
       std::nullopt},
      {"$HOMEX is not $HOME", std::nullopt, "XDG_DOCUMENTS_DIR=\"$HOMEX/d\"\n", std::nullopt},
      {"other folders are not Documents", std::nullopt, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n",
       std::nullopt},
      {"an unquoted value is not read", std::nullopt, "XDG_DOCUMENTS_DIR=$HOME/Docs\n",
       std::nullopt},
      {"no file, no variable", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // The folder is rebuilt for each row; otherwise a row without user_dirs text would read the
    // file left by the row before it.
    fs::remove_all(config);
    fs::create_directories(config);
    if (c.user_dirs) write_bytes(fs::path(config) / "user-dirs.dirs", *c.user_dirs);
    // The overrides last for one pass of the loop. XDG_DOCUMENTS_DIR is overridden even when the
    // row has no value, so that a setting on the test machine cannot leak in.
    ScopedEnv h("HOME", home), x("XDG_CONFIG_HOME", config),
        d("XDG_DOCUMENTS_DIR", c.xdg_documents);
    const auto got = documents_dir();
    // The path is turned into a string so that the comparison is on exact text, and an absent
    // answer compares equal to an absent expectation.
    EXPECT_EQ(got ? std::optional<std::string>(got->string()) : std::nullopt, c.expected) << c.why;
  }
}

// HOME is the temporary folder itself here, so the same folder serves twice: .config is looked up
// under it and $HOME in the file expands to it.
TEST(Documents, UserDirsUnderHomeConfigWhenXdgConfigHomeIsUnset) {
  TempDir dir;
  fs::create_directories(dir.path / ".config");
  write_bytes(dir.path / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  ScopedEnv h("HOME", dir.path.string()), x("XDG_CONFIG_HOME", std::nullopt),
      d("XDG_DOCUMENTS_DIR", std::nullopt);
  EXPECT_EQ(documents_dir(), dir.path / "Docs");
}

TEST(ExportPath, KeepsOnlySafeCharactersAndCreatesTheFolder) {
  Files f;
  // Removing the folder that the fixture made forces the command to create it, which the checks
  // after the loop confirm.
  fs::remove_all(f.guides);
  struct Case {
    std::string name, file;
  } cases[] = {
      {"Tarnwick-My-Plan.pdf", "Tarnwick-My-Plan.pdf"},
      {"My plan (v2)/../x.pdf",
       "Myplanv2..x.pdf"},         // the separator goes, so no way out of the folder
      {"\xC3\x89t\xC3\xA9", "t"},  // non-ASCII letters are dropped, not replaced
      {"\xC3\x89\xC3\xA9", "guide.pdf"},
      {"", "guide.pdf"},
      {".", "guide.pdf"},  // a name of dots names a folder
      {"..", "guide.pdf"},
      {"/..", "guide.pdf"},
      {"...", "guide.pdf"},
      {".plan", ".plan"},
  };
  // The expected names follow from dropping characters: "My plan (v2)/../x.pdf" loses its space,
  // brackets and slashes and becomes "Myplanv2..x.pdf". When nothing is left, or just dots, as
  // "/.." becomes "..", the name is guide.pdf.
  for (const auto& c : cases) {
    Response r = f.table.call([&] {
      Request q;
      q.name = "export_path";
      q.args = {{"name", c.name}};
      return q;
    }());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.value, (f.guides / c.file).string()) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(f.guides));
  EXPECT_TRUE(fs::is_empty(f.guides)) << "the file itself is not created";
}

// Covers both ends of the folder choice: no Documents folder at all gives Guides under the data
// folder, while a Documents folder that is set but unusable is an error and does not fall back.
TEST(ExportPath, FallsBackToTheDataFolderAndReportsAFolderThatCannotBeMade) {
  Files f;
  {
    ScopedEnv d("XDG_DOCUMENTS_DIR", (f.dir.path / "home").string());  // equal to $HOME: none
    // This folder does not exist, so there is no user-dirs.dirs to read either, and both sources
    // of a Documents folder are ruled out.
    ScopedEnv x("XDG_CONFIG_HOME", (f.dir.path / "noconfig").string());
    auto p = export_path(f.state, "a.pdf");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(*p, (f.dir.path / "data" / "Guides" / "a.pdf").string());
  }
  // No Guides folder can be made below a regular file, so creating the export folder fails in the
  // operating system. The check looks for the "(os error" marker and leaves the rest of the text
  // open.
  write_bytes(f.dir.path / "blocker", "a file where the folder would go");
  ScopedEnv d("XDG_DOCUMENTS_DIR", (f.dir.path / "blocker").string());
  auto p = export_path(f.state, "a.pdf");
  ASSERT_FALSE(p.ok());
  EXPECT_NE(err(p.error()).find("(os error"), std::string::npos) << err(p.error());
}

// The x-path header is percent-decoded before use: %20 becomes a space, "+" stays a plus, and a
// percent sign without two hex digits stays as it is. The last row decodes to "sub/../dots.txt"
// and must end up as dots.txt, although no folder named sub exists.
TEST(SaveBytes, WritesInsideTheExportFolderUnderTheDecodedName) {
  Files f;
  const std::string folder = f.guides.string();
  struct Case {
    std::string header_name;  // appended to "<export folder>/"
    std::string file;         // the file that must hold the body
  } cases[] = {
      {"a%20b.txt", "a b.txt"},
      {"a+b.txt", "a+b.txt"},
      {"100%.txt", "100%.txt"},
      {"%zz", "%zz"},
      {"%C3%A9", "\xC3\xA9"},
      {"%FF", "\xEF\xBF\xBD"},  // an invalid byte is read as U+FFFD
      {"sub%2F..%2Fdots.txt", "dots.txt"},
  };
  for (const auto& c : cases) {
    // Each body names its own file, so a body written under the wrong name would show up in the
    // comparison.
    const std::string body = "body of " + c.file;
    Response r = f.save(folder + "/" + c.header_name, body);
    ASSERT_TRUE(r.ok) << c.header_name << ": " << r.error;
    EXPECT_TRUE(r.value.is_null());
    EXPECT_EQ(slurp(f.guides / c.file), body) << c.header_name;
  }
  // An existing file is replaced whole, and no temporary file stays behind.
  ASSERT_TRUE(f.save(folder + "/a%20b.txt", "new").ok);
  EXPECT_EQ(slurp(f.guides / "a b.txt"), "new");
  // Looks through the whole folder after all the saves, the overwriting one included, for a
  // leftover with ".part" in its name.
  for (const auto& e : fs::directory_iterator(f.guides)) {
    EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
  }
}

// A file saved over keeps its permissions: a private file stays private.
TEST(SaveBytes, KeepsTheModeOfTheFileItReplaces) {
  // Two rounds with different modes, 0600 and then 0640: the second tells a mode that is really
  // kept from one that is merely fixed at owner read and write.
  Files f;
  const fs::path target = f.guides / "private.txt";
  write_bytes(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(f.save(target.string(), "new").ok);
  EXPECT_EQ(slurp(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(f.save(target.string(), "newer").ok);
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Every refusal has its own text, so each row shows which check answered as well as that the save
// failed.
TEST(SaveBytes, RefusesPathsOutsideTheRulesAndKeepsThePartsOwnTexts) {
  Files f;
  const std::string folder = f.guides.string();
  const fs::path outside = f.dir.path / "outside";
  fs::create_directories(outside);
  // Makes a path that looks as if it lies inside the export folder but leads outside once links
  // are resolved.
  fs::create_directory_symlink(outside, f.guides / "link-out");
  const std::string rule =
      "A file can only be saved where you chose in a save dialog or inside the export folder";
  struct Case {
    const char* why;
    std::optional<std::string> header;
    std::string error;
  } cases[] = {
      {"no header", std::nullopt, "missing x-path header"},
      {"a raw non-ASCII byte", folder + "/\xC3\xA9.txt", "missing x-path header"},
      {"a control character", folder + "/a\nb.txt", "missing x-path header"},
      {"a relative path", "a.txt", "A file can only be saved to an absolute path"},
      {"an encoded NUL", folder + "/x%00.txt",
       "A file can only be saved to a path without a NUL character"},
      {"outside every allowed folder", (outside / "a.txt").string(), rule},
      {"dot-dot out of the folder", folder + "/..%2F..%2Foutside%2Fa.txt", rule},
      {"the folder's own name as a prefix", folder + "-evil/a.txt", rule},
      {"the folder itself", folder, rule},
      {"a linked folder leading out", folder + "/link-out/a.txt", rule},
      {"a missing subfolder is not created", folder + "/nope/a.txt",
       "No such file or directory (os error 2)"},
  };
  // The encoded dot-dot row decodes to Guides/../../outside/a.txt, which is <tmp>/outside/a.txt.
  // The "-evil" row begins with the same characters as the export folder, so a plain string prefix
  // test would let it through; the comparison has to go by whole path components.
  for (const auto& c : cases) {
    Response r = f.save(c.header);
    EXPECT_FALSE(r.ok) << c.why;
    EXPECT_EQ(r.error, c.error) << c.why;
  }
  // Both the linked folder and the dot-dot path point here, so an empty folder proves that neither
  // save got through before its error was answered.
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_FALSE(fs::exists(f.guides / "nope"));

  // The same command with a valid path but JSON arguments instead of a raw body: the kind of
  // request alone is enough for a refusal.
  Request json;
  json.name = "save_bytes";
  json.args = {{"body", "x"}};
  json.headers["x-path"] = folder + "/json.txt";
  Response r = f.table.call(json);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "expected raw bytes");
}

TEST(SaveBytes, RefusesSpecialFilesWithoutBlockingOrFollowingThem) {
  Files f;
  const fs::path secret = f.dir.path / "secret.txt";
  write_bytes(secret, "keep me");
  fs::create_symlink(secret, f.guides / "link.txt");
  // Nothing reads from this pipe, so opening it for writing in blocking mode would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo((f.guides / "pipe").c_str(), 0600), 0);
  fs::create_directory(f.guides / "folder");
  struct Case {
    const char* name;
    std::string error;
  } cases[] = {
      {"link.txt", "A file can only be saved over a regular file, not a symbolic link"},
      {"pipe",
       "A file can only be saved over a regular file"},  // would wait forever if opened blocking
      {"folder", "A file can only be saved to a file path, not a folder"},
  };
  for (const auto& c : cases) {
    // Only the folder row gets a trailing "/", which has its own error text; the same folder
    // without it is checked below through check_regular_target.
    Response r =
        f.save(f.guides.string() + "/" + c.name + (std::string(c.name) == "folder" ? "/" : ""));
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
  }
  // The file behind the link keeps its text, and link and pipe are still what they were: neither
  // written through nor replaced by a regular file.
  EXPECT_EQ(slurp(secret), "keep me");
  EXPECT_TRUE(fs::is_symlink(f.guides / "link.txt"));
  EXPECT_TRUE(fs::is_fifo(f.guides / "pipe"));
  // A folder without the trailing "/" is refused as a special file too.
  EXPECT_EQ(check_regular_target(f.guides / "folder").ok(), false);
  // A device is not a regular file either.
  auto dev = check_regular_target("/dev/null");
  ASSERT_FALSE(dev.ok());
  EXPECT_EQ(err(dev.error()), "A file can only be saved over a regular file");
}

// The same path is refused before remember_saved_path and accepted after it, which shows that the
// remembered choice makes the difference. The two later saves to it show that one save does not
// use the choice up.
TEST(SaveBytes, APathChosenInASaveDialogMayBeAnywhere) {
  Files f;
  const fs::path elsewhere = f.dir.path / "elsewhere";
  fs::create_directories(elsewhere);
  const std::string chosen = (elsewhere / "list.csv").string();
  EXPECT_FALSE(f.save(chosen).ok);
  remember_saved_path(f.state, chosen);
  Response r = f.save(chosen, "a,b\n");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(slurp(chosen), "a,b\n");
  // Only that file: its neighbours stay refused.
  EXPECT_FALSE(f.save((elsewhere / "other.csv").string()).ok);
  // The same file reached through "..", once resolved, is the chosen one.
  EXPECT_TRUE(f.save((elsewhere / "x" / ".." / "list.csv").string(), "again").ok);
  EXPECT_EQ(slurp(chosen), "again");
}

// Walks one command through its states in order: no plan yet, a plan but no opener, an opener that
// succeeds, one that fails, and a plan path that is not absolute.
TEST(OpenExportedPlan, OpensTheLastExportThroughTheOpener) {
  Files f;
  std::vector<std::string> opened;
  Request open;
  open.name = "open_exported_plan";

  Response r = f.table.call(open);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "No master plan exported yet");

  {
    // The block ends the lock before the next command runs, so that the test does not hold the
    // mutex during the call.
    std::lock_guard lock(f.state.last_plan_mutex);
    f.state.last_plan = (f.guides / "plan.pdf").string();
  }
  r = f.table.call(open);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Files open in the desktop app");

  // Records each path and fails on its second call, so one opener serves both the success and the
  // failure that the command must pass on word for word.
  f.state.open_file = [&](const std::string& path) -> Status {
    opened.push_back(path);
    if (opened.size() == 2) return Error("Failed to open: the file is gone");
    return {};
  };
  r = f.table.call(open);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.value.is_null());
  r = f.table.call(open);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Failed to open: the file is gone");
  // The same path twice: opening a plan does not make the state forget it.
  EXPECT_EQ(opened, (std::vector<std::string>{(f.guides / "plan.pdf").string(),
                                              (f.guides / "plan.pdf").string()}));

  {
    std::lock_guard lock(f.state.last_plan_mutex);
    f.state.last_plan = "plan.pdf";
  }
  r = f.table.call(open);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Only a file at an absolute path can be opened");
  // Still two calls, so the relative path was refused before the opener was reached.
  EXPECT_EQ(opened.size(), 2u);
}

TEST(EncodeAac, FakeConvertersAndThePrivateWorkFolder) {
  TempDir dir;
  const fs::path tmp = dir.path / "tmp";
  fs::create_directories(tmp);
  // Sends the converter's work folder into tmp. The scripts live in bin beside it, so that tmp can
  // be checked for being empty after each run.
  ScopedEnv t("TMPDIR", tmp.string());
  const fs::path bin = dir.path / "bin";
  fs::create_directories(bin);
  // The copier answers the mode of its work folder and the input it was given.
  const fs::path copier =
      script(bin, "copier", "stat -c %a \"$(dirname \"$1\")\" > \"$2\"\ncat \"$1\" >> \"$2\"\n");
  // The trailing newline is there on purpose: the expected error ends in "boom\n", which shows
  // that standard error is not trimmed.
  const fs::path boom = script(bin, "boom", "printf 'boom\\n' >&2\nexit 1\n");
  // The shell kills itself and writes nothing to standard error, so the expected text ends right
  // after the prefix.
  const fs::path killed = script(bin, "killed", "kill -9 $$\n");
  const fs::path slow = script(bin, "slow", "sleep 30\n");
  // An exit status of 0 is not enough: the failure then comes from reading an output file that was
  // never made.
  const fs::path no_output = script(bin, "no-output", "exit 0\n");
  struct Case {
    const char* why;
    fs::path program;
    std::string ok;     // the answer's bytes on success
    std::string error;  // else the failure text
  } cases[] = {
      {"a copier", copier, "700\nRIFF", ""},
      {"standard error is passed on untrimmed", boom, "", "afconvert failed: boom\n"},
      {"a signal is a failure", killed, "", "afconvert failed: "},
      {"a missing converter", bin / "absent", "",
       "afconvert is not available: No such file or directory (os error 2)"},
      {"a converter that hangs", slow, "", "afconvert failed: no answer within 1 second"},
      {"no output file", no_output, "", "No such file or directory (os error 2)"},
  };
  // A fresh state and table for each row, so that no converter setting carries over to the next
  // one.
  for (const auto& c : cases) {
    AppState state(dir.path / "data", std::nullopt);
    state.converter.program = c.program.string();
    // The scripts receive the input path as $1 and the output path as $2 in place of these two
    // markers.
    state.converter.args = {"{in}", "{out}"};
    // Only the hanging converter meets its limit; the others get one no loaded machine reaches.
    state.converter.timeout =
        c.program == slow ? std::chrono::milliseconds(300) : std::chrono::milliseconds(60000);
    // With no extra time per MiB, the limit is exactly the value set above. The 300 ms limit is
    // reported as "1 second", so the message does not show a fraction or zero.
    state.converter.timeout_per_mib = std::chrono::milliseconds(0);
    CommandTable table(state);
    register_commands(table);
    const auto started = std::chrono::steady_clock::now();
    // Four bytes have no "fmt " chunk, so no sample rate can be read and the request goes on to
    // the converter.
    Response r = table.call(raw_request("encode_aac", "RIFF"));
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok) << c.why << ": " << r.error;
      ASSERT_TRUE(r.bytes.has_value()) << c.why;
      EXPECT_EQ(*r.bytes, c.ok) << c.why;
    } else {
      EXPECT_FALSE(r.ok) << c.why;
      EXPECT_EQ(r.error, c.error) << c.why;
    }
    // The bound of 20 seconds lies between the 300 ms limit and the 30 seconds the slow script
    // sleeps, so waiting for the script to finish would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20))
        << c.why << ": the time-out ends it";
    EXPECT_TRUE(fs::is_empty(tmp)) << c.why << ": the work folder is removed after every call";
  }

  AppState state(dir.path / "data", std::nullopt);
  CommandTable table(state);
  register_commands(table);
  Request json;
  json.name = "encode_aac";
  json.args = {{"wav", "x"}};
  Response r = table.call(json);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "expected raw WAV bytes");
}

// A rate outside 8 to 192 kHz is refused before the converter starts (at 1 Hz a small file held
// the converter for two minutes); the rate is read from the "fmt " chunk wherever it stands.
TEST(EncodeAac, SampleRatesOutsideTheRangeNeverReachTheConverter) {
  using namespace std::string_literals;
  TempDir dir;
  // This file is the evidence: the marker script creates it first, so it exists exactly when the
  // converter was started.
  const fs::path ran = dir.path / "ran";
  const fs::path marker =
      script(dir.path, "marker", "touch \"" + ran.string() + "\"\ncp \"$1\" \"$2\"\n");
  struct Case {
    const char* why;
    std::string wav;
    // Nullopt when no rate can be read, which is not a refusal.
    std::optional<std::uint32_t> rate;
    bool converted;
  } cases[] = {
      {"1 Hz", silent_wav(100, 1), 1, false},
      {"just under 8 kHz", silent_wav(100, 7999), 7999, false},
      {"8 kHz", silent_wav(100, 8000), 8000, true},
      {"192 kHz", silent_wav(100, 192000), 192000, true},
      {"just over 192 kHz", silent_wav(100, 192001), 192001, false},
      {"after another chunk",
       "RIFF\x30\0\0\0WAVEJUNK\x03\0\0\0abc\0"s + silent_wav(10, 4).substr(12), 4, false},
      {"no fmt chunk: the converter decides", "RIFF\4\0\0\0WAVE"s, std::nullopt, true},
  };
  // The "JUNK" row puts a chunk of 3 bytes plus 1 padding byte before "fmt ", moving it from byte
  // 12 to byte 24. A reader that took the rate from a fixed offset, or skipped the padding, would
  // not find the 4 Hz. Its literal needs the s suffix because it holds NUL bytes.
  for (const auto& c : cases) {
    EXPECT_EQ(wav_sample_rate(c.wav), c.rate) << c.why;
    ConverterSetting converter;
    converter.program = marker.string();
    converter.args = {"{in}", "{out}"};
    // Removed before each run, or a converted row would leave its mark for the next one.
    fs::remove(ran);
    auto aac = encode_aac(converter, c.wav);
    EXPECT_EQ(aac.ok(), c.converted) << c.why;
    EXPECT_EQ(fs::exists(ran), c.converted) << c.why;
    if (!c.converted) {
      // Reading c.rate is allowed here because each refused row has one; the row without a rate is
      // converted.
      EXPECT_EQ(err(aac.error()), "The recording's sample rate of " + std::to_string(*c.rate) +
                                      " Hz is outside 8 to 192 kHz")
          << c.why;
    }
  }
  // The time-out grows with the input: a small file never holds the converter for long.
  ConverterSetting converter;
  // 1000 bytes count as one whole MiB.
  EXPECT_EQ(converter_timeout(converter, 1000), converter.timeout + converter.timeout_per_mib);
  // An exact multiple is not rounded up further: 100 MiB adds 100 steps, not 101.
  EXPECT_EQ(converter_timeout(converter, 100 * kMiB),
            converter.timeout + 100 * converter.timeout_per_mib);
}

TEST(EncodeAac, TheRealConverterMakesAdtsAndReadsOnlyWav) {
  TempDir dir;
  ScopedEnv t("TMPDIR", dir.path.string());
  ConverterSetting converter;  // the installed ffmpeg with its fixed arguments
  ASSERT_TRUE(fs::exists(converter.program)) << "ffmpeg is installed by tools/install-deps.sh";
  // 8000 samples at the default 8000 Hz are one second of silence.
  auto aac = encode_aac(converter, silent_wav(8000));
  ASSERT_TRUE(aac.ok()) << err(aac.error());
  ASSERT_GE(aac->size(), 2u);
  // An ADTS frame starts with twelve set bits. The rest of the second byte, 0xF1, stands for
  // MPEG-4, layer 0 and no checksum.
  EXPECT_EQ(static_cast<unsigned char>((*aac)[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>((*aac)[1]), 0xF1);

  // A playlist sent as a "recording" is refused by the forced WAV reader, reading no local file.
  write_bytes(dir.path / "local.wav", silent_wav(800));
  // The playlist names a WAV file that exists and could be read, so the refusal cannot come from a
  // missing file.
  auto playlist = encode_aac(converter, "#EXTM3U\n" + (dir.path / "local.wav").string() + "\n");
  ASSERT_FALSE(playlist.ok());
  EXPECT_EQ(err(playlist.error()).rfind("afconvert failed: ", 0), 0u) << err(playlist.error());
  EXPECT_TRUE(fs::exists(dir.path / "local.wav"));
  // TMPDIR is dir itself in this test, so everything in it other than local.wav would be a
  // leftover of the two runs.
  std::size_t left = 0;
  for (const auto& e : fs::directory_iterator(dir.path)) left += e.path().filename() != "local.wav";
  EXPECT_EQ(left, 0u) << "no work folder stays behind";
}

namespace {

// The smallest plan the export tests use: an object with a title and nothing else.
std::string small_plan(const std::string& title) { return Json{{"title", title}}.dump(); }

// The plan travels as text inside planJson, not as a nested object, which is why malformed or
// oversized text can be sent through the same helper.
Response export_plan_call(Files& f, const std::string& plan_json, const std::string& path) {
  Request r;
  r.name = "export_plan";
  r.args = Json{{"planJson", plan_json}, {"path", path}};
  return f.table.call(std::move(r));
}

}  // namespace

TEST(ExportPlan, WritesThePdfInsideTheExportFolderAndRemembersTheLastOne) {
  // Declared before Files, so the resources are in place when the state is built and stay until it
  // is gone.
  ScopedEnv resources{"TARNWICK_RESOURCES", (fs::path(TW_BINARY_DIR) / "bin/resources").string()};
  Files f;
  std::vector<std::string> opened;
  f.state.open_file = [&](const std::string& path) -> Status {
    opened.push_back(path);
    return {};
  };
  const std::string first = (f.guides / "first.pdf").string();
  const std::string second = (f.guides / "second.pdf").string();
  Response r = export_plan_call(f, small_plan("One"), first);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["path"], first);
  // Even a plan with just a title gives more than one page.
  EXPECT_GT(r.value["pages"].get<int>(), 1);
  EXPECT_EQ(slurp(first).substr(0, 5), "%PDF-");
  r = export_plan_call(f, small_plan("Two"), second);
  ASSERT_TRUE(r.ok) << r.error;

  // A failed export changes neither the remembered plan nor the file already there.
  const std::string before = slurp(second);
  r = export_plan_call(f, "[]", second);
  EXPECT_EQ(r.error, "the plan must be a JSON object");
  r = export_plan_call(f, R"({"how":[]})", second);
  EXPECT_EQ(r.error, "plan.how must be an object");
  EXPECT_EQ(slurp(second), before);

  Request open;
  open.name = "open_exported_plan";
  ASSERT_TRUE(f.table.call(open).ok);
  // The opener is called once, with the later of the two successful exports.
  EXPECT_EQ(opened, std::vector<std::string>{second});
  for (const auto& e : fs::directory_iterator(f.guides)) {
    EXPECT_NE(e.path().extension(), ".part") << e.path();
  }
}

TEST(ExportPlan, RefusesBadJsonAndTargetsOutsideTheRulesWithoutWriting) {
  ScopedEnv resources{"TARNWICK_RESOURCES", (fs::path(TW_BINARY_DIR) / "bin/resources").string()};
  Files f;
  const fs::path outside = f.dir.path / "elsewhere.pdf";
  // The link's target does not exist. A check that followed the link would see no file in the way,
  // and the PDF would appear as target.pdf.
  fs::create_symlink(f.dir.path / "target.pdf", f.guides / "link.pdf");
  struct Case {
    const char* why;
    std::string plan;
    std::string path;
    std::string message;  // a prefix of the answer
  } cases[] = {
      {"not JSON", "{\"title\":", (f.guides / "a.pdf").string(),
       "The plan is not valid JSON (line 1, column 10)."},
      // Refused before the path is looked at, and before any recursive walk of the value.
      {"30,000 nested arrays", std::string(30000, '['), "plan.pdf",
       "The plan is nested too deeply."},
      {"larger than a plan can be", "[" + std::string(kPlanJsonLimits.max_bytes, ' ') + "]",
       "plan.pdf", "The plan is larger than 2 MiB."},
      {"not an object", "[]", (f.guides / "a.pdf").string(), "the plan must be a JSON object"},
      {"a relative path", small_plan("x"), "plan.pdf",
       "A file can only be saved to an absolute path"},
      {"no path", small_plan("x"), "", "A file can only be saved to an absolute path"},
      {"outside the export folder", small_plan("x"), outside.string(),
       "A file can only be saved where you chose in a save dialog or inside the export folder"},
      {"out through ..", small_plan("x"), (f.guides / ".." / "up.pdf").string(),
       "A file can only be saved where you chose in a save dialog or inside the export folder"},
      {"a symbolic link", small_plan("x"), (f.guides / "link.pdf").string(),
       "A file can only be saved over a regular file, not a symbolic link"},
  };
  // The column in the first row follows from the text: {"title": has 9 characters, so the value is
  // missed at column 10. The oversized row wraps max_bytes spaces in two brackets and so exceeds
  // the limit by 2 bytes.
  for (const auto& c : cases) {
    Response r = export_plan_call(f, c.plan, c.path);
    EXPECT_FALSE(r.ok) << c.why;
    EXPECT_EQ(r.error.substr(0, c.message.size()), c.message) << c.why << ": " << r.error;
  }
  // One check for each place where a refused row could have left a file: outside, in the export
  // folder, behind the link, and one level up in docs.
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(f.guides / "a.pdf"));
  EXPECT_FALSE(fs::exists(f.dir.path / "target.pdf"));
  EXPECT_FALSE(fs::exists(f.dir.path / "docs" / "up.pdf"));
  Request open;
  open.name = "open_exported_plan";
  // Refused exports must not count as a last plan.
  EXPECT_EQ(f.table.call(open).error, "No master plan exported yet");

  // A path chosen in a save dialog may be anywhere.
  remember_saved_path(f.state, outside.string());
  // The same path was refused in the loop above; now that it is remembered, the export goes
  // through.
  Response r = export_plan_call(f, small_plan("x"), outside.string());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(fs::exists(outside));
}
