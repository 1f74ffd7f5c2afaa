/*
 * Opens a photo upright, checks it if asked, then writes its pixels to the output path; a refused
 * check returns first, leaving width and height at 0.
 */
#include "engine/intake/images.h"

namespace cw {

CleanedPhoto clean_photo(const std::filesystem::path& photo, const std::filesystem::path& out,
                         const CaptureLimits& limits, bool check_capture) {
  const Photo opened = open_upright(photo, limits);
  if (check_capture) {
    const Checked checked = check(opened, limits);
    if (checked.refusal) return CleanedPhoto{.refusal = checked.refusal};
  }
  const auto [width, height] = pixels_only(opened, out, limits);
  return CleanedPhoto{.refusal = std::nullopt, .width = width, .height = height};
}

}  // namespace cw
