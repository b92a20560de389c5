// Outbound research links of a county page and readable addresses for zoning sources.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw::links {

struct Link {
  std::string id;  // also the name of the line icon drawn beside it
  std::string label;
  std::string url;
  bool operator==(const Link&) const = default;
};

nlohmann::json to_json(const Link& link);
nlohmann::json to_json(const std::vector<Link>& links);

// The sites the links point at. Every link is "https://" + host + a fixed path. The values here
// are the compiled-in defaults; the application's context carries the set in use.
struct LinkHosts {
  std::string encyclopedia = "en.wikipedia.org";
  std::string real_estate = "www.zillow.com";
  std::string land = "www.landwatch.com";
  std::string camping = "www.hipcamp.com";
  std::string farm_stay = "www.harvesthosts.com";
  std::string rv_hosting = "www.boondockerswelcome.com";
  std::string code_library = "library.municode.com";
  std::string code_library_api = "api.municode.com";
  std::string south_dakota_rules = "sdlegislature.gov";
  std::string alabama_code = "admincode.legislature.state.al.us";
};

// What the composer knows of one county (for other countries: one region of a state or province).
struct CountyLinkInput {
  std::optional<double> lat;
  std::optional<double> lng;
  std::string code;
  std::string name;
  std::string full_name;
  std::string state_code;  // postal code, or the region's code
  std::string state_name;
};

// The county's links in display order for the given country code ("US", "CA", ...; anything that is
// not one of the eleven other guide countries counts as US).
std::vector<Link> county_links(const CountyLinkInput& in, std::string_view country,
                               const LinkHosts& hosts);
// The same for the current thread's guide country.
std::vector<Link> county_links(const CountyLinkInput& in, const LinkHosts& hosts);

// The address to print for a zoning row's source: data-service addresses become the page a person
// reads, data downloads become "" (no link), plain http is upgraded to https.
std::string readable_source(std::string_view url, std::optional<std::string_view> county_code,
                            std::string_view state_code,
                            std::optional<std::string_view> county_name, const LinkHosts& hosts);

// An encyclopedia article title for a path: blanks to "_", "#&'?" and non-ASCII percent-encoded.
std::string wiki_title(std::string_view text);
// A lower-case, hyphen-separated path segment: Latin letters folded to ASCII (ICU's Latin-ASCII),
// apostrophes and dots dropped, every other run of characters one hyphen.
std::string slug(std::string_view text);
// A coordinate for a query string: four decimals at most, trailing zeros and point removed.
std::string coord(double v);

}  // namespace tw::links
