#include "engine/ocr/ocr_pages.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/ocr/image_decode.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/page_listener.h"
#include "engine/ocr/page_rotation.h"
#include "engine/ocr/recognise.h"

namespace cw {

std::string boxes_suffix(std::string_view region_key, std::string_view engine, int rotation) {
  std::string suffix(region_key);
  if (engine != ENGINE_RAPIDOCR) suffix += "-" + std::string(engine);
  if (rotation != 0) suffix += "-r" + std::to_string(rotation);
  return suffix;
}

double image_scale(double width, double height, int max_side) {
  return std::min(1.0, max_side / std::max({width, height, 1.0}));
}

std::vector<OcrPage> ocr_pages(const std::filesystem::path& path, const OcrPagesOptions& options) {
  if (options.upright && options.crop) throw InvalidValue("upright turns a whole page; a region is read as rendered");
  // A region stored under the whole page's entry would be served to later whole-page reads.
  if (options.crop && options.region_key.empty()) throw InvalidValue("a region needs a region key of its own");
  std::string bytes = options.data ? *options.data : read_file(path);
  const std::string key = content_key(bytes);
  const std::unique_ptr<PdfDocument> document = PdfDocument::open(std::move(bytes));

  std::vector<int> numbers;
  if (options.pages) {
    numbers = *options.pages;
  } else {
    for (int number = 1; number <= document->page_count(); ++number) numbers.push_back(number);
  }
  std::vector<OcrPage> result;
  for (int number : numbers) {
    const PageSize size = document->page_size(number - 1);
    std::optional<Region> region;
    if (options.crop) region = options.crop(size.width, size.height);
    int rotation = 0;
    std::optional<Render> render;
    if (options.upright) {
      const CachePath orientation_entry = cache_path(key, options.dpi, number - 1, "-orientation");
      std::optional<int> decision = orientation_get(orientation_entry);
      if (!decision) {
        render = render_page(*document, number - 1, options.dpi, std::nullopt);
        decision = page_rotation(render->image);
        cache_write(orientation_entry, Json{{"rotation", *decision}});
      }
      rotation = *decision;
    }
    const CachePath boxes_entry =
        cache_path(key, options.dpi, number - 1, boxes_suffix(options.region_key, options.engine, rotation));
    std::optional<std::vector<OcrBox>> boxes = cache_get(boxes_entry);
    if (!boxes) {
      if (!render) render = render_page(*document, number - 1, options.dpi, region);
      const cv::Mat pixels = rotation != 0 ? turned_half(render->image) : render->image;
      boxes = recognise(pixels, render->scale, render->x_offset, render->y_top, options.engine);
      cache_put(boxes_entry, *boxes);
    }
    result.push_back(OcrPage{.number = number,
                             .width = size.width,
                             .height = size.height,
                             .boxes = std::move(*boxes),
                             .dpi = static_cast<double>(options.dpi),
                             .rotation = rotation});
    page_read();
  }
  return result;
}

OcrPage ocr_image(const std::filesystem::path& path, const OcrImageOptions& options) {
  const std::string bytes = options.data ? *options.data : read_file(path);
  const std::string key = content_key(bytes);
  cv::Mat pixels = decode_image(bytes);
  const double width = pixels.cols;
  const double height = pixels.rows;
  const double scale = image_scale(width, height, options.max_side);
  if (scale < 1.0) {
    const int scaled_width = std::max(1, static_cast<int>(width * scale));
    const int scaled_height = std::max(1, static_cast<int>(height * scale));
    cv::Mat scaled;
    cv::resize(pixels, scaled, cv::Size(scaled_width, scaled_height), 0, 0, cv::INTER_CUBIC);
    pixels = scaled;
  }
  const std::string image_key = "img" + std::to_string(options.max_side);
  int rotation = 0;
  if (options.upright) {
    const CachePath orientation_entry = cache_path(key, 0, 0, image_key + "-orientation");
    std::optional<int> decision = orientation_get(orientation_entry);
    if (!decision) {
      decision = page_rotation(pixels);
      cache_write(orientation_entry, Json{{"rotation", *decision}});
    }
    rotation = *decision;
  }
  const CachePath boxes_entry = cache_path(key, 0, 0, boxes_suffix(image_key, options.engine, rotation));
  std::optional<std::vector<OcrBox>> boxes = cache_get(boxes_entry);
  if (!boxes) {
    const cv::Mat turned = rotation != 0 ? turned_half(pixels) : pixels;
    boxes = recognise(turned, scale, 0.0, height, options.engine);
    cache_put(boxes_entry, *boxes);
  }
  page_read();
  return OcrPage{.number = 1, .width = width, .height = height, .boxes = std::move(*boxes), .dpi = 72, .rotation = rotation};
}

}  // namespace cw
