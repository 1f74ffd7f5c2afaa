#pragma once
// A page as drawn: characters, images and one figure per Form XObject, in
// drawing order.
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "engine/model/evidence.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {

using Matrix = std::array<double, 6>;
inline constexpr Matrix IDENTITY_MATRIX = {1, 0, 0, 1, 0, 0};

// `first` applied, then `second`.
Matrix multiply(const Matrix& first, const Matrix& second);
std::array<double, 2> apply(const Matrix& matrix, double x, double y);
// The envelope of a rectangle's four corners mapped through the matrix.
BoundingBox envelope(const Matrix& matrix, double x0, double y0, double x1, double y1);

struct AttributedChar {
  DrawnCharacter character;
  Matrix matrix;
};

struct LayoutImage {
  BoundingBox bbox;
};

struct LayoutItem;

struct LayoutFigure {
  BoundingBox bbox;
  std::vector<LayoutItem> items;
};

struct LayoutItem {
  std::variant<AttributedChar, LayoutFigure, LayoutImage> value;
};

struct PageLayout {
  int number;
  double width;
  double height;
  std::vector<LayoutItem> items;
};

// Every character under the page, depth first in drawing order.
std::vector<DrawnCharacter> iter_chars(const PageLayout& page);
// The same characters moved out of the page into `out`, which is cleared first and
// keeps its room, so one buffer serves every page of a document.
void take_chars(PageLayout& page, std::vector<DrawnCharacter>& out);

}  // namespace cw
