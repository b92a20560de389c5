/*
 * Builds the outside links shown for a county and turns the address a rule was read from into one
 * a person can open. county_links() has two branches: a name search with a few extra sites, or the
 * full United States set, whose addresses are put together from short_name(), wiki_title() and
 * slug(). readable_source() tries the known API address forms one after another and falls back to
 * the address it was given. Host names come from LinkHosts without a scheme, since https() puts it
 * in front.
 */
#include "tw/links.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include <unicode/locid.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "tw/atlas.hpp"
#include "tw/svg.hpp"
#include "tw/text.hpp"

namespace tw::links {

namespace {

Link make(std::string_view id, std::string_view label, std::string url) {
  return Link{std::string(id), std::string(label), std::move(url)};
}

std::string https(std::string_view host) { return "https://" + std::string(host); }

// Changes A to Z alone, byte for byte, so the result is as long as the input. short_name() relies
// on this when it finds a suffix in the lowered copy and cuts the same number of bytes from the
// original.
std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string unicode_lower(std::string_view s) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

// The text in plain ASCII where Latin letters have one (ICU's Latin-ASCII: "Doña" to "Dona", the
// curly apostrophe to "'"); what has none stays as it is. One transliterator per thread: ICU's
// are not safe to share while they run.
std::string latin_ascii(std::string_view s) {
  thread_local const std::unique_ptr<icu::Transliterator> to_ascii = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(t) : nullptr;
  }();
  // If ICU could not create the transliterator, the text is returned unchanged, so slug() then
  // treats accented letters as separators.
  if (!to_ascii) return std::string(s);
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  to_ascii->transliterate(text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.ends_with(suffix);
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string replace_blanks(std::string_view s, char with) {
  std::string out(s);
  for (char& c : out) {
    if (c == ' ') c = with;
  }
  return out;
}

// The county's name as people shorten it for listings and articles (US form).
std::string short_name(const CountyLinkInput& in, std::string_view display) {
  // These codes have fixed answers, which must come before the suffix rules below.
  if (in.code == "11001") return "Washington";
  if (in.code == "24510") return "Baltimore";
  if (in.code == "29510") return "St. Louis";
  if (in.code == "32510") return "Carson City";
  const std::string_view full = trim_white_space(in.full_name);
  const std::string lower = ascii_lower(full);
  auto cut = [&](size_t n) { return std::string(full.substr(0, full.size() - n)); };
  // In Virginia the digits after the two-digit state prefix decide. "51760" leaves 760, which is
  // at least 500, so "Richmond city" becomes "Richmond". Numbers below 500 keep their name as it
  // is here. The length test comes before std::stoul, which therefore sees nine digits at most and
  // cannot overflow.
  if (in.state_code == "VA" && in.code.size() > 2) {
    std::string_view rest = std::string_view(in.code).substr(2);
    // A number too long for any integer type is certainly above 500.
    if (all_digits(rest) && (rest.size() > 9 || std::stoul(std::string(rest)) >= 500) &&
        ends_with(lower, " city")) {
      return cut(5);
    }
  }
  // The numbers passed to cut() are the suffix lengths including the leading blank, so "Juneau
  // City and Borough" becomes "Juneau". Suffixes are compared in lower case, while the
  // "Municipality of " prefix must match exactly. Other names, such as "Travis County", are
  // returned whole.
  if (ends_with(lower, " city and borough")) return cut(17);
  if (ends_with(lower, " municipality")) return cut(13);
  if (ends_with(lower, " municipio")) return cut(10);
  if (full.starts_with("Municipality of ")) return std::string(full.substr(16));
  return std::string(display);
}

// The part of `u` after the first `marker`, up to a second occurrence of it.
std::string after_marker(std::string_view u, size_t at, std::string_view marker) {
  // `at` must be the position where `marker` was found in `u`; otherwise the text would be cut at
  // the wrong place.
  std::string_view rest = u.substr(at + marker.size());
  size_t next = rest.find(marker);
  if (next != std::string_view::npos) rest = rest.substr(0, next);
  return std::string(rest);
}

}  // namespace

nlohmann::json to_json(const Link& link) {
  return {{"id", link.id}, {"label", link.label}, {"url", link.url}};
}

nlohmann::json to_json(const std::vector<Link>& links) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& l : links) a.push_back(to_json(l));
  return a;
}

// Drops the zeros first and the point second: "30.2500" becomes "30.25" and "30.0000" becomes
// "30". The zeros of "100.0000" before the point survive, because the zero loop has already
// stopped at the point.
std::string coord(double v) {
  std::string s = svg::fixed(v, 4);
  while (!s.empty() && s.back() == '0') s.pop_back();
  while (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string wiki_title(std::string_view text) {
  // Spaces become underscores, as the wiki writes its titles; the characters that would end or
  // split the path (#, &, ', ?) and every byte of a non-ASCII letter are escaped.
  std::string title(text);
  std::replace(title.begin(), title.end(), ' ', '_');
  // The test is made per byte, so a letter such as "ñ", two bytes in UTF-8, gives two escapes.
  return percent_encode(title, [](unsigned char c) {
    return c >= 0x80 || c == '#' || c == '&' || c == '\'' || c == '?';
  });
}

// Lower-case words joined by single hyphens: "St. Mary's County" becomes "st-marys-county".
std::string slug(std::string_view text) {
  const std::string plain = latin_ascii(text);
  std::string out;
  for (const char ch : plain) {
    char kept = 0;
    if (ch >= 'A' && ch <= 'Z') {
      kept = static_cast<char>(ch - 'A' + 'a');
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
      kept = ch;
    } else if (ch == '\'' || ch == '.') {
      // Apostrophes and points vanish without leaving a hyphen, so "Mary's" stays one word.
      continue;
    }
    // A run of other characters gives one hyphen at most, and none at the start. One left at the
    // end is removed after the loop.
    if (kept) {
      out += kept;
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

std::vector<Link> county_links(const CountyLinkInput& in, std::string_view country,
                               const LinkHosts& h) {
  std::vector<Link> out;
  std::string_view display = trim_white_space(in.full_name);
  if (display.empty()) display = trim_white_space(in.name);
  // Without a place name and a state name no address can be formed, so the list stays empty.
  if (display.empty() || in.state_name.empty()) return out;

  static constexpr std::string_view kOthers[] = {"CA", "AU", "UK", "NZ", "PT", "IE",
                                                 "MX", "JP", "ZA", "FR", "IT"};
  // A country that is not in the table is handled as the United States. `cc` points into the
  // static table or a literal, not into the caller's argument.
  std::string_view cc = "US";
  for (auto o : kOthers) {
    if (o == country) cc = o;
  }
  const bool have_point = in.lat && in.lng;

  // This branch also takes United States codes of four characters; it returns before the rules for
  // names and titles below are reached.
  if (cc != "US" || char_count(in.code) == 4) {
    // For Mexico and Japan the search names the country instead of the state.
    std::string region = cc == "MX" ? "Mexico" : cc == "JP" ? "Japan" : in.state_name;
    std::string query = replace_blanks(std::string(display) + ", " + region, '+');
    out.push_back(make("wikipedia", "Wikipedia",
                       https(h.encyclopedia) + "/wiki/Special:Search?search=" + query));
    if (have_point && (cc == "US" || cc == "CA" || cc == "AU" || cc == "UK" || cc == "NZ")) {
      std::string locale = cc == "CA"   ? "en-CA"
                           : cc == "UK" ? "en-GB"
                           : cc == "NZ" ? "en-NZ"
                                        : "en-AU";
      out.push_back(make("hipcamp", "Hipcamp",
                         https(h.camping) + "/" + locale + "/search?lat=" + coord(*in.lat) +
                             "&lng=" + coord(*in.lng)));
      if (cc == "CA") {
        out.push_back(make("harvesthosts", "Harvest Hosts",
                           https(h.farm_stay) + "/discover?latitude=" + coord(*in.lat) +
                               "&longitude=" + coord(*in.lng)));
      }
    }
    // This address carries no coordinates, so it is added even when the point is missing.
    if (cc == "CA")
      out.push_back(
          make("boondockers", "Boondockers Welcome", https(h.rv_hosting) + "/searchhosts/"));
    return out;
  }

  const std::string s = short_name(in, display);
  std::string title;
  // These three titles do not follow the "name, state" pattern of the last branch.
  if (in.code == "11001") {
    title = "Washington,_D.C.";
  } else if (in.code == "24510") {
    title = "Baltimore";
  } else if (in.code == "29510") {
    title = "St._Louis";
  } else {
    title = wiki_title(s + ", " + in.state_name);
  }
  out.push_back(make("wikipedia", "Wikipedia", https(h.encyclopedia) + "/wiki/" + title));
  // The short name and the state code form one path part, as in "travis-county-tx".
  out.push_back(
      make("zillow", "Zillow",
           https(h.real_estate) + "/" + slug(s) + "-" + ascii_lower(in.state_code) + "/"));
  std::string land = https(h.land) + "/" + slug(in.state_name) + "-land-for-sale";
  // Code 11001 has no county part, as the state part already names the whole district. Elsewhere
  // the path reads like "texas-land-for-sale/travis-county".
  if (in.code != "11001") land += "/" + slug(s);
  out.push_back(make("landwatch", "LandWatch", std::move(land)));
  // Both sites are searched by coordinates, so they are left out unless latitude and longitude are
  // both known.
  if (have_point) {
    out.push_back(
        make("hipcamp", "Hipcamp",
             https(h.camping) + "/en-US/search?lat=" + coord(*in.lat) + "&lng=" + coord(*in.lng)));
    out.push_back(make("harvesthosts", "Harvest Hosts",
                       https(h.farm_stay) + "/discover?latitude=" + coord(*in.lat) +
                           "&longitude=" + coord(*in.lng)));
  }
  out.push_back(make("boondockers", "Boondockers Welcome", https(h.rv_hosting) + "/searchhosts/"));
  return out;
}

std::string readable_source(std::string_view url, std::optional<std::string_view> county_code,
                            std::string_view state_code,
                            std::optional<std::string_view> county_name, const LinkHosts& h) {
  const std::string_view u = trim_white_space(url);

  // The check for an empty host is needed: without it the search would be for "/" alone, which
  // nearly every address contains. The two host checks further down serve the same purpose.
  if (!h.code_library_api.empty() && u.find(h.code_library_api + "/") != std::string_view::npos) {
    std::optional<std::string> node;
    size_t start = 0;
    // Cuts the address at each "?" and "&" and keeps the first piece that begins with "nodeId=".
    // An address ending in a separator gives one last empty piece, which is why `start` may equal
    // the size.
    while (start <= u.size()) {
      size_t end = u.find_first_of("?&", start);
      std::string_view piece =
          u.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (piece.starts_with("nodeId=")) {
        node = std::string(piece.substr(7));
        break;
      }
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    // The library files a place under a client name. Two county codes have a fixed one; otherwise
    // it is made from the county's name, so "St. Clair County" becomes "st_clair_county". With
    // neither, the code falls through to the later rules.
    std::optional<std::string> client;
    if (county_code == "47037") {
      client = "metro_government_of_nashville_and_davidson_county";
    } else if (county_code == "47093") {
      client = "knox_county";
    } else if (county_name) {
      std::string c;
      for (char ch : unicode_lower(*county_name)) {
        if (ch == '\'' || ch == '.') continue;
        c += ch == ' ' ? '_' : ch;
      }
      client = std::move(c);
    }
    if (client) {
      std::string r = https(h.code_library) + "/" + ascii_lower(state_code) + "/" + *client +
                      "/codes/code_of_ordinances";
      if (node) r += "?nodeId=" + *node;
      return r;
    }
  }

  if (!h.south_dakota_rules.empty()) {
    const std::string marker = h.south_dakota_rules + "/api/Rules/";
    if (size_t at = u.find(marker); at != std::string_view::npos) {
      std::string rule = after_marker(u, at, marker);
      if (ends_with(rule, ".html")) rule.resize(rule.size() - 5);
      if (ends_with(rule, ".htm")) rule.resize(rule.size() - 4);
      return https(h.south_dakota_rules) + "/Rules/Administrative/" + rule;
    }
  }

  if (!h.alabama_code.empty()) {
    const std::string marker = h.alabama_code + "/api/rule/";
    if (size_t at = u.find(marker); at != std::string_view::npos) {
      return https(h.alabama_code) + "/administrative-code/" + after_marker(u, at, marker);
    }
  }

  // The lower-case copy serves the tests alone; what is returned keeps its original case.
  const std::string l = ascii_lower(u);
  // Addresses of raw data have no page to read, which the empty string tells the caller.
  if (l.find("rows.csv") != std::string::npos || ends_with(l, ".csv") ||
      l.find("/api/parishes/") != std::string::npos || l.find("format=json") != std::string::npos) {
    return "";
  }
  if (u.starts_with("http://")) return "https://" + std::string(u.substr(7));
  return std::string(u);
}

std::vector<Link> county_links(const CountyLinkInput& in, const LinkHosts& hosts) {
  return county_links(in, country_code(current_country()), hosts);
}

}  // namespace tw::links
