#include "engine/textlayer/internal/page_sight.h"

#include <algorithm>
#include <cmath>

namespace cw {
namespace {

// Bands of the page's height, so a paint is only compared with what lies beside it.
constexpr double BAND_POINTS = 12.0;
constexpr std::size_t MAX_BANDS = 4096;

double linear(double channel) {
  const double c = std::clamp(channel, 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& colour) {
  return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

bool overlaps(const BoundingBox& a, const BoundingBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool contains(const BoundingBox& outer, const BoundingBox& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

}  // namespace

double contrast(const Rgb& a, const Rgb& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void PageSight::reset(double page_height) {
  paints_.clear();
  glyph_boxes_.clear();
  sights_.clear();
  const std::size_t bands = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::max(page_height, 0.0) / BAND_POINTS) + 1, 1, MAX_BANDS);
  // Each band keeps its room from page to page: a statement's pages are much alike.
  paint_bands_.resize(bands);
  glyph_bands_.resize(bands);
  for (auto& list : paint_bands_) list.clear();
  for (auto& list : glyph_bands_) list.clear();
}

std::size_t PageSight::band(double y) const {
  if (!(y > 0)) return 0;  // below the page, and NaN
  return std::min(static_cast<std::size_t>(y / BAND_POINTS), paint_bands_.size() - 1);
}

void PageSight::painted(const BoundingBox& box, const std::optional<Rgb>& solid) {
  if (!(box.x0 < box.x1 && box.y0 < box.y1) || paint_bands_.empty()) return;
  const auto index = static_cast<std::uint32_t>(paints_.size());
  paints_.push_back(Paint{.box = box, .solid = solid});
  const std::size_t first = band(box.y0);
  const std::size_t last = band(box.y1);
  for (std::size_t b = first; b <= last; ++b) {
    paint_bands_[b].push_back(index);
    for (const std::uint32_t glyph : glyph_bands_[b]) {
      if (sights_[glyph] == Sight::kShown && overlaps(glyph_boxes_[glyph], box)) sights_[glyph] = Sight::kDoubtful;
    }
  }
}

Sight PageSight::beneath(const BoundingBox& box, const Rgb& ink) const {
  if (paint_bands_.empty()) return Sight::kDoubtful;
  const std::size_t first = band(box.y0);
  const std::size_t last = band(box.y1);
  bool any = false;
  for (std::size_t b = first; b <= last && !any; ++b) any = !paint_bands_[b].empty();
  // Nothing painted beside the glyph: it stands on the paper. Most glyphs do.
  if (!any) {
    if (!(paper_ink_ && *paper_ink_ == ink)) {
      paper_ink_ = ink;
      paper_ink_shows_ = contrast(ink, PAPER) >= MIN_INK_CONTRAST;
    }
    return paper_ink_shows_ ? Sight::kShown : Sight::kBackgroundInk;
  }
  // The paints that may lie under the glyph, latest first.
  std::vector<std::uint32_t> candidates;
  for (std::size_t b = first; b <= last; ++b) {
    candidates.insert(candidates.end(), paint_bands_[b].begin(), paint_bands_[b].end());
  }
  std::sort(candidates.begin(), candidates.end(), std::greater<>());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  std::vector<Rgb> grounds;
  bool whole = false;
  for (const std::uint32_t index : candidates) {
    const Paint& paint = paints_[index];
    if (!overlaps(paint.box, box)) continue;
    if (!paint.solid) return Sight::kDoubtful;
    grounds.push_back(*paint.solid);
    if (contains(paint.box, box)) {
      whole = true;
      break;
    }
  }
  if (!whole) grounds.push_back(PAPER);
  for (const Rgb& ground : grounds) {
    if (contrast(ink, ground) >= MIN_INK_CONTRAST) continue;
    // One ground under the whole glyph, in the ink's own colour: nothing shows. Over
    // several, part of it may.
    return grounds.size() == 1 ? Sight::kBackgroundInk : Sight::kDoubtful;
  }
  return Sight::kShown;
}

void PageSight::glyph(const BoundingBox& box, Sight sight) {
  const auto index = static_cast<std::uint32_t>(glyph_boxes_.size());
  glyph_boxes_.push_back(box);
  sights_.push_back(sight);
  if (glyph_bands_.empty()) return;
  for (std::size_t b = band(std::min(box.y0, box.y1)); b <= band(std::max(box.y0, box.y1)); ++b) {
    glyph_bands_[b].push_back(index);
  }
}

}  // namespace cw
