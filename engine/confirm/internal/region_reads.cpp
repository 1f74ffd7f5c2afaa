/*
 * Reads a single region of one page through ocr_pages and returns the boxes found there.
 */
#include "engine/confirm/internal/region_reads.h"

#include <cstdio>
#include <string>

#include "engine/ocr/ocr_pages.h"

namespace cw::confirm_internal {

std::vector<OcrBox> read_region(const std::filesystem::path& path, int page_number, const Region& region,
                                std::string_view purpose, std::string_view engine, int dpi) {
  char bounds[80];
  // Bounds are rounded to hundredths: purpose "disputed" with 10, 20.5, 80 and 32 gives the key
  // "disputed-10.00-20.50-80.00-32.00", so regions equal to two decimals share a key.
  std::snprintf(bounds, sizeof(bounds), "-%.2f-%.2f-%.2f-%.2f", region.x0, region.y0, region.x1, region.y1);
  // One page is asked for, so front() is its result.
  return ocr_pages(path, OcrPagesOptions{.pages = std::vector<int>{page_number},
                                         .dpi = dpi,
                                         .crop = [region](double, double) { return region; },
                                         .region_key = std::string(purpose) + bounds,
                                         .one_word = true,
                                         .engine = std::string(engine)})
      .front()
      .boxes;
}

}  // namespace cw::confirm_internal
