#include "engine/ocr/ocr_pages.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <memory>

#include <opencv2/imgproc.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/page_listener.h"
#include "engine/ocr/page_render.h"
#include "engine/ocr/page_reuse.h"
#include "engine/ocr/page_rotation.h"
#include "engine/ocr/read_beside.h"
#include "engine/ocr/recognise.h"

namespace cw {

namespace {

struct Oriented {
  Render render;
  int rotation;
};

// Rendered whole and oriented, as a page's first upright reading would be; none when
// either fails.
std::optional<Oriented> oriented_page(const PdfDocument& document, int page_index, int dpi) noexcept {
  try {
    Render render = render_page(document, page_index, dpi, std::nullopt);
    const int rotation = page_rotation(render.image);
    return Oriented{.render = std::move(render), .rotation = rotation};
  } catch (...) {
    return std::nullopt;
  }
}

// The page's turn as already decided: in the page cache, else in the reuse scope.
std::optional<int> known_rotation(std::string_view key, int dpi, int page_index, const PageReuse* reuse) {
  std::optional<int> decision = orientation_get(cache_path(key, dpi, page_index, orientation_suffix("")));
  if (!decision && reuse) decision = reuse->rotation(reuse_entry(key, dpi, page_index, "-orientation"));
  return decision;
}

std::optional<Oriented> taken(std::future<std::optional<Oriented>>& next) {
  if (!next.valid()) return std::nullopt;
  return next.get();
}

// The thread rendering from the document is done with it before the document goes.
struct WaitFor {
  std::future<std::optional<Oriented>>& next;
  ~WaitFor() {
    if (next.valid()) next.wait();
  }
};

}  // namespace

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
  PageReuse* const reuse = PageReuse::current();
  // Only a whole page read upright by the first engine is read ahead by the other.
  const bool reads_ahead = reuse != nullptr && reuse->ahead_engine() && options.upright && !options.crop &&
                           options.region_key.empty() && options.engine != *reuse->ahead_engine();
  // The next page, rendered and oriented on the reading-ahead thread once its reading
  // of this page ends, while this thread is still in the first engine's longer one.
  // Taken before the document is touched again; a failure there is left for this
  // thread to meet again, in its own order.
  std::future<std::optional<Oriented>> next;
  const WaitFor waits_for_next{next};
  std::vector<OcrPage> result;
  for (std::size_t at = 0; at < numbers.size(); ++at) {
    const int number = numbers[at];
    std::optional<Oriented> oriented = taken(next);
    const PageSize size = document->page_size(number - 1);
    std::optional<Region> region;
    if (options.crop) region = options.crop(size.width, size.height);
    int rotation = 0;
    std::optional<Render> render;
    if (options.upright) {
      std::optional<int> decision = known_rotation(key, options.dpi, number - 1, reuse);
      if (!decision) {
        if (oriented) {
          render = std::move(oriented->render);
          decision = oriented->rotation;
        } else {
          render = render_page(*document, number - 1, options.dpi, std::nullopt);
          decision = page_rotation(render->image);
        }
        cache_write(cache_path(key, options.dpi, number - 1, orientation_suffix("")), Json{{"rotation", *decision}});
      }
      if (reuse) reuse->keep_rotation(reuse_entry(key, options.dpi, number - 1, "-orientation"), *decision);
      rotation = *decision;
    }
    const std::string suffix = boxes_suffix(options.region_key, options.engine, rotation);
    const CachePath boxes_entry = cache_path(key, options.dpi, number - 1, suffix);
    std::optional<std::vector<OcrBox>> boxes = cache_get(boxes_entry);
    if (!boxes && reuse) {
      boxes = reuse->take(reuse_entry(key, options.dpi, number - 1, suffix));
      if (boxes) cache_put(boxes_entry, *boxes);
    }
    if (!boxes) {
      if (!render && region && reuse) {
        const std::string page = reuse_entry(key, options.dpi, number - 1, "-whole");
        std::shared_ptr<const Render> whole = reuse->whole_page(page);
        if (!whole) {
          // The page before is let go of first, so two are never held.
          reuse->keep_whole_page("", nullptr);
          whole = std::make_shared<const Render>(render_page(*document, number - 1, options.dpi, std::nullopt));
          reuse->keep_whole_page(page, whole);
        }
        render = cut_out(*whole, size.height, *region);
      }
      if (!render) render = render_page(*document, number - 1, options.dpi, region);
      const cv::Mat pixels = rotation != 0 ? turned_half(render->image) : render->image;
      if (reads_ahead) {
        std::function<void()> then;
        std::shared_ptr<std::promise<std::optional<Oriented>>> promised;
        if (at + 1 < numbers.size() && !known_rotation(key, options.dpi, numbers[at + 1] - 1, reuse)) {
          promised = std::make_shared<std::promise<std::optional<Oriented>>>();
          then = [promised, &document = *document, index = numbers[at + 1] - 1, dpi = options.dpi] {
            promised->set_value(oriented_page(document, index, dpi));
          };
        }
        const bool started = read_beside(*reuse, key, options.dpi, number - 1, "", rotation, pixels, render->scale,
                                         render->x_offset, render->y_top, std::move(then));
        if (started && promised) next = promised->get_future();
      }
      boxes = recognise(pixels, render->scale, render->x_offset, render->y_top, options.engine, options.one_word);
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

}  // namespace cw
