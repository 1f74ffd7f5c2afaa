/*
 * Provides the affine matrix arithmetic for page space and flattens a page's tree of items into a
 * list of characters. Both traversals recurse into figures at the place where they occur, which
 * preserves drawing order, and skip images.
 */
#include "engine/textlayer/page_layout.h"

#include <algorithm>

namespace cw {
namespace {

void collect(const std::vector<LayoutItem>& items, std::vector<DrawnCharacter>& out) {
  for (const LayoutItem& item : items) {
    if (const auto* character = std::get_if<AttributedChar>(&item.value)) {
      out.push_back(character->character);
    } else if (const auto* figure = std::get_if<LayoutFigure>(&item.value)) {
      collect(figure->items, out);
    }
  }
}

// Same traversal as collect, but it moves each character out. The items stay in the tree with
// moved-from characters, so the page's text should not be read afterwards.
void take(std::vector<LayoutItem>& items, std::vector<DrawnCharacter>& out) {
  for (LayoutItem& item : items) {
    if (auto* character = std::get_if<AttributedChar>(&item.value)) {
      out.push_back(std::move(character->character));
    } else if (auto* figure = std::get_if<LayoutFigure>(&item.value)) {
      take(figure->items, out);
    }
  }
}

}  // namespace

// Points are row vectors, so the order of the arguments matters. A shift by 10 in x followed by a
// scale of 2 gives an x offset of 20; the reverse order gives 10.
Matrix multiply(const Matrix& m0, const Matrix& m1) {
  auto [a0, b0, c0, d0, e0, f0] = m0;
  auto [a1, b1, c1, d1, e1, f1] = m1;
  return {a0 * a1 + b0 * c1, a0 * b1 + b0 * d1, c0 * a1 + d0 * c1,
          c0 * b1 + d0 * d1, e0 * a1 + f0 * c1 + e1, e0 * b1 + f0 * d1 + f1};
}

std::array<double, 2> apply(const Matrix& m, double x, double y) {
  return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

BoundingBox envelope(const Matrix& matrix, double x0, double y0, double x1, double y1) {
  std::array<std::array<double, 2>, 4> corners = {apply(matrix, x0, y0), apply(matrix, x1, y0), apply(matrix, x0, y1),
                                                  apply(matrix, x1, y1)};
  // Starts from a mapped corner rather than from zero, so the box does not stretch to the origin.
  // Taking all four corners keeps it correct under rotation and skew.
  BoundingBox box{corners[0][0], corners[0][1], corners[0][0], corners[0][1]};
  for (const auto& [x, y] : corners) {
    box.x0 = std::min(box.x0, x);
    box.y0 = std::min(box.y0, y);
    box.x1 = std::max(box.x1, x);
    box.y1 = std::max(box.y1, y);
  }
  return box;
}

std::vector<DrawnCharacter> iter_chars(const PageLayout& page) {
  std::vector<DrawnCharacter> out;
  collect(page.items, out);
  return out;
}

void take_chars(PageLayout& page, std::vector<DrawnCharacter>& out) {
  out.clear();
  take(page.items, out);
}

}  // namespace cw
