/*
 * Runs the planned reads on one background thread and passes each result through the promise and
 * future at the same index. The caller's lookup moves forward through the plan, waits if the
 * matching read is unfinished, and reads directly when nothing matches. Both threads can be inside
 * the read function at once, so it must bear concurrent calls.
 */
#include "engine/confirm/internal/second_reads_ahead.h"

#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/ocr/page_listener.h"
#include "engine/ocr/page_reuse.h"

namespace cw::confirm_internal {

SecondReadsAhead::SecondReadsAhead(std::vector<CloseRegion> planned, CloseRead read)
    : planned_(std::move(planned)), read_(std::move(read)), promised_(planned_.size()) {
  readings_.reserve(promised_.size());
  for (auto& promise : promised_) readings_.push_back(promise.get_future());
  if (planned_.empty()) return;
  try {
    reader_ = std::async(std::launch::async, [this] {
      // A scope of this thread's own, so its regions of a page are cut from one drawing.
      const PageReuse scope;
      for (std::size_t at = 0; at < planned_.size(); ++at) {
        // After a stop the loop still runs to its end, so each promise gets an error rather than
        // being left unset.
        if (stopping_) {
          promised_[at].set_exception(std::make_exception_ptr(std::runtime_error("the close reads stopped")));
          continue;
        }
        // Counted on the reading thread, then replayed by operator() on the caller's.
        int pages_read = 0;
        const CountPages counting([&pages_read] { ++pages_read; });
        try {
          std::vector<OcrBox> boxes = read_(planned_[at].page_number, planned_[at].region, SECOND_ENGINE);
          promised_[at].set_value(Reading{.boxes = std::move(boxes), .pages_read = pages_read});
        } catch (...) {
          promised_[at].set_exception(std::current_exception());
        }
      }
    });
  } catch (const std::system_error&) {
    // No thread to be had: every read is made on the caller's thread, in its turn.
    planned_.clear();
  }
}

SecondReadsAhead::~SecondReadsAhead() {
  stopping_ = true;
  if (reader_.valid()) reader_.wait();
}

std::vector<OcrBox> SecondReadsAhead::operator()(int page_number, const Region& region, std::string_view engine) {
  if (engine == SECOND_ENGINE) {
    // The search starts at next_, so no future is taken twice: with A, B, C planned, asking for B
    // first sets next_ to 2, and a later A is read directly.
    for (std::size_t at = next_; at < planned_.size(); ++at) {
      if (planned_[at].page_number != page_number || !(planned_[at].region == region)) continue;
      next_ = at + 1;
      Reading reading = readings_[at].get();
      for (int page = 0; page < reading.pages_read; ++page) page_read();
      return std::move(reading.boxes);
    }
  }
  return read_(page_number, region, engine);
}

}  // namespace cw::confirm_internal
