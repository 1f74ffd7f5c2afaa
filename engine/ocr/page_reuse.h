#pragma once
// Pages read twice in one piece of work (a scan's first reading, then the second
// engine's confirming reading of the same pages) are rendered and oriented once,
// with or without the page cache: inside a scope, a page's orientation decision is
// kept in memory, and a page the first engine reads upright is read by the second
// engine at the same time, on one thread beside it, for the second reading to take;
// that thread then renders and orients the next page for the first engine.
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "engine/model/ocr_page.h"

namespace cw {

// Pixels, known to the engine's rendering side only (engine/ocr/page_render.h).
struct Render;

// Registers itself for the calling thread's page reads for its lifetime and restores
// the previous scope when it ends. The reading ahead is one thread at a time and only
// where the OCR thread bound is at least 2; ending the scope waits for it, and
// readings nobody took (or their errors) are dropped.
class PageReuse {
 public:
  // `ahead_engine`: the engine that reads each first-engine upright page ahead; none
  // keeps orientation decisions only.
  explicit PageReuse(std::optional<std::string> ahead_engine = std::nullopt);
  ~PageReuse();
  PageReuse(const PageReuse&) = delete;
  PageReuse& operator=(const PageReuse&) = delete;

  // The scope of this thread, or none.
  static PageReuse* current();

  // Entries are named like page cache entries: content key, resolution, page and suffix.
  std::optional<int> rotation(const std::string& page) const;
  void keep_rotation(const std::string& page, int rotation);

  const std::optional<std::string>& ahead_engine() const { return ahead_engine_; }
  // Whether a reading ahead may start now: the bound allows it; waits for the one
  // still running, so at most one page's pixels wait for it. (read_beside, in
  // read_beside.h, starts one on a page's pixels.)
  bool may_read_ahead();
  void read_ahead(const std::string& entry, std::function<std::vector<OcrBox>()> read);
  // The reading made ahead under that entry (its error rethrown), taken once; none
  // when there is none.
  std::optional<std::vector<OcrBox>> take(const std::string& entry);

  // The page drawn whole (upright, as the renderer draws it) for regions read from
  // it: drawing it again for each close region costs more than reading the region.
  // One page is kept, the last one given, so a scope holds at most one page's pixels.
  std::shared_ptr<const Render> whole_page(const std::string& page) const;
  void keep_whole_page(const std::string& page, std::shared_ptr<const Render> render);

 private:
  std::optional<std::string> ahead_engine_;
  std::map<std::string, int> rotations_;
  std::map<std::string, std::shared_future<std::vector<OcrBox>>> ahead_;
  std::optional<std::shared_future<std::vector<OcrBox>>> running_;
  std::string whole_page_entry_;
  std::shared_ptr<const Render> whole_page_;
  PageReuse* previous_;
};

// The name of a page's entry in the scope.
std::string reuse_entry(std::string_view key, int dpi, int page_index, std::string_view suffix);

}  // namespace cw
