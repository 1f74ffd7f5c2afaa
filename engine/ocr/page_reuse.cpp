#include "engine/ocr/page_reuse.h"

#include <exception>
#include <utility>

#include "engine/ocr/thread_bound.h"

namespace cw {
namespace {

thread_local PageReuse* current_scope = nullptr;

}  // namespace

std::string reuse_entry(std::string_view key, int dpi, int page_index, std::string_view suffix) {
  return std::string(key) + "-" + std::to_string(dpi) + "-" + std::to_string(page_index) + std::string(suffix);
}

PageReuse::PageReuse(std::optional<std::string> ahead_engine)
    : ahead_engine_(std::move(ahead_engine)), previous_(current_scope) {
  current_scope = this;
}

PageReuse::~PageReuse() {
  current_scope = previous_;
  // The reading thread holds pixels and engines this scope handed it.
  if (running_) running_->wait();
}

PageReuse* PageReuse::current() { return current_scope; }

std::optional<int> PageReuse::rotation(const std::string& page) const {
  const auto found = rotations_.find(page);
  if (found == rotations_.end()) return std::nullopt;
  return found->second;
}

void PageReuse::keep_rotation(const std::string& page, int rotation) { rotations_[page] = rotation; }

bool PageReuse::may_read_ahead() {
  if (!ahead_engine_) return false;
  try {
    // One thread beside the caller's: none where the bound leaves no room for it.
    if (ocr_threads() < 2) return false;
  } catch (const std::exception&) {
    // A malformed bound is reported by the reading itself, on the caller's thread.
    return false;
  }
  if (running_) running_->wait();
  return true;
}

void PageReuse::read_ahead(const std::string& entry, std::function<std::vector<OcrBox>()> read) {
  // The reading's state outlives the reading until it is taken, and holds its callable
  // meanwhile: what the callable holds (a page's pixels) goes as the reading ends, so
  // a scan's pages do not pile up until the second reading takes them.
  std::shared_future<std::vector<OcrBox>> reading =
      std::async(std::launch::async, [read = std::move(read)]() mutable {
        std::function<std::vector<OcrBox>()> once;
        once.swap(read);
        return once();
      }).share();
  running_ = reading;
  ahead_[entry] = std::move(reading);
}

std::optional<std::vector<OcrBox>> PageReuse::take(const std::string& entry) {
  const auto found = ahead_.find(entry);
  if (found == ahead_.end()) return std::nullopt;
  const std::shared_future<std::vector<OcrBox>> reading = std::move(found->second);
  ahead_.erase(found);
  return reading.get();
}

std::shared_ptr<const Render> PageReuse::whole_page(const std::string& page) const {
  if (whole_page_entry_ != page) return nullptr;
  return whole_page_;
}

void PageReuse::keep_whole_page(const std::string& page, std::shared_ptr<const Render> render) {
  whole_page_entry_ = page;
  whole_page_ = std::move(render);
}

}  // namespace cw
