// Test support: a typeset PDF written to a test's folder and read back with poppler-utils
// (pdftotext, pdfinfo).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tw/testing/capture.hpp"

namespace tw::testing {

// The text without any white space: letter-spaced capitals come out of pdftotext with blanks
// between their letters, and line breaks fall where the typesetter put them.
inline std::string squeezed(std::string text) {
  std::erase_if(
      text, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r'; });
  return text;
}

// Whether squeezed text holds the needle (whose blanks are ignored too).
inline bool has(const std::string& text, std::string needle) {
  std::erase(needle, ' ');
  return text.find(needle) != std::string::npos;
}

struct Pdf {
  std::filesystem::path path;
  int pages = 0;

  // Writes the bytes to `path` and answers the file.
  static Pdf write(std::filesystem::path path, const std::string& bytes, int pages = 0) {
    std::ofstream(path, std::ios::binary) << bytes;
    return Pdf{std::move(path), pages};
  }

  // The squeezed text of pages first..last (last 0: the first page alone; first 0: every page).
  std::string text(int first = 0, int last = 0) const {
    std::vector<std::string> args = {"pdftotext"};
    if (first > 0) {
      const int to = last > 0 ? last : first;
      args.insert(args.end(), {"-f", std::to_string(first), "-l", std::to_string(to)});
    }
    args.insert(args.end(), {path.string(), "-"});
    return squeezed(capture(args));
  }

  // The text line by line in pdftotext's order, each line trimmed, empty lines dropped.
  std::string lines() const {
    std::istringstream in(capture({"pdftotext", path.string(), "-"}));
    std::string out;
    for (std::string line; std::getline(in, line);) {
      const auto first = line.find_first_not_of(" \t\f\r");
      if (first == std::string::npos) continue;
      const auto last = line.find_last_not_of(" \t\f\r");
      out += line.substr(first, last - first + 1) + "\n";
    }
    return out;
  }

  // One field of the document information as pdfinfo prints it ("Title", "Pages"), or "".
  std::string info(std::string_view field) const {
    const std::string text = capture({"pdfinfo", path.string()});
    const std::string key = "\n" + std::string(field) + ":";
    const auto at = ("\n" + text).find(key);
    if (at == std::string::npos) return "";
    const auto start = text.find_first_not_of(' ', at + key.size() - 1);
    if (start == std::string::npos) return "";
    return text.substr(start, text.find('\n', start) - start);
  }

  // The page count pdfinfo reads from the file, or -1.
  int info_pages() const {
    const std::string n = info("Pages");
    return n.empty() ? -1 : std::stoi(n);
  }
};

}  // namespace tw::testing
