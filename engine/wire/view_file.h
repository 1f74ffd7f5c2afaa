#pragma once
// The export view of a run as a file kept beside its stored result: made once when
// the run is stored, so an export reads the statements, rows and controls it writes
// without reading the whole result (most of which is evidence no export reads).
// One line of JSON for the run, then one for each statement followed by one for each
// of its rows; every value is the view's own, money and dates as their text.
#include <string_view>

#include "engine/core/atomic_file.h"
#include "engine/wire/view.h"

namespace cw {

inline constexpr std::string_view VIEW_FILE_FORMAT = "cobblewhistle.run-view.2";

// Hands the lines to `sink` a statement or a row at a time.
void write_view(const Run& run, const TextSink& sink);
// The view written by write_view; throws InvalidValue for any other text.
Run read_view(std::string_view text);

}  // namespace cw
