#pragma once
// Counts the scanned pages a run has read and writes the count into the run's
// record at most once a second.
#include <functional>

#include "app/store/run_meta.h"
#include "app/store/run_store.h"

namespace cw {

// The least time, in seconds, between two progress writes of one run.
inline constexpr double PROGRESS_WRITE_S = 1.0;

// Seconds on a monotonic clock.
using SecondsClock = std::function<double()>;
double monotonic_seconds();

// Progress is advisory: a write of it the disk refuses never stops the reading it
// counts, which goes on and ends as it would have; the first such refusal of a run is
// logged ("progress_not_saved", the run's id under `id_key`).
class PageCounter {
 public:
  // `meta` is the processor's own record of the run, changed in place.
  PageCounter(RunStore& store, RunMeta& meta, SecondsClock clock = monotonic_seconds, const char* id_key = "run");

  // One page was read.
  void operator()();
  // Writes the record now, unless the run was deleted. Never throws.
  void save();

 private:
  RunStore& store_;
  RunMeta& meta_;
  SecondsClock clock_;
  const char* id_key_;
  double saved_;
  bool refusal_logged_ = false;
};

}  // namespace cw
