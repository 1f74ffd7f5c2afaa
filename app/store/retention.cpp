#include "app/store/retention.h"

#include <algorithm>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/core/log.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view UNKNOWN_RETENTION = "unknown retention";

}  // namespace

bool is_retention_choice(std::string_view value) {
  return std::find(RETENTION_CHOICES.begin(), RETENTION_CHOICES.end(), value) != RETENTION_CHOICES.end();
}

std::optional<std::chrono::seconds> max_age(std::string_view retention) {
  if (retention == RETENTION_7_DAYS) return std::chrono::days(7);
  if (retention == RETENTION_30_DAYS) return std::chrono::days(30);
  return std::nullopt;
}

RetentionSettings::RetentionSettings(const fs::path& data_dir, std::string fallback)
    : path_(data_dir / "settings.json"), fallback_(std::move(fallback)) {}

std::string RetentionSettings::get() const {
  // A setting being replaced is missing for a moment on some disks: read as it stood, it
  // never sweeps by the fallback in its place.
  const std::optional<std::string> stored = read_settled<std::optional<std::string>>(
      path_,
      [](const fs::path& path) -> std::optional<std::string> {
        try {
          const Json settings = parse_json(read_file(path));
          if (!settings.is_object() || !settings.contains("retention")) return std::nullopt;
          const Json& value = settings.at("retention");
          if (value.is_string() && is_retention_choice(value.get_ref<const std::string&>()))
            return value.get<std::string>();
        } catch (const std::exception&) {
          // A missing, unreadable or foreign file reads as the fallback.
        }
        return std::nullopt;
      },
      [](const std::optional<std::string>& value) { return !value; });
  return stored.value_or(fallback_);
}

void RetentionSettings::set(std::string_view value) const {
  if (!is_retention_choice(value)) throw InvalidValue(std::string(UNKNOWN_RETENTION));
  create_private_directories(path_.parent_path());
  // Through a temporary file, so a reader never meets half a setting.
  write_file_atomic(path_, dumps(Json{{"retention", std::string(value)}}));
}

int sweep(RunStore& store, std::string_view retention, const SweepOptions& options) {
  if (!is_retention_choice(retention)) throw InvalidValue(std::string(UNKNOWN_RETENTION));
  const LocalTime now = options.now.value_or(local_now());
  const auto limit = max_age(retention);
  int removed = 0;
  const std::vector<RunMeta> listed = options.runs ? std::vector<RunMeta>() : store.all_runs();
  for (const RunMeta& meta : options.runs ? *options.runs : listed) {
    bool expired = false;
    if (!limit) {
      expired = options.closing;
    } else {
      const auto created = parse_created_at(meta.created_at);
      // A run whose age cannot be told is never deleted by age.
      if (!created) continue;
      expired = now - *created > *limit;
    }
    if (expired && store.remove(meta.run_id)) ++removed;
  }
  if (removed > 0) {
    log_event(spdlog::level::info, "cobblewhistle.app", "retention_sweep",
              {{"removed", removed}, {"setting", LogId(retention)}});
  }
  return removed;
}

}  // namespace cw
