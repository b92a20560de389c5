/*
 * Checks the texts and URLs built for a county's links, from small formatting helpers up to whole
 * lists. The first tests pin number, slug and title formatting. county_links is then run on inputs
 * built by us() or by hand and compared by id, order and URL, so a reordering fails as surely as a
 * wrong address. The last test turns machine addresses of legal sources into pages a person can
 * read, or into an empty string. Results follow from the arguments, except in the two-argument
 * county_links, which depends on an earlier set_country call.
 */
#include "tw/links.hpp"

#include "tw/atlas.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tw::links;

const LinkHosts kHosts;  // the defaults

// Keeps the order of the links, so comparing the result with a vector checks both which links came
// back and how they are sorted.
std::vector<std::string> ids(const std::vector<Link>& links) {
  std::vector<std::string> out;
  for (const auto& l : links) out.push_back(l.id);
  return out;
}

// Builds an input whose full name must win over its name: "ignored" would show up in a URL if the
// wrong field were used. With point false both coordinates stay as CountyLinkInput starts them,
// which the tests expect to count as no position.
CountyLinkInput us(std::string code, std::string full, std::string st, std::string state,
                   bool point = true) {
  CountyLinkInput in;
  in.code = std::move(code);
  in.name = "ignored";
  in.full_name = std::move(full);
  in.state_code = std::move(st);
  in.state_name = std::move(state);
  if (point) {
    in.lat = 45.5;
    in.lng = -120.0;
  }
  return in;
}

TEST(LinkText, Coord) {
  struct Case {
    double v;
    const char* want;
  };
  // Four decimals at most, then trailing zeros and a bare point go: 44.00004 rounds to 44.0000 and
  // ends as 44, while 10 keeps its zero because it stands before the point. The sign survives
  // rounding to zero, so -0.00001 gives "-0".
  const Case cases[] = {{45.5, "45.5"},
                        {-120, "-120"},
                        {44.00004, "44"},
                        {-0.00001, "-0"},
                        {10, "10"},
                        {0.12345, "0.1235"},
                        {-33.86785, "-33.8678"} /* stored just below the tie */,
                        {100.05, "100.05"}};
  for (const auto& c : cases) EXPECT_EQ(coord(c.v), c.want) << c.v;
}

TEST(LinkText, Slug) {
  struct Case {
    const char* in;
    const char* want;
  };
  // Letters are lowered and lose their accents, both kinds of apostrophe vanish without a gap, and
  // a run of other characters becomes one hyphen, with none at either end. One letter can become
  // two, as ß does. The \xFF literal is split in two because a hex escape swallows all the hex
  // digits that follow, and a and b are hex digits.
  const Case cases[] = {
      {"St. Mary's County", "st-marys-county"},
      {"Doña Ana", "dona-ana"},
      {"O\u2019Brien", "obrien"},
      {"  Lewis & Clark (MT)  ", "lewis-clark-mt"},
      {"Ábc Éde Íf Óg Úh Ñ", "abc-ede-if-og-uh-n"},
      {"Àa Ça", "aa-ca"},  // every Latin letter folds, capitals too
      {"Mayagüez", "mayaguez"},
      {"Añasco", "anasco"},
      {"Straße", "strasse"},
      {"日本", ""},  // nothing to fold: separators only
      {"\xFF"
       "ab",
       "ab"},  // a byte that is no character separates
      {"---", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(slug(c.in), c.want) << c.in;
}

TEST(LinkText, WikiTitle) {
  EXPECT_EQ(wiki_title("Coeur d'Alene, Idaho"), "Coeur_d%27Alene,_Idaho");
  // A raw # would start the fragment and a raw ? the query, cutting the title short, so both are
  // escaped, as is &. Parentheses and the period pass through.
  EXPECT_EQ(wiki_title("A#B&C?D(e).f"), "A%23B%26C%3FD(e).f");
  // ñ is escaped byte by byte from its UTF-8 form, C3 B1.
  EXPECT_EQ(wiki_title("Doña Ana County, New Mexico"), "Do%C3%B1a_Ana_County,_New_Mexico");
}

TEST(CountyLinks, UsCountyWithAndWithoutCoordinates) {
  auto links = county_links(us("41021", "Gilliam County", "OR", "Oregon"), "US", kHosts);
  // This assert has to come first: a mismatch ends the test here, so the indexes 0 to 5 below stay
  // inside the list.
  ASSERT_EQ(ids(links), (std::vector<std::string>{"wikipedia", "zillow", "landwatch", "hipcamp",
                                                  "harvesthosts", "boondockers"}));
  EXPECT_EQ(links[0].url, "https://en.wikipedia.org/wiki/Gilliam_County,_Oregon");
  EXPECT_EQ(links[1].url, "https://www.zillow.com/gilliam-county-or/");
  EXPECT_EQ(links[2].url, "https://www.landwatch.com/oregon-land-for-sale/gilliam-county");
  EXPECT_EQ(links[3].url, "https://www.hipcamp.com/en-US/search?lat=45.5&lng=-120");
  EXPECT_EQ(links[4].url, "https://www.harvesthosts.com/discover?latitude=45.5&longitude=-120");
  EXPECT_EQ(links[5].url, "https://www.boondockerswelcome.com/searchhosts/");
  // Compares serialized text, so the key order and the lack of spaces count too.
  EXPECT_EQ(
      to_json(links[5]).dump(),
      R"({"id":"boondockers","label":"Boondockers Welcome","url":"https://www.boondockerswelcome.com/searchhosts/"})");
  EXPECT_EQ(links[4].label, "Harvest Hosts");
  EXPECT_EQ(links[2].label, "LandWatch");

  // Hipcamp and Harvest Hosts carry the position in their URLs and drop out without one;
  // Boondockers Welcome has a fixed address and stays.
  EXPECT_EQ(ids(county_links(us("41021", "Gilliam County", "OR", "Oregon", false), "US", kHosts)),
            (std::vector<std::string>{"wikipedia", "zillow", "landwatch", "boondockers"}));
  auto half = us("41021", "Gilliam County", "OR", "Oregon", false);
  half.lat = 45.0;  // one coordinate is not enough
  EXPECT_EQ(county_links(half, "US", kHosts).size(), 4u);
}

TEST(CountyLinks, UsShortNames) {
  struct Case {
    const char* code;
    const char* full;
    const char* st;
    const char* state;
    const char* wiki;
    const char* zillow;
    const char* land;
  };
  // Endings such as Municipio, City and Borough or a lower-case city are dropped, but Borough
  // alone and the capitalised City of Carson City stay. The text does not settle it by itself:
  // "Baltimore city" keeps its ending under 24005 and loses it under 24510, so the code must take
  // part. 24510 and 29510 also get an encyclopedia title without the state, and the District of
  // Columbia has a LandWatch path with no county segment.
  const Case cases[] = {
      {"72001", "Adjuntas Municipio", "PR", "Puerto Rico", "Adjuntas,_Puerto_Rico", "adjuntas-pr/",
       "puerto-rico-land-for-sale/adjuntas"},
      {"02110", "Juneau City and Borough", "AK", "Alaska", "Juneau,_Alaska", "juneau-ak/",
       "alaska-land-for-sale/juneau"},
      {"02020", "Municipality of Anchorage", "AK", "Alaska", "Anchorage,_Alaska", "anchorage-ak/",
       "alaska-land-for-sale/anchorage"},
      {"02188", "Northwest Arctic Borough", "AK", "Alaska", "Northwest_Arctic_Borough,_Alaska",
       "northwest-arctic-borough-ak/", "alaska-land-for-sale/northwest-arctic-borough"},
      {"51510", "Alexandria city", "VA", "Virginia", "Alexandria,_Virginia", "alexandria-va/",
       "virginia-land-for-sale/alexandria"},
      {"51095", "Charles city", "VA", "Virginia", "Charles_city,_Virginia", "charles-city-va/",
       "virginia-land-for-sale/charles-city"},
      {"24005", "Baltimore city", "MD", "Maryland", "Baltimore_city,_Maryland",
       "baltimore-city-md/", "maryland-land-for-sale/baltimore-city"},
      {"24510", "Baltimore city", "MD", "Maryland", "Baltimore", "baltimore-md/",
       "maryland-land-for-sale/baltimore"},
      {"29510", "St. Louis city", "MO", "Missouri", "St._Louis", "st-louis-mo/",
       "missouri-land-for-sale/st-louis"},
      {"32510", "Carson City", "NV", "Nevada", "Carson_City,_Nevada", "carson-city-nv/",
       "nevada-land-for-sale/carson-city"},
      {"11001", "District of Columbia", "DC", "District of Columbia", "Washington,_D.C.",
       "washington-dc/", "district-of-columbia-land-for-sale"},
  };
  for (const auto& c : cases) {
    auto links = county_links(us(c.code, c.full, c.st, c.state), "US", kHosts);
    // Guards the indexes below. A wrong count ends the whole test, so later rows are not tried;
    // the printed code tells which row stopped it.
    ASSERT_EQ(links.size(), 6u) << c.code;
    EXPECT_EQ(links[0].url, std::string("https://en.wikipedia.org/wiki/") + c.wiki) << c.code;
    EXPECT_EQ(links[1].url, std::string("https://www.zillow.com/") + c.zillow) << c.code;
    EXPECT_EQ(links[2].url, std::string("https://www.landwatch.com/") + c.land) << c.code;
  }
}

TEST(CountyLinks, DisplayNameFallsBackToTrimmedName) {
  // A full name of blanks counts as absent, so the trimmed name is used as it stands: "  Gilliam
  // " gives gilliam-or, with no "county" added.
  auto in = us("41021", "   ", "OR", "Oregon");
  in.name = "  Gilliam  ";
  EXPECT_EQ(county_links(in, "US", kHosts)[1].url, "https://www.zillow.com/gilliam-or/");
  // With neither name usable the list is empty. Even the fixed Boondockers Welcome address, which
  // needs no name, is left out.
  in.name = "\t";
  EXPECT_TRUE(county_links(in, "US", kHosts).empty());
  // The state name is required as well; the code "OR" does not stand in for it.
  auto no_state = us("41021", "Gilliam County", "OR", "");
  EXPECT_TRUE(county_links(no_state, "US", kHosts).empty());
}

TEST(CountyLinks, InternationalForms) {
  struct Case {
    const char* country;
    const char* code;
    bool point;
    std::vector<std::string> want;
  };
  // Code length matters for the US but not elsewhere: the five-character AU and NZ codes still
  // take the international form. A position adds Hipcamp in CA, AU and UK, adds Harvest Hosts in
  // CA, and changes nothing for PT and MX, which get the encyclopedia alone.
  const std::vector<Case> cases = {
      {"CA", "3506", true, {"wikipedia", "hipcamp", "harvesthosts", "boondockers"}},
      {"CA", "3506", false, {"wikipedia", "boondockers"}},
      {"AU", "10050", true, {"wikipedia", "hipcamp"}},
      {"UK", "E06000001", true, {"wikipedia", "hipcamp"}},
      {"NZ", "01001", false, {"wikipedia"}},
      {"PT", "0101", true, {"wikipedia"}},
      {"MX", "0101", true, {"wikipedia"}},
      {"us",
       "1234",
       true,
       {"wikipedia", "hipcamp"}},  // any other text is the US; four characters → this form
  };
  for (const auto& c : cases) {
    CountyLinkInput in;
    in.code = c.code;
    in.full_name = "Lower Area";
    in.state_code = "X";
    in.state_name = "Some Region";
    if (c.point) {
      in.lat = -33.87;
      in.lng = 151.21;
    }
    EXPECT_EQ(ids(county_links(in, c.country, kHosts)), c.want) << c.country << " " << c.point;
  }

  // This input is reused to the end of the test, and each block changes only some fields. For MX
  // and JP the country name takes the place of the state, so "Occidente" must not appear in the
  // search.
  CountyLinkInput in;
  in.code = "0101";
  in.name = "Jalisco";
  in.state_name = "Occidente";
  EXPECT_EQ(county_links(in, "MX", kHosts)[0].url,
            "https://en.wikipedia.org/wiki/Special:Search?search=Jalisco,+Mexico");
  in.name = "Hokkaido";
  EXPECT_EQ(county_links(in, "JP", kHosts)[0].url,
            "https://en.wikipedia.org/wiki/Special:Search?search=Hokkaido,+Japan");
  in.name = "Cape Breton";
  in.state_name = "Nova Scotia";
  // The position stays set for the calls that follow, which is why Hipcamp can be read at index 1
  // for each country below.
  in.lat = 46.0;
  in.lng = -60.5;
  auto ca = county_links(in, "CA", kHosts);
  EXPECT_EQ(ca[0].url,
            "https://en.wikipedia.org/wiki/Special:Search?search=Cape+Breton,+Nova+Scotia");
  EXPECT_EQ(ca[1].url, "https://www.hipcamp.com/en-CA/search?lat=46&lng=-60.5");
  EXPECT_EQ(ca[2].url, "https://www.harvesthosts.com/discover?latitude=46&longitude=-60.5");
  // The locale is not always the country code: UK maps to en-GB.
  EXPECT_EQ(county_links(in, "UK", kHosts)[1].url,
            "https://www.hipcamp.com/en-GB/search?lat=46&lng=-60.5");
  EXPECT_EQ(county_links(in, "NZ", kHosts)[1].url,
            "https://www.hipcamp.com/en-NZ/search?lat=46&lng=-60.5");
  EXPECT_EQ(county_links(in, "AU", kHosts)[1].url,
            "https://www.hipcamp.com/en-AU/search?lat=46&lng=-60.5");
  // A US area with a four-character code takes this form too, with the en-AU camping locale.
  EXPECT_EQ(county_links(in, "US", kHosts)[1].url,
            "https://www.hipcamp.com/en-AU/search?lat=46&lng=-60.5");
}

TEST(CountyLinks, CurrentCountryOfTheThread) {
  CountyLinkInput in;
  in.code = "0114";
  in.name = "Jalisco";
  in.state_name = "Occidente";
  tw::set_country("MX");
  const auto mx = county_links(in, kHosts);
  // Put back before the first assertion, since a failing ASSERT leaves the test at once and would
  // hand MX to later tests on this thread.
  tw::set_country("US");
  ASSERT_EQ(mx.size(), 1u);
  EXPECT_EQ(mx[0].url, "https://en.wikipedia.org/wiki/Special:Search?search=Jalisco,+Mexico");
  // The same input now reads as a US area. Its four-character code still selects the search form,
  // but the state name replaces the country.
  EXPECT_EQ(county_links(in, kHosts)[0].url,
            "https://en.wikipedia.org/wiki/Special:Search?search=Jalisco,+Occidente");
}

TEST(CountyLinks, HostsAreSettings) {
  LinkHosts h;
  h.encyclopedia = "wiki.example";
  h.rv_hosting = "rv.example";
  auto links = county_links(us("41021", "Gilliam County", "OR", "Oregon", false), "US", h);
  // front and back rely on the encyclopedia coming first and the RV hosting site last.
  EXPECT_EQ(links.front().url, "https://wiki.example/wiki/Gilliam_County,_Oregon");
  EXPECT_EQ(links.back().url, "https://rv.example/searchhosts/");
  h.code_library = "codes.example";
  h.code_library_api = "api.codes.example";
  // This address is not on the code library's API host, so neither new host is used and only the
  // scheme changes.
  EXPECT_EQ(readable_source("http://a.example/x", std::nullopt, "OR", std::nullopt, h),
            "https://a.example/x");
  // The API host is what is recognised and the library host is what is written, so the two
  // settings must be changed together. State and county name are lowered to form the path.
  EXPECT_EQ(
      readable_source("https://api.codes.example/x?nodeId=N1", "41021", "OR", "Gilliam County", h),
      "https://codes.example/or/gilliam_county/codes/code_of_ordinances?nodeId=N1");
  // The defaults are the compiled-in sites.
  EXPECT_EQ(LinkHosts{}.encyclopedia, "en.wikipedia.org");
}

TEST(ReadableSource, Rewrites) {
  using std::nullopt;
  struct Case {
    const char* url;
    // The client part of a library path can come from either value: 47037 and 47093 resolve with
    // no name given, while 13001 needs the county name and falls through without it.
    std::optional<std::string_view> code;
    const char* st;
    std::optional<std::string_view> name;
    const char* want;
  };
  const Case cases[] = {
      {"https://api.municode.com/codes/x?nodeId=ABC&x=1", "47037", "TN", nullopt,
       "https://library.municode.com/tn/metro_government_of_nashville_and_davidson_county/codes/"
       "code_of_ordinances?nodeId=ABC"},
      {"https://api.municode.com/codes/x?a=1&nodeId=ZON_ART4", "47093", "TN", nullopt,
       "https://library.municode.com/tn/knox_county/codes/code_of_ordinances?nodeId=ZON_ART4"},
      {"  https://api.municode.com/codes/x  ", "13001", "GA", "St. Mary's County",
       "https://library.municode.com/ga/st_marys_county/codes/code_of_ordinances"},
      {"https://api.municode.com/codes/x", nullopt, "NM", "Doña Ana County",
       "https://library.municode.com/nm/doña_ana_county/codes/code_of_ordinances"},
      // No client name: falls through and is upgraded.
      {"http://api.municode.com/codes/x?nodeId=ABC&x=1", "13001", "GA", nullopt,
       "https://api.municode.com/codes/x?nodeId=ABC&x=1"},
      {"https://sdlegislature.gov/api/Rules/74:53:01.html", nullopt, "SD", nullopt,
       "https://sdlegislature.gov/Rules/Administrative/74:53:01"},
      {"https://sdlegislature.gov/api/Rules/74:53.htm", nullopt, "SD", nullopt,
       "https://sdlegislature.gov/Rules/Administrative/74:53"},
      {"https://sdlegislature.gov/api/Rules/A/sdlegislature.gov/api/Rules/B", nullopt, "SD",
       nullopt, "https://sdlegislature.gov/Rules/Administrative/A/"},
      {"https://admincode.legislature.state.al.us/api/rule/335-3-1.html", nullopt, "AL", nullopt,
       "https://admincode.legislature.state.al.us/administrative-code/335-3-1.html"},
      {"https://data.example.gov/api/views/x/rows.csv?accessType=DOWNLOAD", nullopt, "OR", nullopt,
       ""},
      {"https://data.example.gov/FILE.CSV", nullopt, "OR", nullopt, ""},
      {"https://example.gov/api/parishes/12", nullopt, "LA", nullopt, ""},
      {"https://example.gov/q?Format=JSON", nullopt, "LA", nullopt, ""},
      {"HTTP://example.gov/Rules", nullopt, "OR", nullopt, "HTTP://example.gov/Rules"},
      {"http://example.gov/rules", nullopt, "OR", nullopt, "https://example.gov/rules"},
      {"https://example.gov/rules ", nullopt, "OR", nullopt, "https://example.gov/rules"},
      {"", nullopt, "OR", nullopt, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readable_source(c.url, c.code, c.st, c.name, kHosts), c.want) << c.url;
}

}  // namespace
