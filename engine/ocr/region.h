#pragma once

namespace cw {

// A region in PDF points, origin bottom-left.
struct Region {
  double x0;
  double y0;
  double x1;
  double y1;
  bool operator==(const Region&) const = default;
};

}  // namespace cw
