/*
 * Gives each printed token to at most one OCR box and returns the tokens grouped by box index.
 * Boxes whose padded width holds the token's centre compete, and the vertically nearest wins.
 */
#include <cmath>

#include "engine/confirm/internal/comparison.h"

namespace cw::confirm_internal {

std::map<std::size_t, std::vector<PrimitiveToken>> assign(const std::vector<PrimitiveToken>& tokens,
                                                          const std::vector<OcrBox>& boxes) {
  std::map<std::size_t, std::vector<PrimitiveToken>> members;
  for (const PrimitiveToken& token : tokens) {
    const BoundingBox& own = token.box;
    const double cx = (own.x0 + own.x1) / 2;
    const double cy = (own.y0 + own.y1) / 2;
    // A token with no printed height has only a bottom edge to compare.
    const bool degenerate = own.y1 - own.y0 < DEGENERATE_HEIGHT;
    std::optional<std::pair<double, std::size_t>> best;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
      const OcrBox& box = boxes[index];
      if (!(box.x0 - BOX_PAD <= cx && cx <= box.x1 + BOX_PAD)) continue;
      double gap = 0;
      if (degenerate) {
        gap = std::fabs(own.y0 - box.y0);
        // For a box from 10 to 20 the limit is 5: an edge at 14 passes, one at 16 does not.
        if (!(gap <= (box.y1 - box.y0) / 2)) continue;
      } else {
        if (!(box.y0 - BOX_PAD <= cy && cy <= box.y1 + BOX_PAD)) continue;
        gap = std::fabs(cy - (box.y0 + box.y1) / 2);
      }
      if (!best || gap < best->first) best = std::make_pair(gap, index);
    }
    // A token no box takes is left out, and a box without tokens has no key.
    if (best) members[best->second].push_back(token);
  }
  return members;
}

}  // namespace cw::confirm_internal
