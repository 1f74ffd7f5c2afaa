#include "app/store/page_counter.h"

#include <chrono>

namespace cw {

double monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PageCounter::PageCounter(RunStore& store, RunMeta& meta, SecondsClock clock)
    : store_(store), meta_(meta), clock_(std::move(clock)), saved_(clock_()) {}

void PageCounter::operator()() {
  ++meta_.pages_read;
  const double now = clock_();
  if (now - saved_ >= PROGRESS_WRITE_S) {
    saved_ = now;
    save();
  }
}

void PageCounter::save() {
  // A deleted run stays deleted: no progress write brings its record back.
  if (store_.meta(meta_.owner, meta_.run_id)) store_.update(meta_);
}

}  // namespace cw
