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

class PageCounter {
 public:
  // `meta` is the processor's own record of the run, changed in place.
  PageCounter(RunStore& store, RunMeta& meta, SecondsClock clock = monotonic_seconds);

  // One page was read.
  void operator()();
  // Writes the record now, unless the run was deleted.
  void save();

 private:
  RunStore& store_;
  RunMeta& meta_;
  SecondsClock clock_;
  double saved_;
};

}  // namespace cw
