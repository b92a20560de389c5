// Guides of the free pack as a buyer sees them: every state's cover and ranking pages and some
// county pages of four states, typeset alone (the composer's page selection) and read back with
// poppler: the cover on one page, no word of the ranking printed over another, names whole, every
// word and every drawing inside the page's text frame.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <set>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tw/guide.hpp"
#include "tw/testing/capture.hpp"
#include "tw/testing/temp_dir.hpp"

namespace tw::guide {
namespace {

namespace fs = std::filesystem;
using tw::testing::capture;

// US Letter with the guide's side margins, in points.
constexpr double kPageWidth = 612, kSideMargin = 0.75 * 72;
// Rounding of poppler's boxes and of the drawings' edges.
constexpr double kSlack = 1.5;

struct Word {
  double x0, y0, x1, y1;
  std::string text;
};
using Page = std::vector<Word>;

std::string unescape(std::string s) {
  for (const auto& [from, to] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
      s.replace(at, std::strlen(from), to);
  }
  return s;
}

// The words of every page, with their boxes, from pdftotext -bbox.
std::vector<Page> words_of(const fs::path& pdf) {
  const std::string html = capture({"pdftotext", "-bbox", pdf.string(), "-"});
  static const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<Page> pages;
  std::istringstream in(html);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    if (!pages.empty() && std::regex_search(line, m, word))
      pages.back().push_back(
          {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), unescape(m[5])});
  }
  return pages;
}

std::string joined(const Page& page) {
  std::string out;
  for (const auto& w : page) out += w.text;
  return out;
}

// Two words printed over each other: their boxes share more than a sliver across and half the
// height of the smaller one (lines of a wrapped name only touch).
bool overprinted(const Word& a, const Word& b) {
  const double across = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
  const double down = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return across > 0.5 && down > 0.5 * std::min(a.y1 - a.y0, b.y1 - b.y0);
}

// Pixels of a drawing (a saturated colour: grade fills, ramps, map colours) in the side margins of
// each page, where only paper belongs; "" when none. Text is ink and paper is pale, both
// unsaturated.
std::string drawings_in_margins(const fs::path& pdf, const fs::path& dir) {
  constexpr int kDpi = 24;
  capture({"pdftoppm", "-r", std::to_string(kDpi), pdf.string(), (dir / "px").string()});
  std::vector<fs::path> pages;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".ppm") pages.push_back(e.path());
  }
  std::sort(pages.begin(), pages.end());
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::ifstream in(pages[p], std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::vector<unsigned char> px(std::size_t(w) * h * 3);
    in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    const int margin = int((kSideMargin - 3) / 72 * kDpi);
    int found = 0, fx = 0, fy = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (x >= margin && x < w - margin) continue;
        const unsigned char* c = &px[(std::size_t(y) * w + x) * 3];
        if (std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) > 60 && found++ == 0) {
          fx = x;
          fy = y;
        }
      }
    }
    if (found > 2)
      out += "page " + std::to_string(p + 1) + ": " + std::to_string(found) + " pixels, first at " +
             std::to_string(fx) + "," + std::to_string(fy) + "; ";
    fs::remove(pages[p]);
  }
  return out;
}

class GuideLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TARNWICK_RESOURCES", TW_BINARY_DIR "/bin/resources", 0);
    ::unsetenv("TW_GUIDE_DUMP");
    ::unsetenv("TW_IMAGERY");
    const std::string path = std::string(TW_BINARY_DIR) + "/bin/resources/free-2026.sqlite";
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto m = country_medians(db_);
    ASSERT_TRUE(m.ok());
    medians_ = new Json(std::move(*m));
  }
  static void TearDownTestSuite() {
    sqlite3_close(db_);
    delete medians_;
  }

  struct Typeset {
    fs::path pdf;
    Json doc;  // the composed data.json
    std::vector<Page> pages;
  };

  // The selected parts of one guide, typeset and read back.
  Typeset typeset_parts(const std::string& code, std::vector<std::string> parts,
                        std::vector<std::string> counties = {}) {
    ComposeOptions opt;
    opt.medians = medians_;
    opt.only = PageSelection{std::move(parts), std::move(counties)};
    auto composed = compose(db_, code, opt);
    EXPECT_TRUE(composed.ok()) << code << ": " << composed.error().message();
    if (!composed.ok()) return {};
    auto main = guide_template(*composed);
    EXPECT_TRUE(main.ok());
    auto rendered = typeset(*main, composed->files);
    EXPECT_TRUE(rendered.ok()) << code << ": " << (rendered.ok() ? "" : rendered.error().message());
    if (!rendered.ok()) return {};
    Typeset out;
    out.pdf = dir_.path / (code.substr(code.rfind(':') + 1) + ".pdf");
    std::ofstream(out.pdf, std::ios::binary) << rendered->pdf;
    out.doc = Json::parse(composed->files.back().bytes);
    out.pages = words_of(out.pdf);
    return out;
  }

  // Every word of every page inside the text frame across, and no drawing in the side margins.
  void expect_inside_frame(const Typeset& t, const std::string& what) {
    for (std::size_t p = 0; p < t.pages.size(); ++p) {
      for (const auto& w : t.pages[p]) {
        EXPECT_GE(w.x0, kSideMargin - kSlack) << what << " p." << p + 1 << ": " << w.text;
        EXPECT_LE(w.x1, kPageWidth - kSideMargin + kSlack)
            << what << " p." << p + 1 << ": " << w.text;
      }
    }
    const fs::path px = dir_.path / "px";
    fs::create_directories(px);
    EXPECT_EQ(drawings_in_margins(t.pdf, px), "") << what;
  }

  // No word of the page printed over another.
  static void expect_clear(const Page& page, const std::string& what) {
    for (std::size_t i = 0; i < page.size(); ++i) {
      for (std::size_t j = i + 1; j < page.size(); ++j) {
        EXPECT_FALSE(overprinted(page[i], page[j]))
            << what << ": \"" << page[i].text << "\" over \"" << page[j].text << "\"";
      }
    }
  }

  static sqlite3* db_;
  static Json* medians_;
  tw::testing::TempDir dir_{"layout"};
};

sqlite3* GuideLayout::db_ = nullptr;
Json* GuideLayout::medians_ = nullptr;

std::vector<std::string> column(sqlite3* db, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
  while (sqlite3_step(st) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return out;
}

// The states run in kShards tests of about the same work each, so that ctest spreads them over
// the machine's cores. Typesetting the ranking takes most of the time, and it grows with the
// rows: a state weighs its counties and kStateWeight counties' worth for its cover.
constexpr int kShards = 8;
constexpr int kStateWeight = 20;

// The states of one shard: runs of consecutive states (by postal code), each about a kShards-th
// of the whole weight.
std::vector<std::string> states_of_shard(sqlite3* db, int shard) {
  const auto states =
      column(db,
             "SELECT state FROM counties WHERE state IN (SELECT abbr FROM states) GROUP BY state "
             "ORDER BY state");
  const auto counts = column(
      db,
      "SELECT COUNT(*) FROM counties WHERE state IN (SELECT abbr FROM states) GROUP BY state "
      "ORDER BY state");
  long total = 0;
  for (const auto& n : counts) total += std::stol(n) + kStateWeight;
  std::vector<std::string> out;
  long before = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const long weight = std::stol(counts[i]) + kStateWeight;
    // A state belongs to the shard its middle falls in.
    if ((2 * before + weight) * kShards / (2 * total) == shard) out.push_back(states[i]);
    before += weight;
  }
  return out;
}

class GuideLayoutStates : public GuideLayout, public ::testing::WithParamInterface<int> {};

TEST(GuideLayoutShards, EveryStateIsInOneShard) {
  sqlite3* db = nullptr;
  const std::string path = std::string(TW_BINARY_DIR) + "/bin/resources/free-2026.sqlite";
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::vector<std::string> all;
  for (int shard = 0; shard < kShards; ++shard) {
    const auto mine = states_of_shard(db, shard);
    EXPECT_FALSE(mine.empty()) << shard;
    all.insert(all.end(), mine.begin(), mine.end());
  }
  EXPECT_EQ(all, column(db,
                        "SELECT abbr FROM states WHERE abbr IN (SELECT state FROM counties) "
                        "ORDER BY abbr"));
  EXPECT_GE(all.size(), 50u);
  sqlite3_close(db);
}

TEST_P(GuideLayoutStates, EveryStateCoverFitsOnePageAndItsRankingPrintsEveryNameClear) {
  for (const auto& st : states_of_shard(db_, GetParam())) {
    const Typeset t = typeset_parts("guide:state:" + st, {"cover", "ranking"});
    ASSERT_GE(t.pages.size(), 2u) << st;
    // The cover's last lines (the caps line and the chips) are on page 1, and page 2 is the
    // ranking's.
    const std::string cover = joined(t.pages[0]);
    EXPECT_NE(cover.find("OFF-GRIDGUIDE"), std::string::npos) << st << ": " << cover;
    EXPECT_NE(cover.find("SOLVANESCORE"), std::string::npos) << st;
    for (std::size_t p = 1; p < t.pages.size(); ++p) {
      EXPECT_EQ(joined(t.pages[p]).find("SOLVANESCORE"), std::string::npos)
          << st << ": the cover runs on to page " << p + 1;
    }
    EXPECT_NE(joined(t.pages[1]).find(",ranked"), std::string::npos) << st;
    // No word of the ranking over another, and every county's name whole.
    std::multiset<std::string> words;
    for (std::size_t p = 1; p < t.pages.size(); ++p) {
      expect_clear(t.pages[p], st + " p." + std::to_string(p + 1));
      for (const auto& w : t.pages[p]) words.insert(w.text);
    }
    for (const auto& c : t.doc["counties"]) {
      std::istringstream name(c["name"].get<std::string>());
      for (std::string part; name >> part;)
        EXPECT_TRUE(words.count(part))
            << st << ": \"" << part << "\" of " << c["name"] << " is not whole";
    }
    expect_inside_frame(t, st);
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, GuideLayoutStates, ::testing::Range(0, kShards));

// Where a county's row of the ranking shows a page number: the ranking's page and the number,
// the word just right of the name's last word on its line when that word is all digits; the
// page is 0 when no row shows one.
struct RowPage {
  std::size_t page = 0;
  int number = 0;
};
RowPage ranking_row_page(const std::vector<Page>& pages, const std::string& name) {
  const std::string last = name.substr(name.rfind(' ') + 1);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const auto& w : pages[p]) {
      if (w.text != last) continue;
      const Word* beside = nullptr;
      for (const auto& o : pages[p]) {
        const double mid = (o.y0 + o.y1) / 2;
        if (o.x0 < w.x1 || mid < w.y0 || mid > w.y1) continue;
        if (!beside || o.x0 < beside->x0) beside = &o;
      }
      if (beside && !beside->text.empty() &&
          std::all_of(beside->text.begin(), beside->text.end(),
                      [](unsigned char ch) { return std::isdigit(ch) != 0; }))
        return {p + 1, std::stoi(beside->text)};
    }
  }
  return {};
}

TEST_F(GuideLayout, CountyPagesKeepTheirMapsAndWordsInsideTheFrame) {
  struct Sample {
    std::vector<std::string> codes;
    // Typeset with the ranking before the pages, whose rows then carry their page numbers.
    bool ranking = false;
  };
  const std::map<std::string, Sample> sample = {
      // Van Buren, Davidson, Humphreys: a wide state, whose names the page column once overprinted
      {"TN", {{"47175", "47037", "47085"}, true}},
      {"TX", {{"48301", "48201", "48141"}}},  // Loving, Harris, El Paso: the largest
      {"DE", {{"10001", "10003", "10005"}}},  // every county of the smallest
      {"AK", {{"02020", "02013", "02185"}}},  // a tall state far from the others
  };
  for (const auto& [st, s] : sample) {
    const auto& codes = s.codes;
    std::vector<std::string> parts = {"counties"};
    if (s.ranking) parts.insert(parts.begin(), "ranking");
    const Typeset t = typeset_parts("guide:state:" + st, parts, codes);
    ASSERT_GE(t.pages.size(), codes.size()) << st;
    std::string all;
    for (const auto& p : t.pages) all += joined(p);
    for (const auto& c : t.doc["counties"]) {
      if (std::find(codes.begin(), codes.end(), c["fips"]) == codes.end()) continue;
      std::string name = c["full_name"].get<std::string>();
      std::erase(name, ' ');
      EXPECT_NE(all.find(name), std::string::npos) << st << ": no page for " << name;
      if (!s.ranking) continue;
      // The row's page number, in its own column, names the page the county's own page is on.
      const RowPage row = ranking_row_page(t.pages, c["name"].get<std::string>());
      ASSERT_GT(row.page, 0u) << st << ": no page number beside " << c["name"];
      ASSERT_GT(row.number, int(row.page)) << st << ": " << c["name"];
      ASSERT_LE(row.number, int(t.pages.size())) << st << ": " << c["name"];
      EXPECT_NE(joined(t.pages[row.number - 1]).find(name), std::string::npos)
          << st << ": " << c["name"] << "'s row says page " << row.number;
      expect_clear(t.pages[row.page - 1], st + " p." + std::to_string(row.page));
    }
    expect_inside_frame(t, st);
  }
}

}  // namespace
}  // namespace tw::guide
