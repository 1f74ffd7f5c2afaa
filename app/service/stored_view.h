#pragma once
// A done run's export view as stored beside its result (engine/wire/view_file.h): all
// that exports, records and the run's client read, without the rows' evidence, so a
// long run's result is not parsed whole for them.
#include <optional>

#include "app/store/run_store.h"
#include "engine/wire/view.h"

namespace cw {

// The view when it was made from the result stored now and reads back; none
// otherwise (a run stored before views were, a view damaged on disk or of another
// format), and the result answers.
std::optional<Run> stored_view(RunStore& runs, const RunMeta& meta);

}  // namespace cw
