#pragma once
// One glyph's character record from the text model: advance, box, size,
// orientation, text and attribution.
#include <cstdint>

#include "engine/textlayer/page_layout.h"
#include "engine/textlayer/pdf_font.h"

namespace cw {

struct GlyphPlacement {
  Matrix matrix;  // the text matrix at the glyph origin times the CTM
  double font_size;
  double scaling;  // Tz / 100
  double rise;
  std::uint32_t code;
  std::uint32_t cid;
};

// The character before attribution (no resource reference yet).
AttributedChar build_char(const PdfFont& font, const GlyphPlacement& placement);

}  // namespace cw
