#include "tw/typeset.hpp"
#include "tw/typeset_cli.hpp"

#include <gtest/gtest.h>

#include "tw/testing/pdf.hpp"
#include "tw/testing/temp_dir.hpp"
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace tw {
namespace {

namespace fs = std::filesystem;

using tw::testing::capture;
using tw::testing::has;
using tw::testing::Pdf;

// Every folder these tests make sits in one private folder of this process, removed when the
// tests end, whether they passed or failed (ctest runs each test in a process of its own).
const fs::path& run_root() {
  // Built on the first call and destroyed at process exit, so paths handed out by the helpers
  // below stay usable for the whole of a test.
  static const tw::testing::TempDir root("typeset");
  return root.path;
}

// Gives back an empty folder on every call: a second call with the same tag deletes what the first
// one left. Loops lean on this to start each case clean, so a path from an earlier call with that
// tag must no longer be needed.
fs::path temp_dir(const std::string& tag) {
  fs::path dir = run_root() / tag;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The stream is a temporary that is destroyed at the end of its statement, which flushes and
// closes the file before another process opens it. Two documents that must exist side by side need
// different tags, because the folder is emptied first.
fs::path write_pdf(const Rendered& r, const std::string& tag) {
  fs::path path = temp_dir(tag) / "out.pdf";
  std::ofstream(path, std::ios::binary) << r.pdf;
  return path;
}

int pdfinfo_pages(const fs::path& pdf) { return Pdf{pdf}.info_pages(); }

std::string pdftext(const fs::path& pdf, int page = 0) { return Pdf{pdf}.text(page); }

// The base font names pdffonts lists (subset prefix removed).
std::vector<std::string> pdf_fonts(const fs::path& pdf) {
  std::vector<std::string> names;
  std::istringstream in(capture({"pdffonts", pdf.string()}));
  std::string line;
  int row = 0;
  while (std::getline(in, line)) {
    // The first two rows are the table's column titles and the dashes under them, not fonts.
    if (++row <= 2 || line.empty()) continue;
    // The name is the first column and ends at the first space. A subset such as
    // "ABCDEF+Caveat-Regular" then loses everything up to the plus sign and becomes
    // "Caveat-Regular".
    std::string name = line.substr(0, line.find(' '));
    if (auto plus = name.find('+'); plus != std::string::npos) name = name.substr(plus + 1);
    names.push_back(name);
  }
  return names;
}

// Fixture for the tests that need the resources folder. The last argument 0 of setenv keeps a
// TARNWICK_RESOURCES that is already set, so a run can point at other resources. The dump variable
// is cleared before the first test, so that a value from the developer's shell does not make every
// test write files.
class Typeset : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TARNWICK_RESOURCES", TW_BINARY_DIR "/bin/resources", 0);
    ::unsetenv("TW_GUIDE_DUMP");
  }
  // Runs after a failed ASSERT as well, so a test that set the variable and stopped half way does
  // not switch dumping on for the next one.
  void TearDown() override { ::unsetenv("TW_GUIDE_DUMP"); }
};

TEST_F(Typeset, PageCountAgreesWithThePdf) {
  struct Case {
    std::string main;
    std::uint32_t pages;
  };
  // The twelve-page case ends in a weak page break, which must not add an empty thirteenth page.
  // The last case puts a false count of 999 in the title and another of 77 in a link, while the
  // document has one page.
  for (const Case& c : std::vector<Case>{
           {"Hello", 1},
           {"One #pagebreak() Two #pagebreak() Three", 3},
           {"#for i in range(12) [Page #i #pagebreak(weak: true)]", 12},
           // Text that reads like a page tree must not count.
           {"#set document(title: \"/Type /Pages /Count 999 "
            ">>\")\n#link(\"https://x.org/Type/Pages/Count 77\")[x]",
            1},
       }) {
    auto r = typeset(c.main, {});
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(r->pages, c.pages) << c.main;
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the whole PDF. The same idiom is used on messages and font names further down.
    EXPECT_EQ(r->pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdfinfo_pages(write_pdf(*r, "pages")), int(c.pages)) << c.main;
  }
}

TEST_F(Typeset, CompileFailuresCarryThePrefixAndTheDiagnostics) {
  struct Case {
    std::string main;
    std::string mentions;
  };
  for (const Case& c : std::vector<Case>{
           {"#image(\"nope.png\")", "nope.png"},
           {"#let x = ", "main.typ:1"},
           {"#json(\"data.json\").missing", "data.json"},
           {"#assert(1 == 2, message: \"template check\")", "template check"},
           {"#text(font: \"No Such Face\")[x]\n#let x = ", "main.typ:2"},
       }) {
    auto r = typeset(c.main, {});
    ASSERT_FALSE(r.ok()) << c.main;
    const std::string& msg = r.error().message();
    EXPECT_EQ(msg.rfind("typesetting failed: ", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
    EXPECT_EQ(msg.find("warning"), std::string::npos) << msg;  // warnings are left out
  }
}

TEST_F(Typeset, CallerFilesAreReadByNameAndFixedFilesWin) {
  // Two of these would break the document if they were used: the caller's paper.jpg cannot be
  // decoded and the caller's atlas.typ panics on import. That typeset() succeeds therefore shows
  // that the fixed files of those names won. The name "./nested//deep/x.json" is read back as
  // "nested/deep/x.json", which shows that names are normalised before lookup.
  std::vector<VirtualFile> files = {
      {"data.json", R"({"name": "Juniper"})"},
      {"maps/us.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)"},
      {"./nested//deep/x.json", R"({"v": 7})"},
      {"paper.jpg", "not a jpeg at all"},
      {"atlas.typ", "#panic(\"caller atlas\")"},
  };
  auto r = typeset(R"(#import "atlas.typ": *
#let d = json("data.json")
#d.name #json("nested/deep/x.json").v
#image("maps/us.svg", width: 1cm)
#image("paper.jpg", width: 2cm)
#image("systems/yurt.png", width: 1cm)
#text(fill: marker)[marked])",
                   files);
  ASSERT_TRUE(r.ok()) << r.error().message();
  std::string text = pdftext(write_pdf(*r, "files"));
  // "Juniper" comes out of data.json and 7 out of the nested file, so both were really read.
  EXPECT_TRUE(has(text, "Juniper 7")) << text;
}

TEST_F(Typeset, OnlyTheEmbeddedFontsAreUsed) {
  // Asks for families outside the embedded set in running text and inside an SVG, since a
  // picture's text could find its fonts by another way. The text must still be set, in one of the
  // embedded families.
  auto r = typeset(R"(#set text(font: "DejaVu Sans")
Installed on the machine, never seen.
#text(font: "Liberation Serif")[Nor this.]
#image(bytes("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='40'><text x='4' y='30' font-family='DejaVu Sans' font-size='20'>svg text</text></svg>"))
#text(font: "IBM Plex Sans", weight: "semibold")[cond] #text(font: "IBM Plex Mono")[mono]
#text(font: "Caveat", weight: 700)[ideal])",
                   {});
  ASSERT_TRUE(r.ok()) << r.error().message();
  auto fonts = pdf_fonts(write_pdf(*r, "fonts"));
  // Without this check an empty list would pass the loop below without testing anything.
  ASSERT_FALSE(fonts.empty());
  static const std::regex ours("^(SourceSerif4|IBMPlexSansCond|IBMPlexMono|Caveat).*");
  for (const auto& f : fonts) EXPECT_TRUE(std::regex_match(f, ours)) << f;
}

TEST_F(Typeset, TheEngineSeesTheEightFacesUnderTheBrandFamilies) {
  auto engine = default_typeset_engine();
  ASSERT_TRUE(engine.ok()) << engine.error().message();
  ASSERT_TRUE((*engine)->warm().ok());
  // A multiset ignores the order in which the faces are listed but still counts a face that is
  // listed twice, which a plain set would hide.
  std::multiset<std::string> faces;
  std::istringstream in((*engine)->font_faces());
  for (std::string line; std::getline(in, line);) faces.insert(line);
  std::multiset<std::string> expected = {
      "Source Serif 4\tnormal\t400\t1000", "Source Serif 4\titalic\t400\t1000",
      "IBM Plex Sans\tnormal\t500\t750",   "IBM Plex Sans\tnormal\t600\t750",
      "IBM Plex Sans\tnormal\t700\t750",   "IBM Plex Mono\tnormal\t400\t1000",
      "IBM Plex Mono\tnormal\t500\t1000",  "Caveat\tnormal\t400\t1000",
  };
  EXPECT_EQ(faces, expected);
}

// A warm-up document that stops compiling (a fixed file renamed, a template that no longer
// imports alone) fills no cache, and nothing else would say so.
TEST_F(Typeset, TheWarmUpDocumentCompilesWithEveryFixedFileAndFace) {
  auto engine = default_typeset_engine();
  ASSERT_TRUE(engine.ok()) << engine.error().message();
  ASSERT_TRUE((*engine)->warm().ok());
  auto fixed = fixed_guide_files();
  ASSERT_TRUE(fixed.ok()) << fixed.error().message();
  std::string faces = (*engine)->font_faces();
  auto r = typeset_with(**engine, warm_up_main(faces, **fixed), {});
  ASSERT_TRUE(r.ok()) << r.error().message();
  // Each face is its own font in the PDF.
  auto fonts = pdf_fonts(write_pdf(*r, "warm-up"));
  // The faces are separated by newlines with none after the last, hence the + 1: eight faces hold
  // seven newlines. A trailing newline in font_faces() would make this expect one font too many.
  EXPECT_EQ(fonts.size(), std::size_t(std::count(faces.begin(), faces.end(), '\n') + 1));
}

TEST_F(Typeset, BoldSourceSerifIsItsOwnInstance) {
  auto regular = typeset("#text(font: \"Source Serif 4\")[Plain words]", {});
  auto both = typeset(
      "#text(font: \"Source Serif 4\")[Plain words] #text(font: \"Source Serif 4\", weight: "
      "\"bold\")[Bold words]",
      {});
  ASSERT_TRUE(regular.ok() && both.ok());
  // Counts the fonts in the PDF whose name starts with SourceSerif4, whatever weight or style
  // follows in the name.
  auto count = [](const Rendered& r, const std::string& tag) {
    auto fonts = pdf_fonts(write_pdf(r, tag));
    return std::count_if(fonts.begin(), fonts.end(),
                         [](const std::string& f) { return f.rfind("SourceSerif4", 0) == 0; });
  };
  EXPECT_EQ(count(*regular, "regular"), 1);
  // The bold weight is an instance of the variable font of its own, not the regular one drawn
  // thicker.
  EXPECT_EQ(count(*both, "bold"), 2);
}

TEST_F(Typeset, BrandKitHelpers) {
  struct Case {
    std::string expr;
    std::string expected;  // a Typst expression
  };
  // Each row pairs a Typst expression with the value it must equal. The numbers sit on edges: 2.5
  // rounds up to "3", -0.04 at one digit gives "0.0" without a minus sign, and negative amounts
  // use the character U+2212, not a hyphen. kmoney switches to thousands at 10000, so 9999 stays
  // "$9,999". A margin is the difference of the two shares, 54.2 - 44.1 = 10.1 giving "R+10.1",
  // and is none when a share is missing.
  const std::vector<Case> cases = {
      {"num(1234567.891, digits: 2)", "\"1,234,567.89\""},
      {"num(-0.5, digits: 1)", "\"\u22120.5\""},
      {"num(2.5)", "\"3\""},
      {"num(7, digits: 2)", "\"7.00\""},
      {"num(999)", "\"999\""},
      {"num(-0.04, digits: 1)", "\"0.0\""},
      {"num(none)", "\"n/a\""},
      {"money(1500)", "\"$1,500\""},
      {"money(none)", "\"n/a\""},
      {"kmoney(2450000)", "\"$2.5M\""},
      {"kmoney(9999)", "\"$9,999\""},
      {"kmoney(10000)", "\"$10k\""},
      {"kmoney(-2500)", "\"$\u22122,500\""},
      {"pct(12.345)", "\"12.3%\""},
      {"pct(none)", "\"n/a\""},
      {"unit(3.25, \"in\", digits: 1)", "\"3.3 in\""},
      {"deg(71.6)", "\"72°F\""},
      {"margin((pres_rep_pct: 54.2, pres_dem_pct: 44.1))", "\"R+10.1\""},
      {"margin((pres_rep_pct: 40, pres_dem_pct: 57.5))", "\"D+17.5\""},
      {"margin((pres_rep_pct: 48.3, pres_dem_pct: 48.3))", "\"Even\""},
      {"margin((pres_rep_pct: 48.3,))", "none"},
      {"margin(none)", "none"},
      {"grade(6.5)", "\"A\""},
      {"grade(6.49)", "\"B\""},
      {"grade(3.49)", "\"F\""},
      {"grade(none)", "\"–\""},
      {"gcol(7, grade-ink: (A: \"#2F5D3A\"))", "rgb(\"#2F5D3A\")"},
      {"gcol(1, grade-ink: (A: \"#2F5D3A\"))", "muted"},
      {"score-color(10, bands: bands)", "rgb(\"#00000a\")"},
      {"score-color(0, bands: bands)", "rgb(\"#000001\")"},
      {"score-color(3.5, bands: bands)", "rgb(\"#000002\")"},
      {"score-color(none, bands: bands)", "paper-dk"},
      {"score-ink(3.4)", "cream"},
      {"score-ink(5)", "ink"},
      {"score-ink(none)", "ink"},
      {"county-words(\"AK\")", "(\"borough\", \"boroughs\")"},
      {"county-words(\"AS\")", "(\"county\", \"districts\")"},
      {"county-words(\"TX\")", "(\"county\", \"counties\")"},
      {"land-short(\"nass\")", "\"Farmland value / acre\""},
      {"land-short(none)", "\"Land value / acre\""},
      {"settlements.peri_urban.label", "\"Peri-urban\""},
      {"settle-icon(\"village\")", "none"},
      {"paper", "rgb(\"#EFE9DC\")"},
      {"paper-dk", "rgb(\"#E2D9C6\")"},
      {"card", "rgb(\"#FBF8F1\")"},
      {"cream", "rgb(\"#F6F3EA\")"},
      {"ink", "rgb(\"#1D2A22\")"},
      {"ink-soft", "rgb(\"#4A5A4E\")"},
      {"muted", "rgb(\"#6B766A\")"},
      {"marker", "rgb(\"#C8553D\")"},
      {"gold", "rgb(\"#D9A441\")"},
      {"forest", "rgb(\"#1F3B2A\")"},
      {"green", "rgb(\"#2F5D3A\")"},
      {"sage", "rgb(\"#9AA98A\")"},
      {"moss", "rgb(\"#5B6B3A\")"},
      {"sand", "rgb(\"#D9C39A\")"},
      {"clay", "rgb(\"#B5764A\")"},
      {"water", "rgb(\"#6E9FB5\")"},
      {"plate-ink", "rgb(\"#1D2A22\").transparentize(6%)"},
      {"shadow-edge", "rgb(\"#1D2A22\").transparentize(86%)"},
      {"hair", "rgb(\"#1D2A22\").transparentize(84%)"},
      {"(serif, cond, mono)", "(\"Source Serif 4\", \"IBM Plex Sans\", \"IBM Plex Mono\")"},
      {"sys.inputs", "(:)"},  // the engine gets no inputs
  };
  // Each band has a colour of its own, so the colour that comes back tells which band was picked.
  // A score of 3.5 ends the first band and starts the second, and must get the second one's
  // #000002: a band includes its lower end. The top score 10 has no band after it and must still
  // get the last one.
  std::string main =
      "#import \"atlas.typ\": *\n"
      "#let bands = ((from: 0, to: 3.5, grade: \"F\", colour: \"#000001\"), (from: 3.5, to: 4.5, "
      "grade: \"D\", "
      "colour: \"#000002\"), (from: 6.5, to: 10, grade: \"A\", colour: \"#00000a\"))\n";
  // Each row becomes one assertion in a single document, which is far quicker than a compile per
  // row. The message carries the row's index, worked out from its address, so c has to stay a
  // reference into the vector: the address of a copy would give a meaningless number. Compilation
  // stops at the first failing assertion, so later wrong rows show up only once that one is
  // mended.
  for (const auto& c : cases)
    main += "#assert.eq(" + c.expr + ", " + c.expected + ", message: \"" + "case " +
            std::to_string(&c - cases.data()) + "\")\n";
  main += "Helpers hold.";
  auto r = typeset(main, {});
  ASSERT_TRUE(r.ok()) << r.error().message();

  // The harness itself: a wrong expectation must fail the run.
  auto wrong = typeset("#import \"atlas.typ\": *\n#assert.eq(kmoney(10000), \"$10,000\")", {});
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().message().rfind("typesetting failed: ", 0), 0u);
}

TEST_F(Typeset, BrandKitPartsRender) {
  auto r = typeset(R"(#import "atlas.typ": *
#set page(background: paper-bg)
#wordmark() #wordmark(fill: cream) #mark(cream: true)
#kicker[Kicker line] #ticker("03", "Six maps")
#stat-card("$2.5M", "Land value", note: "median")
#badge("A") #score-badge(7.2, bands: ((from: 0, to: 10, grade: "A", colour: "#2F5D3A"),))
#caption("A caption", source: "the source") #source("Source line")
#fig("First figure", source: "somewhere") #fig("Second figure")
#stat("Median rent", "$1,100") #stat("Households", 12345) #label-text("Label"))",
                   {});
  ASSERT_TRUE(r.ok()) << r.error().message();
  std::string text = pdftext(write_pdf(*r, "parts"));
  // The needles are the text as printed, not as passed in: "Kicker line" must come out in
  // capitals, the two figures must be numbered in turn, and the integer 12345 must appear without
  // a thousands separator.
  for (const char* needle :
       {"TARN", "WICK", "KICKER LINE", "SIX MAPS", "$2.5M", "LAND VALUE", "7.2",
        "FIG. 1 · FIRST FIGURE", "FIG. 2 · SECOND FIGURE", "MEDIAN RENT", "12345"})
    EXPECT_TRUE(has(text, needle)) << needle << "\n" << text;
}

TEST_F(Typeset, RunningHeaderFollowsTheChapterMarkers) {
  auto r = typeset(R"(#import "atlas.typ": *
#show: guide-doc.with(title: "Vermont Solvane Guide 2026", running: "Vermont", year: "2026")
Cover
#pagebreak()
#chapter("01", "How to use", "Tarnwick")
Chapter one starts
#pagebreak()
Still chapter one
#pagebreak()
#bare-page()
A bare page
#pagebreak()
#chapter("02", "Six maps", "NOAA")
Chapter two
#chapter("03", "Every county, ranked", "Census")
Chapter three starts mid-page
#pagebreak()
Still chapter three)",
                   {});
  ASSERT_TRUE(r.ok()) << r.error().message();
  // The checks below go by page number, so a different page count would make them all misleading;
  // the test stops here instead.
  ASSERT_EQ(r->pages, 6u);
  fs::path pdf = write_pdf(*r, "chapters");
  auto page = [&](int n) { return pdftext(pdf, n); };
  // The cover comes before any chapter marker and must carry no running header.
  EXPECT_FALSE(has(page(1), "Solvane Guide"));
  EXPECT_TRUE(has(page(2), "HOW TO USE"));
  EXPECT_TRUE(has(page(2), "VERMONT · SOLVANE GUIDE 2026"));
  EXPECT_TRUE(has(page(2), "Sources: TARNWICK"));
  // Page 3 has no marker of its own; its header has to be carried over from the chapter that began
  // on page 2.
  EXPECT_TRUE(has(page(3), "HOW TO USE")) << page(3);
  EXPECT_TRUE(has(page(3), "Data as of 2026."));
  // The bare page still falls within chapter one, yet must show neither its header nor its footer.
  EXPECT_FALSE(has(page(4), "HOW TO USE"));
  EXPECT_FALSE(has(page(4), "Data as of"));
  // A chapter that starts mid-page leaves the page's header to the chapter at its top; the
  // footer cites both.
  EXPECT_TRUE(has(page(5), "SIX MAPS"));
  EXPECT_FALSE(has(page(5), "EVERY COUNTY, RANKED")) << page(5);
  EXPECT_TRUE(has(page(5), "Sources: NOAA; CENSUS"));
  EXPECT_TRUE(has(page(6), "EVERY COUNTY, RANKED"));
  EXPECT_FALSE(has(page(6), "SIX MAPS"));
  EXPECT_TRUE(has(page(6), "Sources: CENSUS"));
}

TEST_F(Typeset, DumpWritesEveryFileInto) {
  // Neither "fresh" nor "folder" exists yet, so the dump has to create the whole chain of folders.
  fs::path dir = temp_dir("dump") / "fresh" / "folder";
  ::setenv("TW_GUIDE_DUMP", dir.c_str(), 1);
  std::string main = "#json(\"data.json\").k";
  // The document reads only data.json. The other two files must be dumped all the same, because
  // the dump holds what was handed over and not what was used.
  auto r = typeset(
      main, {{"data.json", R"({"k": "v"})"}, {"maps/us.svg", "<svg/>"}, {"paper.jpg", "caller"}});
  ASSERT_TRUE(r.ok()) << r.error().message();
  for (const char* name : {"main.typ", "atlas.typ", "data.json", "maps/us.svg", "paper.jpg",
                           "mark.svg", "mark-cream.svg", "systems-fit.json"})
    EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
  std::size_t pictures = 0;
  // The comparison adds 1 for a PNG and 0 for anything else, so other files in the folder do not
  // upset the count.
  for (const auto& e : fs::directory_iterator(dir / "systems"))
    pictures += e.path().extension() == ".png";
  EXPECT_EQ(pictures, 34u);
  std::ifstream in(dir / "main.typ");
  std::string dumped((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(dumped, main);
  // The fixed paper texture is written after the caller's file of the same name.
  EXPECT_NE(fs::file_size(dir / "paper.jpg"), std::string("caller").size());
}

TEST_F(Typeset, DumpFailureStopsTheRunWithTheSystemError) {
  // The dump folder is placed below a regular file, so it cannot be created whatever the user's
  // rights are. Taking away write permission would not stop a run as root.
  fs::path base = temp_dir("dumpfail");
  std::ofstream(base / "plain-file") << "x";
  ::setenv("TW_GUIDE_DUMP", (base / "plain-file" / "dump").c_str(), 1);
  auto r = typeset("Hello", {{"data.json", "{}"}});
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().message().find("Not a directory"), std::string::npos) << r.error().message();
  // That prefix is kept for failures of the typesetting itself; here the run ended before it.
  EXPECT_EQ(r.error().message().find("typesetting failed"), std::string::npos);
}

TEST_F(Typeset, DumpWritesInOrderAndStopsAtTheFirstFailure) {
  // A caller file named like a folder of a later file makes that later write fail: what was
  // written before it stays, nothing after it is written, and nothing is typeset.
  struct Case {
    std::vector<std::string> caller;
    std::vector<std::string> written, not_written;
  };
  // Together the cases pin the order of writing. In the first, "blocker" is a file when
  // "blocker/two.json" needs it as a folder, so neither three.json nor main.typ follows. In the
  // second, a caller's file named "systems" stands in the way of the pictures only, and everything
  // else is already there, so the pictures come after the main source and the other fixed files.
  for (const Case& c : std::vector<Case>{
           {{"one.json", "blocker", "blocker/two.json", "three.json"},
            {"one.json", "blocker"},
            {"three.json", "main.typ", "atlas.typ"}},
           {{"one.json", "systems"},
            {"one.json", "systems", "main.typ", "atlas.typ", "paper.jpg", "mark.svg",
             "mark-cream.svg", "systems-fit.json"},
            {}},
       }) {
    // Emptied for each case; otherwise one.json from the first case could pass for a file written
    // in the second.
    fs::path dir = temp_dir("dumporder");
    ::setenv("TW_GUIDE_DUMP", dir.c_str(), 1);
    std::vector<VirtualFile> files;
    for (const auto& name : c.caller) files.push_back({name, "{}"});
    auto r = typeset("Hello", files);
    ASSERT_FALSE(r.ok()) << c.caller.back();
    EXPECT_EQ(r.error().message(), "Not a directory (os error 20)");
    for (const auto& name : c.written) EXPECT_TRUE(fs::is_regular_file(dir / name)) << name;
    for (const auto& name : c.not_written) EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
}

TEST_F(Typeset, EmptyDumpVariableWritesNothing) {
  // If the empty value were taken for a path, the files would land in the current folder. The test
  // therefore moves into an empty one and checks that it stays empty.
  fs::path cwd = fs::current_path();
  fs::path dir = temp_dir("nodump");
  fs::current_path(dir);
  ::setenv("TW_GUIDE_DUMP", "", 1);
  auto r = typeset("Hello", {{"data.json", "{}"}});
  // Moved back before the first ASSERT, since a failure there leaves the test at once and would
  // leave later tests in the wrong folder.
  fs::current_path(cwd);
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(Typeset, FileNamesThatLeaveTheRootAreRefused) {
  fs::path base = temp_dir("names");
  ::setenv("TW_GUIDE_DUMP", (base / "dump").c_str(), 1);
  // Covers names that climb out, directly or after going down first, an absolute path, the empty
  // name, and "a/..", which names no file but the root itself.
  for (const char* name : {"../x", "maps/../../x", "/etc/x", "", "a/..", "./.."}) {
    std::string n = name;
    auto r = typeset("Hello", {{n, "bytes"}});
    ASSERT_FALSE(r.ok()) << n;
    EXPECT_NE(r.error().message().find("invalid file name"), std::string::npos)
        << r.error().message();
  }
  // This is where "../x" would land when taken from the dump folder. The dump folder itself must
  // be missing too, so a name is refused before anything is written.
  EXPECT_FALSE(fs::exists(base / "x"));
  EXPECT_FALSE(fs::exists(base / "dump"));
  // The explicit length 3 keeps the zero byte and the "b" after it; built from the literal alone,
  // the string would end at "a" and be a valid name.
  auto nul = typeset("Hello", {{std::string("a\0b", 3), "bytes"}});
  EXPECT_FALSE(nul.ok());

  struct Norm {
    std::string in, out;
  };
  // Single dots and doubled slashes drop out, while "x..y" is left alone: two dots mean the parent
  // folder only when they are a whole part of the path.
  for (const Norm& c : std::vector<Norm>{
           {"./a//b.svg", "a/b.svg"}, {"maps/./us.svg", "maps/us.svg"}, {"x..y", "x..y"}}) {
    auto n = normalise_virtual_name(c.in);
    ASSERT_TRUE(n.ok()) << c.in;
    EXPECT_EQ(*n, c.out);
  }
}

TEST_F(Typeset, AJobOverTheInputCapIsRefusedBeforeTheEngineSeesIt) {
  fs::path base = temp_dir("cap");
  ::setenv("TW_GUIDE_DUMP", (base / "dump").c_str(), 1);
  // Each file is well below the cap, and the two contents together come to no more than it, so a
  // check of single files would not refuse this job. The main source and the names come on top.
  const std::string half(kTypesetInputCap / 2, 'x');
  auto r = typeset("Hello", {{"a.txt", half}, {"b.txt", half}});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), kTypesetTooLargeText);
  EXPECT_FALSE(fs::exists(base / "dump"));  // refused before anything else was done
}

// Jobs that wait while one runs: every waiting guide (First) goes before any waiting plan
// (Later), whatever the order they came in; each job waits for its turn on its own thread.
TEST(TypesetTurnsOrder, FirstJobsGoBeforeLaterOnes) {
  TypesetTurns turns;
  // Taken on the test's own thread, so that the jobs queued below have to wait and are all in line
  // before the first of them can run.
  turns.enter(TypesetPriority::First);  // the running job
  std::mutex m;
  std::vector<std::string> order;
  std::vector<std::thread> jobs;
  // Starts a job and returns only once it is seen waiting, which fixes the order of arrival. That
  // works only while the turn is held: a job let straight through might never change waiting(),
  // and the loop would not end. The thread outlives this call, so it takes copies of name and p.
  auto queue = [&](std::string name, TypesetPriority p) {
    const unsigned before = turns.waiting();
    jobs.emplace_back([&, name, p] {
      turns.enter(p);
      {
        // Keeps the vector sound even if the turns under test were to let two jobs through at
        // once.
        std::lock_guard lock(m);
        order.push_back(name);
      }
      turns.leave();
    });
    while (turns.waiting() == before) std::this_thread::yield();  // it is in the queue
  };
  queue("plan 1", TypesetPriority::Later);
  queue("plan 2", TypesetPriority::Later);
  queue("guide 1", TypesetPriority::First);
  queue("guide 2", TypesetPriority::First);
  turns.leave();
  for (auto& j : jobs) j.join();
  ASSERT_EQ(order.size(), 4u);
  // Compared as sets, because the test promises only that both guides precede both plans, not an
  // order within one priority.
  EXPECT_EQ(std::set<std::string>(order.begin(), order.begin() + 2),
            (std::set<std::string>{"guide 1", "guide 2"}));
  EXPECT_EQ(std::set<std::string>(order.begin() + 2, order.end()),
            (std::set<std::string>{"plan 1", "plan 2"}));
  EXPECT_EQ(turns.waiting(), 0u);
}

TEST_F(Typeset, TemplatesLoadByNameFromTheResources) {
  auto main = load_template("guide.typ");
  ASSERT_TRUE(main.ok()) << main.error().message();
  // A mention of data.json serves as the sign that the template's real source was loaded.
  EXPECT_NE(main->find("data.json"), std::string::npos);
  EXPECT_FALSE(load_template("../CMakeLists.txt").ok());
  EXPECT_FALSE(load_template("no-such.typ").ok());
}

TEST_F(Typeset, ConcurrentCallersEachGetTheirOwnDocument) {
  std::vector<std::thread> threads;
  std::vector<std::uint32_t> pages(4, 0);
  for (int i = 0; i < 4; ++i) {
    // The loop variable is captured by value, as it moves on while the thread runs. Each thread
    // writes only its own element of a vector that is not resized, so no lock is needed.
    threads.emplace_back([i, &pages] {
      std::string main =
          "#for p in range(" + std::to_string(i + 1) + ") [page #p #pagebreak(weak: true)]";
      auto r = typeset(main, {});
      // A failure is recorded as 0 pages, which never matches, and is reported after the join: an
      // ASSERT inside a thread would end only that thread's function, not the test.
      pages[std::size_t(i)] = r.ok() ? r->pages : 0;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(pages, (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

// ---- The helper process: crashes, time-outs and restarts --------------------------------------

class TypesetHelper : public Typeset {
 protected:
  // A stand-in helper: announces itself like the real one, then behaves as `on_job` says.
  TypesetEngineConfig fake(const std::string& on_job, std::chrono::milliseconds cpu_limit,
                           std::chrono::milliseconds stall = std::chrono::seconds(30)) {
    fs::path dir = temp_dir("fake");
    fs::path script = dir / "helper.mjs";
    // The first frame holds its length, 2, in four little-endian bytes and then the two bytes
    // counted. The text of on_job is pasted into the callback's body and runs for each chunk that
    // arrives on stdin, whatever the chunk holds.
    std::ofstream(script) << R"(
const ready = Buffer.from([2, 0, 0, 0, 0x52, 0x78]);
process.stdout.write(ready);
process.stdin.on('data', () => { )"
                          << on_job << R"( });
)";
    // Starts from the real configuration and replaces only the script, the limits and the warm-up,
    // so the helper is otherwise launched as in earnest.
    auto cfg = TypesetEngineConfig::from_resources();
    // An ASSERT cannot be used here, because it returns without a value and this function has to
    // return one.
    EXPECT_TRUE(cfg.ok());
    cfg->script = script;
    cfg->job_cpu_limit = cpu_limit;
    cfg->stall_timeout = stall;
    // The stand-ins answer jobs their own way: the warm-up would be one of them.
    cfg->warm_up = false;
    return *cfg;
  }
};

TEST_F(TypesetHelper, ACrashIsAnErrorAndTheNextJobStartsANewHelper) {
  TypesetEngine engine(fake("process.stderr.write('engine fell over\\n'); process.exit(3);",
                            std::chrono::seconds(30)));
  // run() is given pointers to the files, so f has to stay alive for both calls.
  VirtualFile f{"data.json", "{}"};
  auto first = engine.run("Hello", {&f});
  ASSERT_FALSE(first.ok());
  // Only the start is compared, since what the helper wrote to stderr follows it and is looked for
  // separately.
  EXPECT_EQ(first.error().message().rfind(
                "typesetting failed: the typesetting helper stopped (exit code 3)", 0),
            0u)
      << first.error().message();
  EXPECT_NE(first.error().message().find("engine fell over"), std::string::npos);
  // -1 means that no helper is running.
  EXPECT_EQ(engine.pid(), -1);
  // The first helper is gone, so a second exit code 3 can come only from a new one that got the
  // job.
  auto second = engine.run("Hello", {&f});
  ASSERT_FALSE(second.ok());
  EXPECT_NE(second.error().message().find("exit code 3"), std::string::npos);
}

// A job is timed by the helper's processor time: one that works for longer than the stall
// window finishes; one that works past its limit, or hangs without working, is stopped.
TEST_F(TypesetHelper, AJobIsStoppedByItsProcessorTimeOrWhenItStopsWorking) {
  // Works about `ms` of processor time before it answers one page.
  const auto busy = [](const std::string& ms) {
    return "const until = process.cpuUsage().user + " + ms + R"( * 1000;
      while (process.cpuUsage().user < until) {}
      const pdf = Buffer.from('%PDF-stand-in');
      const head = Buffer.alloc(10);
      head.writeUInt32LE(6 + pdf.length, 0); head.write('P', 4, 'latin1');
      head.writeUInt32LE(1, 6);
      process.stdout.write(Buffer.concat([head, pdf]));)";
  };
  using ms = std::chrono::milliseconds;
  // In each failing case the other limit is set far out of reach, so the message shows which of
  // the two fired. In the last case 1500 ms of work outlasts the 1000 ms stall window but stays
  // far below the 60 s of processor time.
  struct Case {
    const char* what;
    std::string on_job;
    ms cpu_limit, stall;
    const char* error;  // "" for a PDF
  } cases[] = {
      {"hangs without working", "/* never answers */", ms(60'000), ms(300),
       "typesetting failed: timed out: no work for 300 ms"},
      {"works past its limit", busy("1e9"), ms(500), ms(30'000),
       "typesetting failed: timed out after 500 ms of processor time"},
      // A window of a whole second: on a loaded machine a working helper can wait its turn for
      // a few hundred milliseconds, which is not a stall.
      {"works longer than the stall window, within its limit", busy("1500"), ms(60'000), ms(1'000),
       ""},
  };
  for (const Case& c : cases) {
    TypesetEngine engine(fake(c.on_job, c.cpu_limit, c.stall));
    // Starts the helper before the job, so that its process id can be noted while it is alive.
    ASSERT_TRUE(engine.warm().ok()) << c.what;
    int pid = engine.pid();
    ASSERT_GT(pid, 0) << c.what;
    auto r = engine.run("Hello", {});
    if (*c.error == 0) {
      ASSERT_TRUE(r.ok()) << c.what << ": " << r.error().message();
      EXPECT_EQ(r->pdf, "%PDF-stand-in") << c.what;
      continue;
    }
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error().message(), c.error) << c.what;
    EXPECT_EQ(engine.pid(), -1) << c.what;
    // Signal 0 delivers nothing and only asks whether the process exists. A process that has ended
    // but has not been waited for still counts as existing, so this also requires the engine to
    // have reaped it.
    EXPECT_NE(::kill(pid, 0), 0) << c.what;  // gone
  }
}

TEST_F(TypesetHelper, AHelperThatCannotStartIsAnError) {
  auto cfg = TypesetEngineConfig::from_resources();
  ASSERT_TRUE(cfg.ok());
  // The runtime is still found and only the script is missing, so the failure comes from the
  // helper ending before it announces itself.
  cfg->script = "/nonexistent/typeset.mjs";
  TypesetEngine engine(*cfg);
  auto r = engine.run("Hello", {});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(
      r.error().message().rfind("typesetting failed: the typesetting helper did not start", 0), 0u)
      << r.error().message();
}

TEST_F(TypesetHelper, AnAnswerWithTheExitFlagRetiresTheHelper) {
  // Answers "P" with one page and a stand-in PDF; the flag byte comes from the helper's argument.
  const std::string answer = R"(
    const pdf = Buffer.from('%PDF-stand-in');
    const head = Buffer.alloc(10);
    head.writeUInt32LE(6 + pdf.length, 0); head.write('P', 4, 'latin1');
    head[5] = FLAG; head.writeUInt32LE(1, 6);
    process.stdout.write(Buffer.concat([head, pdf]), () => { if (FLAG) process.exit(0); });)";
  struct Case {
    int flag;
    bool same_process;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    auto cfg =
        fake("const FLAG = " + std::to_string(c.flag) + ";" + answer, std::chrono::seconds(30));
    TypesetEngine engine(cfg);
    auto first = engine.run("Hello", {});
    ASSERT_TRUE(first.ok()) << first.error().message();
    EXPECT_EQ(first->pages, 1u);
    EXPECT_EQ(first->pdf, "%PDF-stand-in");
    int pid = engine.pid();
    // With flag 0 the helper is kept and has a process id; with flag 1 it must already be gone
    // when run() returns, though the answer itself was good.
    EXPECT_EQ(pid > 0, c.same_process);
    // The second job has to succeed in both cases: on the same process when it was kept, on a new
    // one when it retired.
    auto second = engine.run("Hello", {});
    ASSERT_TRUE(second.ok()) << second.error().message();
    if (c.same_process) {
      EXPECT_EQ(engine.pid(), pid);
    }
  }
}

// The app's engine keeps a helper ready: one starts without a job, and a helper that retires
// is replaced at once rather than on the next job.
TEST_F(TypesetHelper, AnEngineThatStaysReadyReplacesARetiredHelperWithoutWaitingForAJob) {
  // Every answer retires the helper that gave it.
  auto cfg = fake(R"(
    const pdf = Buffer.from('%PDF-stand-in');
    const head = Buffer.alloc(10);
    head.writeUInt32LE(6 + pdf.length, 0); head.write('P', 4, 'latin1');
    head[5] = 1; head.writeUInt32LE(1, 6);
    process.stdout.write(Buffer.concat([head, pdf]), () => process.exit(0));)",
                  std::chrono::seconds(30));
  // Waits (at most half a minute, so a broken start fails instead of hanging) for a helper
  // other than `not_this`.
  auto helper_other_than = [](const TypesetEngine& engine, int not_this) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      int pid = engine.pid();
      // Both conditions are needed: between two helpers there may be none, and just after a job
      // the old one could still be reported.
      if (pid > 0 && pid != not_this) return pid;
      ::usleep(10'000);
    }
    return -1;
  };
  TypesetEngine engine(cfg);
  engine.stay_ready();
  int first = helper_other_than(engine, -1);
  ASSERT_GT(first, 0) << "no helper started before the first job";
  for (int job = 0; job < 2; ++job) {
    // Read before the job, because afterwards the id may already be that of the replacement and
    // the wait below would look for a third helper.
    int before = engine.pid();
    auto r = engine.run("Hello", {});
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(r->pdf, "%PDF-stand-in");
    int next = helper_other_than(engine, before);
    EXPECT_GT(next, 0) << "the retired helper was not replaced";
  }
}

TEST_F(TypesetHelper, AnEngineBreakdownIsReportedAndTheHelperReplaced) {
  auto cfg = fake(R"(
    const text = Buffer.from('RuntimeError: unreachable');
    const head = Buffer.alloc(6);
    head.writeUInt32LE(2 + text.length, 0); head.write('X', 4, 'latin1'); head[5] = 1;
    process.stdout.write(Buffer.concat([head, text]), () => process.exit(70));)",
                  std::chrono::seconds(30));
  TypesetEngine engine(cfg);
  // The second round shows that a breakdown is not lasting: a new helper starts, gets the job and
  // reports in the same way. The message must carry the helper's own text and not its exit code
  // 70.
  for (int i = 0; i < 2; ++i) {
    auto r = engine.run("Hello", {});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message(),
              "typesetting failed: the engine stopped: RuntimeError: unreachable");
    EXPECT_EQ(engine.pid(), -1);
  }
}

TEST_F(TypesetHelper, TheRealHelperRetiresOnceItsMemoryPassesTheRecycleSize) {
  auto cfg = TypesetEngineConfig::from_resources();
  ASSERT_TRUE(cfg.ok()) << cfg.error().message();
  cfg->recycle_mib = 1;  // below the engine's starting memory: every job is the helper's last
  TypesetEngine engine(*cfg);
  // Both jobs must succeed although the helper goes after each one, so retiring costs no answer.
  for (int i = 0; i < 2; ++i) {
    auto r = typeset_with(engine, "Job " + std::to_string(i), {});
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(r->pages, 1u);
    EXPECT_EQ(engine.pid(), -1);
  }
  cfg->recycle_mib = 4096;
  TypesetEngine lasting(*cfg);
  ASSERT_TRUE(typeset_with(lasting, "Stays", {}).ok());
  EXPECT_GT(lasting.pid(), 0);
}

TEST_F(TypesetHelper, TheRealHelperRecoversFromAKillAndFromARunawayDocument) {
  auto cfg = TypesetEngineConfig::from_resources();
  ASSERT_TRUE(cfg.ok()) << cfg.error().message();
  {
    TypesetEngine engine(*cfg);
    ASSERT_TRUE(engine.warm().ok());
    // The helper is killed behind the engine's back, so the engine still takes it for ready. The
    // next job must succeed all the same, on another process.
    int first = engine.pid();
    ::kill(first, SIGKILL);
    auto r = typeset_with(engine, "Back again", {});
    ASSERT_TRUE(r.ok()) << r.error().message();
    EXPECT_EQ(r->pages, 1u);
    EXPECT_NE(engine.pid(), first);
  }
  // Ten billion loop steps run far longer than the time-out; a small document far shorter.
  cfg->job_cpu_limit = std::chrono::seconds(10);
  TypesetEngine engine(*cfg);
  // The document never stops to wait, so only the limit on processor time can end it, and the
  // message must name that limit.
  auto runaway = typeset_with(
      engine, "#let s = 0\n#for i in range(100000) { for j in range(100000) { s += 1 } }\n#s", {});
  ASSERT_FALSE(runaway.ok());
  EXPECT_EQ(runaway.error().message(),
            "typesetting failed: timed out after 10 s of processor time");
  EXPECT_EQ(engine.pid(), -1);
  // The same engine must be usable after the stop, with a new helper for the next job.
  auto after = typeset_with(engine, "Fine", {});
  ASSERT_TRUE(after.ok()) << after.error().message();
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(TypesetCli, NamesFilesByTheirPathBelowTheMainSource) {
  ::setenv("TARNWICK_RESOURCES", TW_BINARY_DIR "/bin/resources", 0);
  fs::path dir = temp_dir("cli");
  fs::create_directories(dir / "doc" / "maps");
  // The document needs three files that reach it in different ways: two lie in the folder passed
  // as an argument and are named by their path within it, and extra.json is given its name by the
  // "name=path" form, since its real file is called elsewhere.json and lies outside.
  std::ofstream(dir / "doc" / "main.typ")
      << "#json(\"data.json\").a #json(\"maps/m.json\").b #json(\"extra.json\").c";
  std::ofstream(dir / "doc" / "data.json") << R"({"a": "alpha"})";
  std::ofstream(dir / "doc" / "maps" / "m.json") << R"({"b": "beta"})";
  std::ofstream(dir / "elsewhere.json") << R"({"c": "gamma"})";
  std::string main = (dir / "doc" / "main.typ").string(), out = (dir / "out.pdf").string();

  // Takes both output streams of the command, so its messages stay out of the test's own output.
  std::FILE* sink = std::tmpfile();
  EXPECT_EQ(run_typeset_cli({main, out, (dir / "doc").string(),
                             "extra.json=" + (dir / "elsewhere.json").string()},
                            sink, sink),
            0);
  EXPECT_TRUE(has(pdftext(out), "alpha beta gamma"));
  // Without the extra file the document does not compile; without arguments it is a usage error.
  EXPECT_EQ(run_typeset_cli({main, out, (dir / "doc" / "data.json").string()}, sink, sink), 1);
  // Exit code 2 marks a wrong call, against 1 for a document that fails to compile.
  EXPECT_EQ(run_typeset_cli({main}, sink, sink), 2);
  std::fclose(sink);
}

}  // namespace
}  // namespace tw
