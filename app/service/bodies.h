#pragma once
// The JSON bodies of the run API, and the two helpers that fill them: a stored
// run's line in the run list, and the name kept for an uploaded file.
#include <optional>
#include <string>
#include <string_view>

#include "app/store/run_meta.h"
#include "app/store/run_store.h"
#include "engine/core/json.h"

namespace cw {

// The name the service keeps and shows for an upload: its last path component,
// trimmed, at most 255 characters, `fallback` when nothing is left. Never a path.
std::string upload_display_name(const std::optional<std::string>& raw, std::string_view fallback = "statement");
// The suffix from the last dot, lower-cased; empty for a name without one, whose
// only dot comes first, or that ends in a dot.
std::string upload_extension(std::string_view name);

// A local time the service stored without a zone, as the moment in UTC it names
// (created_at_utc), or null where it names none.
Json utc_or_null(std::string_view local);

// One run's line of the run list: a done run's from the summary its store keeps,
// never from its whole result.
Json run_summary(RunStore& store, const RunMeta& meta, bool mask);
// A run's polled progress, from its record alone.
Json run_progress(const RunMeta& meta, bool mask);

}  // namespace cw
