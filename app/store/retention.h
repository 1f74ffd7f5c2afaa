#pragma once
// How long runs stay on this computer, and the sweep that deletes the rest.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/store/run_ids.h"
#include "app/store/run_store.h"

namespace cw {

inline constexpr std::string_view RETENTION_ON_CLOSE = "on_close";
inline constexpr std::string_view RETENTION_7_DAYS = "7_days";
inline constexpr std::string_view RETENTION_30_DAYS = "30_days";
inline constexpr std::array<std::string_view, 3> RETENTION_CHOICES = {RETENTION_ON_CLOSE, RETENTION_7_DAYS,
                                                                      RETENTION_30_DAYS};

bool is_retention_choice(std::string_view value);
// The age beyond which a run is deleted; none for "on_close", which goes by closing.
std::optional<std::chrono::seconds> max_age(std::string_view retention);

// The setting, kept as "settings.json" in the data folder.
class RetentionSettings {
 public:
  // `fallback` is used whenever the file gives no valid setting; it is not checked.
  RetentionSettings(const std::filesystem::path& data_dir, std::string fallback);

  const std::filesystem::path& path() const { return path_; }
  // Never fails because of the file: a missing or damaged one gives the fallback.
  std::string get() const;
  // Throws InvalidValue "unknown retention" for a value outside the choices.
  void set(std::string_view value) const;

 private:
  std::filesystem::path path_;
  std::string fallback_;
};

struct SweepOptions {
  // The service is stopping (or, at start, a stop was missed).
  bool closing = false;
  // The reference time; the current local time when none.
  std::optional<LocalTime> now = std::nullopt;
  // The store's runs as the caller just listed them; listed anew when none.
  const std::vector<RunMeta>* runs = nullptr;
};

// Deletes every run the setting no longer keeps; returns how many are gone.
// Throws InvalidValue for a retention outside the choices.
int sweep(RunStore& store, std::string_view retention, const SweepOptions& options = {});

}  // namespace cw
