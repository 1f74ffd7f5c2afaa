#include "app/store/page_counter.h"

#include <chrono>
#include <exception>

#include "engine/core/log.h"

namespace cw {

double monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PageCounter::PageCounter(RunStore& store, RunMeta& meta, SecondsClock clock, const char* id_key)
    : store_(store), meta_(meta), clock_(std::move(clock)), id_key_(id_key), saved_(clock_()) {}

void PageCounter::operator()() {
  ++meta_.pages_read;
  const double now = clock_();
  if (now - saved_ >= PROGRESS_WRITE_S) {
    saved_ = now;
    save();
  }
}

void PageCounter::save() {
  try {
    // A deleted run stays deleted: no progress write brings its record back.
    if (store_.meta(meta_.owner, meta_.run_id)) store_.update(meta_);
  } catch (const std::exception& error) {
    // Called from inside a reader, a throw here would be taken for the document's
    // fault: the count is written with a later write, or with the final record.
    if (refusal_logged_) return;
    refusal_logged_ = true;
    log_event(spdlog::level::warn, "cobblewhistle.app", "progress_not_saved",
              {{id_key_, LogId(meta_.run_id)}, {"exception", LogId(exception_type_name(error))}});
  }
}

}  // namespace cw
