/*
 * Offers one page image to PageReuse as a reading to be made ahead. It declines, in this order,
 * when the scope has no ahead engine, when the cache already holds the reading, and when
 * may_read_ahead says no. The cache path and the reuse entry are built from the same key, dpi,
 * page index and suffix, so both name one reading.
 */
#include "engine/ocr/read_beside.h"

#include <functional>
#include <string>

#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/recognise.h"

namespace cw {

bool read_beside(PageReuse& reuse, std::string_view key, int dpi, int page_index, std::string_view region_key,
                 int rotation, const cv::Mat& pixels, double scale, double x_offset, double y_top,
                 std::function<void()> then) {
  if (!reuse.ahead_engine()) return false;
  const std::string engine = *reuse.ahead_engine();
  const std::string suffix = boxes_suffix(region_key, engine, rotation);
  if (cache_get(cache_path(key, dpi, page_index, suffix))) return false;
  if (!reuse.may_read_ahead()) return false;
  // The captured Mat shares its pixels with the caller's instead of copying them, so they must not
  // be overwritten while the reading runs.
  reuse.read_ahead(reuse_entry(key, dpi, page_index, suffix),
             [pixels, scale, x_offset, y_top, engine, then = std::move(then)] {
               // Its destructor runs the callback on a normal return and on an exception from
               // recognise alike.
               struct After {
                 const std::function<void()>& run;
                 ~After() {
                   if (run) run();
                 }
               } after{then};
               return recognise(pixels, scale, x_offset, y_top, engine);
             });
  return true;
}

}  // namespace cw
