// Kept apart from the rest of PageReuse: it is the one part that calls a recogniser,
// so the rest can live where the OCR stack is not loaded.
#include <functional>
#include <string>

#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/page_reuse.h"
#include "engine/ocr/recognise.h"

namespace cw {

bool PageReuse::read_beside(std::string_view key, int dpi, int page_index, std::string_view region_key, int rotation,
                            const cv::Mat& pixels, double scale, double x_offset, double y_top,
                            std::function<void()> then) {
  if (!ahead_engine_) return false;
  const std::string engine = *ahead_engine_;
  const std::string suffix = boxes_suffix(region_key, engine, rotation);
  if (cache_get(cache_path(key, dpi, page_index, suffix))) return false;
  if (!may_read_ahead()) return false;
  read_ahead(reuse_entry(key, dpi, page_index, suffix),
             [pixels, scale, x_offset, y_top, engine, then = std::move(then)] {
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
