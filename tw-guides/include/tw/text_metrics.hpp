// Widths of label text as the typesetter sets it, from the advance widths of the embedded fonts
// (a table generated at build time from the font files themselves).
#pragma once

#include <string_view>

namespace tw::text {

enum class Face {
  Label,  // IBM Plex Sans Condensed Bold: the label font of every map and cover
  Hand,   // Caveat at weight 700: the hand-written notes of the covers
};

// Width of UTF-8 text at `size` (in the drawing's units): the sum of its characters' advance
// widths. Kerning only narrows a word, so a box of this width always holds it. A character the
// font lacks (or a byte that is not UTF-8) counts as wide as "M".
double width(std::string_view utf8, double size, Face face = Face::Label);

}  // namespace tw::text
