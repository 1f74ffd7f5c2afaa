/*
 * Measures the fixture fonts with FreeType and converts between UTF-8, WinAnsi codes and code
 * points. Both faces are loaded together on first use and kept in static storage, so later calls
 * just read the tables. left_edge relies on text_width, which turns text into WinAnsi bytes and
 * adds up their widths from those tables.
 */
#include "tests/support/fixture_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <mutex>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw::fixture {
namespace {

// cp1252's 0x80-0x9F block; 0 where undefined.
constexpr char32_t kHighBlock[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct FaceMetrics {
  std::array<int, 256> widths{};
  int descent = 0;
};

// FT_LOAD_NO_SCALE leaves advances in font units, which are rescaled to thousandths of the em:
// 1139 units in a 2048-unit em become 556. Codes with no character or no glyph keep width 0.
FaceMetrics load(Face face) {
  FT_Library library = nullptr;
  FT_Face ft_face = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw Error("freetype unavailable");
  if (FT_New_Face(library, font_file_path(face).c_str(), 0, &ft_face) != 0) {
    FT_Done_FreeType(library);
    throw IoError("fixture font missing");
  }
  FaceMetrics metrics;
  const double units = ft_face->units_per_EM;
  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = winansi_to_unicode(static_cast<unsigned char>(code));
    if (unicode == 0) continue;
    const FT_UInt glyph = FT_Get_Char_Index(ft_face, unicode);
    if (glyph == 0 || FT_Load_Glyph(ft_face, glyph, FT_LOAD_NO_SCALE) != 0) continue;
    metrics.widths[static_cast<std::size_t>(code)] =
        static_cast<int>(std::lround(ft_face->glyph->metrics.horiAdvance * 1000.0 / units));
  }
  metrics.descent = static_cast<int>(std::lround(ft_face->descender * 1000.0 / units));
  FT_Done_Face(ft_face);
  FT_Done_FreeType(library);
  return metrics;
}

const FaceMetrics& metrics_of(Face face) {
  static std::once_flag once;
  static FaceMetrics regular;
  static FaceMetrics bold;
  // If load throws, the flag stays unset and the next call tries again.
  std::call_once(once, [] {
    regular = load(Face::kRegular);
    bold = load(Face::kBold);
  });
  return face == Face::kBold ? bold : regular;
}

}  // namespace

std::string font_file_path(Face face) {
  return face == Face::kBold ? "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
                             : "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
}

const std::array<int, 256>& winansi_widths(Face face) { return metrics_of(face).widths; }
int font_descent(Face face) { return metrics_of(face).descent; }

char32_t winansi_to_unicode(unsigned char code) {
  if (code >= 0x20 && code < 0x7F) return code;
  if (code >= 0x80 && code < 0xA0) return kHighBlock[code - 0x80];
  if (code >= 0xA0) return code;
  return 0;
}

std::string to_winansi(std::string_view utf8) {
  std::string out;
  for (char32_t c : to_code_points(utf8)) {
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    bool found = false;
    for (int i = 0; i < 32; ++i) {
      // The zero check keeps a NUL character from matching the table's undefined slots. A match
      // gives back its code: 0x2019 sits at index 18, so it becomes 0x92.
      if (kHighBlock[i] == c && c != 0) {
        out += static_cast<char>(0x80 + i);
        found = true;
        break;
      }
    }
    if (!found) throw InvalidValue("character outside WinAnsi");
  }
  return out;
}

double text_width(std::string_view utf8, double size, Face face) {
  const auto& widths = winansi_widths(face);
  double total = 0;
  // The loop variable is unsigned because a code from 0x80 up could be a negative index as a plain
  // char.
  for (unsigned char code : to_winansi(utf8)) total += widths[code];
  // Widths totalling 1112 at size 9 give 10.008.
  return total * size / 1000.0;
}

// For right alignment x is the right edge and for centring the middle: x 558 with a width of 40
// starts at 518 or at 538.
double left_edge(const TextItem& item) {
  switch (item.align) {
    case Align::kLeft:
      return item.x;
    case Align::kRight:
      return item.x - text_width(item.text, item.size, item.face);
    case Align::kCenter:
      return item.x - text_width(item.text, item.size, item.face) / 2;
  }
  return item.x;
}

}  // namespace cw::fixture
