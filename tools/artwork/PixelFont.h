#pragma once
// The 5 × 9 pixel glyphs of the printable ASCII characters 32..126: caps and digits seven rows
// high, lower case with a five-row x-height and two-row descenders. Each glyph is nine strings of
// five characters, '#' for a lit pixel; a null row is blank.

#include <array>

namespace artwork
{
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 9;
constexpr int kFirstGlyph = 32;
constexpr int kGlyphCount = 95;

using Glyph = std::array<const char*, kGlyphRows>;

// The glyph of character c (a blank one outside 32..126).
const Glyph& glyphFor(int c);

// Whether pixel (column, row) of the glyph of c is lit.
bool glyphPixel(int c, int column, int row);
} // namespace artwork
