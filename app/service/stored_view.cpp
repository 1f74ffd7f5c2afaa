/*
 * Reads back a finished run's stored view, turning a missing or unreadable one into an empty
 * answer.
 */
#include "app/service/stored_view.h"

#include "app/service/service_core.h"
#include "engine/core/log.h"
#include "engine/wire/view_file.h"

namespace cw {

std::optional<Run> stored_view(RunStore& runs, const RunMeta& meta) {
  if (meta.status != STATUS_DONE) return std::nullopt;
  const std::optional<std::string> text = runs.view_text(meta);
  if (!text) return std::nullopt;
  // Exceptions other than InvalidValue pass through to the caller.
  try {
    return read_view(*text);
  } catch (const InvalidValue&) {
    log_event(spdlog::level::warn, APP_LOGGER, "view_unreadable", {{"run", LogId(meta.run_id)}});
    return std::nullopt;
  }
}

}  // namespace cw
