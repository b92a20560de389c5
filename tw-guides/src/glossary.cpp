/*
 * Finds which known abbreviations occur in the zoning rules and pairs them with a plain meaning
 * for the reader. glossary() joins the summary and citation texts of the rules into one string,
 * then walks the fixed table and keeps the terms that stand in that string as whole words. The
 * state's name is put into a meaning after the term has been accepted. Results therefore follow
 * the order of the table, not the order of appearance, and glossary_json() keeps that order in its
 * array.
 */
#include "tw/glossary.hpp"

#include <set>
#include <utility>

#include <unicode/uchar.h>
#include "tw/text.hpp"

namespace tw::guide {

namespace {

// The order of the rows counts. It is the order of the output, and where two rows share one
// meaning text the earlier row wins: if both "T.C.A." and "TCA" occur, only "T.C.A." is listed.
// "{state}" is the one placeholder that glossary() fills in.
constexpr std::pair<std::string_view, std::string_view> kAbbreviations[] = {
    {"OUBCC",
     "Oklahoma Uniform Building Code Commission, which adopts the state's building codes."},
    {"OAC", "{state} Administrative Code, the state agencies' rules."},
    {"O.S.",
     "Oklahoma Statutes, the state's laws (e.g. 59 O.S. § 1000.23 is title 59, section 1000.23)."},
    {"T.C.A.", "Tennessee Code Annotated, the state's laws."},
    {"TCA", "Tennessee Code Annotated, the state's laws."},
    {"SFMO", "State Fire Marshal's Office."},
    {"DEQ", "{state} Department of Environmental Quality."},
    {"DEP", "{state} Department of Environmental Protection."},
    {"DEC", "{state} Department of Environmental Conservation."},
    {"DHEC", "{state} Department of Health and Environmental Control."},
    {"TDEC", "Tennessee Department of Environment and Conservation."},
    {"ADEQ", "{state} Department of Environmental Quality."},
    {"DNR", "{state} Department of Natural Resources."},
    {"SB", "Senate Bill."},
    {"HB", "House Bill."},
    {"IBC", "International Building Code, the model code for buildings other than houses."},
    {"IPC", "International Plumbing Code."},
    {"UPC", "Uniform Plumbing Code."},
    {"NSF/ANSI 41", "The national standard for composting toilets."},
    {"RV", "Recreational vehicle: a camper, travel trailer or motorhome."},
    {"HUD",
     "US Department of Housing and Urban Development; a HUD-code home is a manufactured home."},
    {"ANSI", "American National Standards Institute."},
    {"NFPA", "National Fire Protection Association, which publishes the NEC."},
    {"RCW", "Revised Code of Washington, the state's laws."},
    {"WAC", "Washington Administrative Code."},
    {"ORS", "Oregon Revised Statutes."},
    {"OAR", "Oregon Administrative Rules."},
    {"C.R.S.", "Colorado Revised Statutes."},
    {"ILCS", "Illinois Compiled Statutes."},
    {"NCAC", "North Carolina Administrative Code."},
    {"G.S.", "General Statutes, the state's laws."},
    {"CCR", "Code of Regulations, the state agencies' rules."},
    {"TAC", "Texas Administrative Code."},
};

// Letters and digits in the Unicode sense: the Alphabetic property or a numeric general category.
bool alphanumeric(UChar32 c) {
  if (c < 0) return false;  // not a valid character
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
  const int8_t t = u_charType(c);
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

// The character before or at a byte offset; -1 past either end or where the bytes are not one.
UChar32 char_before(std::string_view s, size_t pos) {
  if (pos == 0) return -1;
  const Utf8Char ch = read_utf8_before(s, pos);
  return ch.valid ? static_cast<UChar32>(ch.code_point) : -1;
}

UChar32 char_at(std::string_view s, size_t pos) {
  if (pos >= s.size()) return -1;
  const Utf8Char ch = read_utf8(s, pos);
  return ch.valid ? static_cast<UChar32>(ch.code_point) : -1;
}

// Tries one occurrence after another until one has no letter or digit directly before or after it.
// "SB 12" contains the word "SB", but "SB12" and "SBA" do not. The search goes on one byte after a
// rejected hit, so a bad first occurrence does not hide a good later one.
bool occurs_as_word(std::string_view text, std::string_view term) {
  for (size_t pos = text.find(term); pos != std::string_view::npos;
       pos = text.find(term, pos + 1)) {
    if (!alphanumeric(char_before(text, pos)) && !alphanumeric(char_at(text, pos + term.size())))
      return true;
  }
  return false;
}

// The search resumes behind the inserted text, so a replacement that itself contains `from` is not
// expanded again. `from` must not be empty: an empty pattern matches at every position and the
// loop would not end.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
}

}  // namespace

std::vector<GlossaryEntry> glossary(const ZoningGroups& zoning, std::string_view state_name) {
  std::string text;
  for (const auto& [jurisdiction, rules] : zoning) {
    for (const auto& rule : rules) {
      if (!rule.is_object()) continue;
      for (const char* key : {"summary", "citation"}) {
        auto it = rule.find(key);
        if (it == rule.end() || !it->is_string()) continue;
        // The blanks on both sides keep neighbouring fields apart. Without them a summary ending
        // in "OAC" and a citation starting with "252" would join into "OAC252", which fails the
        // whole-word test.
        text += ' ';
        text += it->get_ref<const std::string&>();
        text += ' ';
      }
    }
  }
  std::vector<GlossaryEntry> out;
  if (text.empty()) return out;
  std::set<std::string_view> meanings;
  for (const auto& [term, meaning] : kAbbreviations) {
    if (!occurs_as_word(text, term)) continue;
    // The set holds the raw table text, before the state's name goes in. A meaning is claimed only
    // after its term was found, so an absent "DEQ" does not stop "ADEQ" from being listed.
    if (!meanings.insert(meaning).second) continue;
    GlossaryEntry e{std::string(term), std::string(meaning)};
    replace_all(e.meaning, "{state}", state_name);
    out.push_back(std::move(e));
  }
  return out;
}

nlohmann::json glossary_json(const std::vector<GlossaryEntry>& entries) {
  nlohmann::json a = nlohmann::json::array();
  for (const auto& e : entries) a.push_back({{"term", e.term}, {"meaning", e.meaning}});
  return a;
}

}  // namespace tw::guide
