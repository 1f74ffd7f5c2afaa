/*
 * Reads one image as a single page, doing the costly steps only when no earlier result exists. The
 * bytes give the cache key, the decoded pixels are shrunk if too large, and the rotation is
 * settled before the boxes because it is part of their entry name. Rotation and boxes are each
 * sought in the disk cache, then in the current PageReuse if there is one, and only then computed.
 */
#include "engine/ocr/ocr_image.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "engine/core/atomic_file.h"
#include "engine/ocr/image_decode.h"
#include "engine/ocr/ocr_pages.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/page_listener.h"
#include "engine/ocr/page_render.h"
#include "engine/ocr/page_reuse.h"
#include "engine/ocr/page_rotation.h"
#include "engine/ocr/read_beside.h"
#include "engine/ocr/recognise.h"

namespace cw {

// The 1.0 in the maximum prevents a division by zero, and the outer minimum prevents enlarging.
// With max_side 3000, a 6000 by 4000 image gives 0.5 and an 800 by 600 one gives 1.
double image_scale(double width, double height, int max_side) {
  return std::min(1.0, max_side / std::max({width, height, 1.0}));
}

OcrPage ocr_image(const std::filesystem::path& path, const OcrImageOptions& options) {
  const std::string bytes = options.data ? *options.data : read_file(path);
  const std::string key = content_key(bytes);
  cv::Mat pixels = decode_image(bytes);
  const double width = pixels.cols;
  const double height = pixels.rows;
  const double scale = image_scale(width, height, options.max_side);
  if (scale < 1.0) {
    // Truncation could give a side of zero, which cv::resize rejects: 10000 by 2 at scale 0.3
    // would become 3000 by 0, and is kept at 3000 by 1.
    const int scaled_width = std::max(1, static_cast<int>(width * scale));
    const int scaled_height = std::max(1, static_cast<int>(height * scale));
    cv::Mat scaled;
    cv::resize(pixels, scaled, cv::Size(scaled_width, scaled_height), 0, 0, cv::INTER_CUBIC);
    pixels = scaled;
  }
  // The size limit is part of the key, such as "img3000", so readings made at different scales
  // never share an entry.
  const std::string image_key = "img" + std::to_string(options.max_side);
  PageReuse* const reuse = PageReuse::current();
  int rotation = 0;
  if (options.upright) {
    const CachePath orientation_entry = cache_path(key, 0, 0, orientation_suffix(image_key));
    std::optional<int> decision = orientation_get(orientation_entry);
    const std::string reuse_page = reuse_entry(key, 0, 0, image_key + "-orientation");
    if (!decision && reuse) decision = reuse->rotation(reuse_page);
    if (!decision) {
      decision = page_rotation(pixels);
      cache_write(orientation_entry, Json{{"rotation", *decision}});
    }
    // Kept even when the decision came from the disk cache, so the reuse scope holds it too.
    if (reuse) reuse->keep_rotation(reuse_page, *decision);
    rotation = *decision;
  }
  const std::string suffix = boxes_suffix(image_key, options.engine, rotation);
  const CachePath boxes_entry = cache_path(key, 0, 0, suffix);
  std::optional<std::vector<OcrBox>> boxes = cache_get(boxes_entry);
  if (!boxes && reuse) {
    boxes = reuse->take(reuse_entry(key, 0, 0, suffix));
    if (boxes) cache_put(boxes_entry, *boxes);
  }
  if (!boxes) {
    const cv::Mat turned = rotation != 0 ? turned_half(pixels) : pixels;
    // Only an image read upright by the first engine is read ahead by the other.
    if (reuse && reuse->ahead_engine() && options.upright && options.engine != *reuse->ahead_engine()) {
      read_beside(*reuse, key, 0, 0, image_key, rotation, turned, scale, 0.0, height);
    }
    // The scale and the original height go along with the shrunken pixels, since the page is
    // reported in the image's original size.
    boxes = recognise(turned, scale, 0.0, height, options.engine);
    cache_put(boxes_entry, *boxes);
  }
  // Reached on cache hits too, so a page counts as read whether or not recognition ran.
  page_read();
  return OcrPage{.number = 1, .width = width, .height = height, .boxes = std::move(*boxes), .dpi = 72, .rotation = rotation};
}

}  // namespace cw
