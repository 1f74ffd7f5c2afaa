/*
 * Turns one placed glyph into a character record by building its box in text space, from the
 * font's metrics and the placement, and then passing it through the placement's matrix. Vertical
 * and horizontal fonts differ in how the advance and the box are found.
 */
#include "engine/textlayer/internal/glyph_geometry.h"

#include <cmath>
#include <string>

namespace cw {

AttributedChar build_char(const PdfFont& font, const GlyphPlacement& placement) {
  const double size = placement.font_size;
  const double rise = placement.rise;
  auto text = unicode_of(font, placement.code, placement.cid);
  double adv = 0;
  BoundingBox box{};
  if (font.vertical) {
    VerticalGlyph glyph = vertical_glyph(font, placement.cid);
    adv = glyph.w1y / 1000.0 * size * placement.scaling;
    double vx = glyph.vx ? *glyph.vx * size / 1000.0 : size / 2;
    // For size 10, no rise, scaling 1, w1y -1000, vy 880 and no vx, the advance is -10 and the box
    // runs from -5 to 5 across and from -8.8 to 1.2 in height.
    double vy = (1000.0 - glyph.vy) * size / 1000.0;
    box = envelope(placement.matrix, -vx, vy + rise + adv, -vx + size, vy + rise);
  } else {
    adv = horizontal_width(font, placement.cid) * size * placement.scaling;
    double bottom = font.descent * size + rise;
    // The box is one font size tall from the descent up, whatever the glyph's own shape.
    box = envelope(placement.matrix, 0, bottom, adv, bottom + size);
  }
  const auto& [a, b, c, d, e, f] = placement.matrix;
  // The size comes from the transformed box, so it includes the matrix's scale, while adv stays in
  // text space and advance_scale carries the matrix's stretch along the writing direction.
  return AttributedChar{
      .character = DrawnCharacter{.bbox = box,
                                  .fontname = font.fontname,
                                  .size = font.vertical ? box.x1 - box.x0 : box.y1 - box.y0,
                                  .adv = adv,
                                  .upright = a * d * placement.scaling > 0 && b * c <= 0,
                                  .font_resource_ref = std::nullopt,
                                  .text = text ? *text : "(cid:" + std::to_string(placement.code) + ")",
                                  .code = placement.code,
                                  .advance_scale = font.vertical ? std::hypot(c, d) : std::hypot(a, b)},
      .matrix = placement.matrix};
}

}  // namespace cw
