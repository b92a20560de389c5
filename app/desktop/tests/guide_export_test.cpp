// export_guide and guide_progress through the command table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <set>
#include <thread>

#include "tw/testing/capture.hpp"
#include "fixture_pack.hpp"
#include "tw/commands.hpp"
#include "tw/export_files.hpp"
#include "tw/guide_export.hpp"

using namespace tw;
using namespace tw::testing;
namespace fs = std::filesystem;

namespace {

// Delaware's three real county ids, so the drawings are real.
constexpr const char* kDelaware = R"(
ALTER TABLE zoning ADD COLUMN summary TEXT;
ALTER TABLE kvth_stages ADD COLUMN name TEXT;
INSERT INTO states(fips, abbr, name, solvane_score) VALUES('10','DE','Delaware',6.0);
INSERT INTO counties(fips, state, name, full_name, score_overall) VALUES
  ('10001','DE','Kent','Kent County',6.1),('10003','DE','New Castle','New Castle County',5.0),
  ('10005','DE','Sussex','Sussex County',NULL);
)";

// Members are built in the order they stand: the two environment values are set before AppState is
// constructed, dir exists before state takes a path inside it, and table comes last because it
// refers to state.
class GuideExport : public ::testing::Test {
 protected:
  ScopedEnv resources{"TARNWICK_RESOURCES", (fs::path(TW_BINARY_DIR) / "bin/resources").string()};
  ScopedEnv imagery{"TW_IMAGERY", "/nonexistent-imagery"};
  TempDir dir;
  AppState state{dir.path / "data", fs::path(TW_BINARY_DIR) / "bin/resources/free-2026.sqlite"};
  CommandTable table{state};

  void SetUp() override { register_commands(table); }

  // Opens the fixture as the open pack without the install checks, so that a broken pack reaches
  // the composer's own checks.
  void open_fixture(const std::string& extra = "") {
    // extra runs after the schema and the Delaware rows, so a test can drop a column or overwrite
    // a value that is already there.
    auto conn = connection_from_image(image_from_sql(pack_schema_sql() + kDelaware + extra), true);
    // A failed ASSERT leaves this helper, not the test that called it; state.pack then keeps what
    // it held before.
    ASSERT_TRUE(conn.ok()) << conn.error().message();
    std::lock_guard lock(state.pack_mutex);
    state.pack = OpenPack{std::move(*conn), 2026, false};
  }
  Response run(const std::string& name, Json args = Json::object()) {
    Request req;
    req.name = name;
    req.args = std::move(args);
    return table.call(std::move(req));
  }
  Response export_guide(const std::string& sku, const std::string& path) {
    return run("export_guide", Json{{"sku", sku}, {"path", path}});
  }
  // A pack command answers: the lock is free.
  bool lock_free() {
    // Must be called from a thread that does not hold the mutex. The result says whether the lock
    // could be taken at that moment, and the lock is given back at once.
    if (!state.pack_mutex.try_lock()) return false;
    state.pack_mutex.unlock();
    return true;
  }
};

// A read that fails turns into the text "<missing>", so a comparison fails with something readable
// in the log.
std::string slurp(const fs::path& p) {
  auto r = read_file(p);
  return r ? *r : "<missing>";
}

// Runs one table of refusals against the same kept file. After each one the old content, the pack
// lock and the progress list must look as if the export had not been asked for.
TEST_F(GuideExport, FailuresLeaveAnExistingFileAndTheLockAsTheyWere) {
  const fs::path kept = dir.path / "kept.pdf";
  write_bytes(kept, "old guide");
  fs::create_directories(dir.path / "a-folder");
  // Chosen in a save dialog: the rule lets these through to the checks after it.
  for (const fs::path& p : {kept, dir.path / "a-folder", dir.path / "no-folder/g.pdf"})
    remember_saved_path(state, p.string());
  struct Case {
    // false closes the pack for this case; true opens a fresh fixture pack.
    bool pack;
    std::string sku;
    // A std::string, because one case holds a NUL: "/x\0y.pdf" is given with its length of 8,
    // where a plain literal would end after "/x".
    std::string path;
    std::string message;
  } cases[] = {
      {false, "guide:state:DE", kept.string(), "No data pack is open"},
      {true, "guide:state:C", kept.string(), "unknown guide sku guide:state:C"},
      {true, "TW26-S-DE", kept.string(), "unknown guide sku TW26-S-DE"},
      {true, "guide:county:99999", kept.string(), "county 99999 is not in this pack"},
      {true, "guide:state:ZZ", kept.string(), "state ZZ is not in this pack"},
      {true, "guide:state:DE", "", "A file can only be saved to an absolute path"},
      {true, "guide:state:DE", "de.pdf", "A file can only be saved to an absolute path"},
      {true, "guide:state:DE", std::string("/x\0y.pdf", 8),
       "A file can only be saved to a path without a NUL character"},
      {true, "guide:state:DE", (dir.path / "not-chosen.pdf").string(),
       "A file can only be saved where you chose in a save dialog or inside the export folder"},
      {true, "guide:state:DE", (dir.path / "a-folder").string(),
       "A file can only be saved over a regular file"},
      {true, "guide:state:DE", (dir.path / "no-folder/g.pdf").string(),
       "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    if (c.pack)
      open_fixture();
    else {
      // The guard ends with this block, so the lock is free again before export_guide runs and
      // before lock_free tries it on this same thread.
      std::lock_guard lock(state.pack_mutex);
      state.pack.reset();
    }
    Response r = export_guide(c.sku, c.path);
    EXPECT_FALSE(r.ok) << c.sku << " " << c.path;
    EXPECT_EQ(r.error, c.message) << c.sku << " " << c.path;
    EXPECT_EQ(slurp(kept), "old guide") << c.message;
    EXPECT_TRUE(lock_free()) << c.message;
    // A failed export must also leave the progress list, or the app would go on showing it as
    // running.
    EXPECT_EQ(run("guide_progress").value, Json::array()) << c.message;
  }
  EXPECT_FALSE(fs::exists(dir.path / "no-folder"));  // no folder is made
  // Nothing else was left in the folder: no temporary file survives a failure.
  std::set<std::string> names;
  // The listing also shows that nothing has created the state's "data" folder by now; if something
  // did, this exact comparison would fail.
  for (const auto& e : fs::directory_iterator(dir.path)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"a-folder", "kept.pdf"}));
}

TEST_F(GuideExport, ABrokenPackFailsWithAMessage) {
  // Without this the path rule would refuse g.pdf, and the message would not be about the pack.
  remember_saved_path(state, (dir.path / "g.pdf").string());
  open_fixture("ALTER TABLE counties DROP COLUMN full_name;");
  EXPECT_EQ(export_guide("guide:state:DE", (dir.path / "g.pdf").string()).error,
            "this pack's counties table has no column full_name");
  // SQLite keeps text it cannot convert even in a numeric column, so the UPDATE succeeds and the
  // bad value is first met by the export.
  open_fixture("UPDATE counties SET rainfall_in = 'wet';");
  EXPECT_EQ(export_guide("guide:state:DE", (dir.path / "g.pdf").string()).error,
            "the counties column rainfall_in holds a value that is not a number");
  EXPECT_TRUE(lock_free());
  EXPECT_FALSE(fs::exists(dir.path / "g.pdf"));
}

TEST_F(GuideExport, ArgumentsOfTheWrongKind) {
  open_fixture();
  EXPECT_EQ(run("export_guide", Json{{"sku", "guide:state:DE"}}).error,
            "invalid args `path` for command `export_guide`: missing required key path");
  // The relative path would be refused too, but the wrong kind of sku is reported first.
  EXPECT_EQ(run("export_guide", Json{{"sku", 5}, {"path", "x.pdf"}}).error,
            "invalid args `sku` for command `export_guide`: expected a string");
}

// Drives GuideExports with a clock the test owns. The lambda captures now by reference, so adding
// to the variable moves time for the running exports.
TEST(GuideExports, ProgressAnswerShape) {
  auto now = std::chrono::steady_clock::time_point{};
  GuideExports exports([&] { return now; });
  EXPECT_EQ(exports.snapshot(), Json::array());
  const auto a = exports.begin("guide:state:TX");
  now += std::chrono::milliseconds(1500);
  const auto b = exports.begin("guide:county:06037");
  exports.update(a, "composing", 40, 254);
  now += std::chrono::milliseconds(20);
  // The first export began at 0 and the clock stands at 1500 + 20, so it shows 1520 ms; the second
  // began at 1500 and shows 20. An export without an update yet is "waiting" with 0 of 0.
  EXPECT_EQ(
      exports.snapshot().dump(),
      R"([{"done":40,"elapsed_ms":1520,"sku":"guide:state:TX","stage":"composing","total":254},)"
      R"({"done":0,"elapsed_ms":20,"sku":"guide:county:06037","stage":"waiting","total":0}])");
  exports.end(a);
  exports.update(a, "writing", 1, 1);  // an ended export stays ended
  exports.end(b);
  EXPECT_EQ(exports.snapshot(), Json::array());
}

// A real export of the free pack's smallest state, watched through guide_progress.
TEST_F(GuideExport, FreePackDelawareWritesTheWholeGuide) {
  ASSERT_TRUE(open_free(state).ok());
  // Inside the export folder, no save dialog needed; ".." is resolved before the rule is applied.
  ScopedEnv docs{"XDG_DOCUMENTS_DIR", (dir.path / "docs").string()};
  fs::create_directories(dir.path / "docs" / "Guides" / "sub");
  const fs::path kept = dir.path / "docs" / "Guides" / "de.pdf";
  // The sub folder has to exist for ".." to lead back out of it; the path then names the same file
  // as kept.
  const std::string given = (dir.path / "docs" / "Guides" / "sub" / ".." / "de.pdf").string();
  write_bytes(kept, "old guide");

  std::atomic<bool> done{false};
  // The export call returns when the guide is done, so it runs on a second thread while this one
  // polls guide_progress. done is set after the response exists, which ends the polling loop.
  auto result = std::async(std::launch::async, [&] {
    Response r = export_guide("guide:state:de", given);
    done = true;
    return r;
  });
  std::vector<std::string> stages;
  bool free_while_typesetting = false, saw_typesetting = false;
  while (!done) {
    Json p = run("guide_progress").value;
    if (!p.empty()) {
      const std::string stage = p[0]["stage"];
      // Repeated answers collapse: waiting, waiting, composing is stored as waiting, composing.
      if (stages.empty() || stages.back() != stage) stages.push_back(stage);
      // The lock is tried once, right after the first answer that says typesetting.
      if (stage == "typesetting" && !saw_typesetting) {
        saw_typesetting = true;
        free_while_typesetting = lock_free();
      }
      EXPECT_EQ(p[0]["sku"], "guide:state:de");
    }
    // A stage shorter than the pause can be missed, which is why the order check below allows
    // gaps.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Response r = result.get();
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["path"], given);  // echoed unchanged
  const auto info = capture({"pdfinfo", kept.string()});
  const auto at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  // The 6 skips "Pages:"; stoul passes over the blanks and stops after the digits.
  EXPECT_EQ(std::stoul(info.substr(at + 6)), r.value["pages"].get<unsigned>());
  EXPECT_GT(r.value["pages"].get<unsigned>(), 1u);

  ASSERT_FALSE(stages.empty());
  const std::vector<std::string> order = {"waiting", "composing", "typesetting", "writing"};
  std::size_t last = 0;
  for (const auto& s : stages) {  // stages only move forward
    const auto at_stage = std::find(order.begin(), order.end(), s);
    ASSERT_NE(at_stage, order.end()) << s;
    // Positions may repeat or jump ahead but not fall: waiting (0) then typesetting (2) passes,
    // and composing (1) after that would fail.
    EXPECT_GE(static_cast<std::size_t>(at_stage - order.begin()), last) << s;
    last = static_cast<std::size_t>(at_stage - order.begin());
  }
  EXPECT_TRUE(saw_typesetting);
  EXPECT_TRUE(free_while_typesetting) << "the pack lock is held while the guide typesets";
  EXPECT_EQ(run("guide_progress").value, Json::array());
}

}  // namespace
