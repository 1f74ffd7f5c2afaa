#pragma once
// One font object as the interpreter uses it: how shown strings split into codes,
// each code's Unicode text, widths, descent and vertical metrics.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

#include "engine/core/shared_text.h"
#include "engine/textlayer/cmap.h"

namespace cw {

struct WidthRange {
  std::uint32_t first;
  std::uint32_t last;
  double width;  // glyph space units (thousandths)
};

struct VerticalMetric {
  double w1y;
  double vx;
  double vy;
};

struct VerticalRange {
  std::uint32_t first;
  std::uint32_t last;
  VerticalMetric metric;
};

enum class FontKind : int { kSimple = 0, kType3 = 1, kComposite = 2 };

struct PdfFont {
  FontKind kind = FontKind::kSimple;
  SharedText fontname = "unknown";
  bool vertical = false;
  // In text space units (glyph units already scaled).
  double descent = 0;
  double default_width = 0;
  double width_scale = 0.001;
  std::unordered_map<std::uint32_t, double> widths;  // glyph space units
  std::vector<WidthRange> width_ranges;              // composite c_first c_last w
  std::optional<CodeMap> tounicode;
  CodeMap encoding_text;  // simple fonts: code to text through the encoding
  EncodingCMap cmap;      // composite fonts
  std::unordered_map<std::uint32_t, VerticalMetric> vertical_metrics;
  std::vector<VerticalRange> vertical_ranges;
  double dw2_vy = 880;
  double dw2_w1y = -1000;
  // Composite fonts of an Adobe character collection: Unicode by CID (0 for none).
  std::shared_ptr<const std::vector<char32_t>> collection;
  // The font names data this machine lacks (a predefined CMap, or the collection's
  // table where no ToUnicode stands in): no code has known text.
  bool mapping_unknown = false;
  bool collection_missing = false;
};


// A font built from its dictionary; a null or non-dictionary spec gives the font
// "built from nothing" that an undeclared name selects. Throws CMapTooLarge.
std::shared_ptr<const PdfFont> make_font(QPDFObjectHandle spec);

bool is_multibyte(const PdfFont& font);
std::vector<DecodedCode> decode_string(const PdfFont& font, std::string_view bytes);
// Unicode text of a code (its CID for a composite font's collection), or none
// when the font maps it nowhere.
std::optional<std::string> unicode_of(const PdfFont& font, std::uint32_t code, std::uint32_t cid);
// Horizontal displacement in text space units.
double horizontal_width(const PdfFont& font, std::uint32_t cid);
// Vertical displacement (w1y) and position vector, glyph space units; vx none
// when the font gives no position.
struct VerticalGlyph {
  double w1y;
  std::optional<double> vx;
  double vy;
};
VerticalGlyph vertical_glyph(const PdfFont& font, std::uint32_t cid);

}  // namespace cw
