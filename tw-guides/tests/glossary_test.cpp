/*
 * Checks which abbreviations glossary finds in zoning rules, in what order, and how it words their
 * meanings. Small rule groups are built in place, run through glossary with a state name, and
 * compared by term alone or by full meaning and JSON. The cases need no files or database and
 * share no state.
 */
#include "tw/glossary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using tw::guide::glossary;
using tw::guide::ZoningGroups;

// Keeps glossary's own order, so comparisons with the result check order as well as content.
std::vector<std::string> terms(const ZoningGroups& z, const std::string& state = "Ohio") {
  std::vector<std::string> out;
  for (const auto& e : glossary(z, state)) out.push_back(e.term);
  return out;
}

ZoningGroups summary(const std::string& text) { return {{"state", {json{{"summary", text}}}}}; }

TEST(Glossary, TermsMatchOnlyAsWholeWords) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V want;
  };
  // Results need not follow the text: "HB 12, RV, HUD, IBC" gives HB, IBC, RV, HUD. Two spellings
  // of one term give one entry, as with T.C.A. and TCA.
  const std::vector<Case> cases = {
      {"Tiny homes are governed by 59 O.S. § 1000.23.", V{"O.S."}},
      {"See NOS. 4 and 5", V{}},
      {"SBA loans", V{}},
      {"Per SB 1234, ok", V{"SB"}},
      {"(SB)", V{"SB"}},
      {"SB2", V{}},                    // a digit follows
      {"ÉSB", V{}},                    // a non-ASCII letter stands before
      {"\xc2\xb2SB", V{}},             // superscript two is numeric
      {"—SB—", V{"SB"}},               // dashes are not alphanumeric
      {"XSB and later SB.", V{"SB"}},  // the second occurrence counts
      {"rv parks", V{}},               // case-sensitive
      {"Composting toilets: NSF/ANSI 41", V{"NSF/ANSI 41", "ANSI"}},
      {"T.C.A. § 68-120 and TCA 5", V{"T.C.A."}},
      {"TCA only", V{"TCA"}},
      {"Permit from ADEQ", V{"ADEQ"}},
      {"DEQ and ADEQ", V{"DEQ"}},
      {"HB 12, RV, HUD, IBC", V{"HB", "IBC", "RV", "HUD"}},
  };
  for (const auto& c : cases) EXPECT_EQ(terms(summary(c.text)), c.want) << c.text;
}

TEST(Glossary, FillsTheStateAndReadsCitations) {
  // The numeric summary and the null citation must be passed over without hiding the text beside
  // them, and both groups must be read.
  ZoningGroups z = {{"state", {json{{"summary", 5}, {"citation", "Rules of the DEQ"}}}},
                    {"county:39049", {json{{"citation", nullptr}, {"summary", "Ask the DNR"}}}}};
  auto g = glossary(z, "Ohio");
  // Stops the test here on a wrong count, since the lines below index g.
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].term, "DEQ");
  EXPECT_EQ(g[0].meaning, "Ohio Department of Environmental Quality.");
  EXPECT_EQ(g[1].meaning, "Ohio Department of Natural Resources.");
  const auto adeq = glossary(summary("Permit from ADEQ"), "Arizona");
  ASSERT_EQ(adeq.size(), 1u);
  EXPECT_EQ(adeq[0].meaning, "Arizona Department of Environmental Quality.");
  // nlohmann::json sorts object keys by default, so "meaning" is printed before "term".
  EXPECT_EQ(tw::guide::glossary_json(g)[0].dump(),
            R"({"meaning":"Ohio Department of Environmental Quality.","term":"DEQ"})");
  // The separating blanks keep a summary's end from joining the next citation.
  ZoningGroups joined = {{"state", {json{{"summary", "S"}, {"citation", "B rule"}}}}};
  EXPECT_TRUE(glossary(joined, "Ohio").empty());
}

TEST(Glossary, NoRulesOrNoTextGivesNothing) {
  EXPECT_TRUE(glossary({}, "Ohio").empty());
  EXPECT_TRUE(glossary({{"state", {}}}, "Ohio").empty());
  // A bare string is not a rule object, so its "DEQ" must not count.
  EXPECT_TRUE(
      glossary({{"state", {json::object(), json{{"summary", 1}}, json("DEQ")}}}, "Ohio").empty());
}

}  // namespace
