#pragma once
// Widths of the fixture fonts. Liberation Sans is metric-compatible with
// Helvetica, so one table serves the base-14 and the embedded modes.
#include <array>
#include <string>
#include <string_view>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

// Glyph widths in thousandths of the font size for WinAnsi codes 0..255.
const std::array<int, 256>& winansi_widths(Face face);
// The font's descent in thousandths (negative), as an embedded font descriptor states it.
int font_descent(Face face);
std::string font_file_path(Face face);
// UTF-8 to WinAnsi bytes; throws InvalidValue for a character WinAnsi lacks.
std::string to_winansi(std::string_view utf8);
// The Unicode code point of a WinAnsi code (0 where undefined).
char32_t winansi_to_unicode(unsigned char code);
double text_width(std::string_view utf8, double size, Face face);
// The left edge of an item after its alignment.
double left_edge(const TextItem& item);

}  // namespace cw::fixture
