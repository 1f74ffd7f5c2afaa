#pragma once
// What the interpreter sees of a page's painting, enough to tell for each glyph whether
// its ink shows: the solid rectangles and other paint beneath it, and anything painted
// over it afterwards. Where this cannot tell, the glyph is doubtful and only a
// rendering of the page settles it.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/model/evidence.h"

namespace cw {

struct Rgb {
  double r;
  double g;
  double b;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb PAPER = {1, 1, 1};
// Below this height in points no reader tells one digit from another.
inline constexpr double MIN_SHOWN_GLYPH_SIZE = 3.0;
// Below this horizontal scaling (per cent) digits are squashed to hairlines.
inline constexpr double MIN_SHOWN_GLYPH_SCALING = 25.0;
// Two colours closer than this contrast ratio cannot be told apart on the page.
inline constexpr double MIN_INK_CONTRAST = 1.5;

// The contrast ratio of two colours (1 for the same colour, 21 for black on white).
double contrast(const Rgb& a, const Rgb& b);

class PageSight {
 public:
  void reset(double page_height);
  // Something painted over `box`: a solid colour filling exactly that box where
  // `solid` is set, else paint of unknown extent or colour inside it. Glyphs drawn
  // earlier that it touches can no longer be called shown without a rendering.
  void painted(const BoundingBox& box, const std::optional<Rgb>& solid);
  // How `ink` shows over what was painted beneath `box` so far.
  Sight beneath(const BoundingBox& box, const Rgb& ink) const;
  // A glyph drawn now, in drawing order.
  void glyph(const BoundingBox& box, Sight sight);
  // Each glyph's sight, in drawing order.
  const std::vector<Sight>& sights() const { return sights_; }

 private:
  struct Paint {
    BoundingBox box;
    std::optional<Rgb> solid;
  };
  std::size_t band(double y) const;
  std::vector<Paint> paints_;
  std::vector<std::vector<std::uint32_t>> paint_bands_;
  std::vector<BoundingBox> glyph_boxes_;
  std::vector<Sight> sights_;
  std::vector<std::vector<std::uint32_t>> glyph_bands_;
  // Whether the last ink seen on bare paper shows there: a page is mostly one ink.
  mutable std::optional<Rgb> paper_ink_;
  mutable bool paper_ink_shows_ = true;
};

}  // namespace cw
