#include "engine/confirm/internal/second_reads_ahead.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/ocr/page_reuse.h"

namespace cw::confirm_internal {

SecondReadsAhead::SecondReadsAhead(std::vector<CloseRegion> planned, CloseRead read)
    : planned_(std::move(planned)), read_(std::move(read)), promised_(planned_.size()) {
  readings_.reserve(promised_.size());
  for (auto& promise : promised_) readings_.push_back(promise.get_future());
  if (planned_.empty()) return;
  reader_ = std::async(std::launch::async, [this] {
    // A scope of this thread's own, so its regions of a page are cut from one drawing.
    const PageReuse scope;
    for (std::size_t at = 0; at < planned_.size(); ++at) {
      if (stopping_) {
        promised_[at].set_exception(std::make_exception_ptr(std::runtime_error("the close reads stopped")));
        continue;
      }
      try {
        promised_[at].set_value(read_(planned_[at].page_number, planned_[at].region, SECOND_ENGINE));
      } catch (...) {
        promised_[at].set_exception(std::current_exception());
      }
    }
  });
}

SecondReadsAhead::~SecondReadsAhead() {
  stopping_ = true;
  if (reader_.valid()) reader_.wait();
}

std::vector<OcrBox> SecondReadsAhead::operator()(int page_number, const Region& region, std::string_view engine) {
  if (engine == SECOND_ENGINE) {
    for (std::size_t at = next_; at < planned_.size(); ++at) {
      if (planned_[at].page_number != page_number || !(planned_[at].region == region)) continue;
      next_ = at + 1;
      return readings_[at].get();
    }
  }
  return read_(page_number, region, engine);
}

}  // namespace cw::confirm_internal
