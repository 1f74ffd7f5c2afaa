#pragma once
// The service's settings, read once from the QZ_ environment variables with the
// desktop's defaults. Nothing else reads a QZ_ variable.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/export/flat/options.h"

namespace cw {

inline constexpr std::string_view LOOPBACK_HOST = "127.0.0.1";
inline constexpr std::string_view MODE_DESKTOP = "desktop";
inline constexpr std::string_view MODE_SAAS = "saas";
inline constexpr std::array<std::string_view, 2> MODES = {MODE_DESKTOP, MODE_SAAS};
// The data folder's own name under the platform's per-user data folder: the
// desktop's, so `serve` and the command line find what the desktop stored.
inline constexpr std::string_view DATA_FOLDER_NAME = "Sheafwright";
// The lock a process holds on the data folder it serves, the desktop's or `serve`'s:
// one process at a time works on one data folder.
inline constexpr std::string_view DATA_FOLDER_LOCK = "Sheafwright.Desktop.SingleInstance.lock";

// A setting that cannot be served. The message names the variable and its rule,
// never the value read.
class ConfigError : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "ConfigError"; }
};

struct Settings {
  std::string mode;
  std::string host;
  int port;
  // Absolute and resolved.
  std::filesystem::path data_dir;
  // As read, not resolved.
  std::filesystem::path frontend_dist;
  int max_files;
  std::int64_t max_file_bytes;
  std::int64_t max_run_bytes;
  std::string default_retention;
  int purge_interval_s;
  bool mask;
  ExportOptions export_options = {};
  std::optional<std::string> public_origin = std::nullopt;
  std::optional<std::string> bind_host = std::nullopt;

  std::filesystem::path runs_dir() const { return data_dir / "runs"; }
  // The browser origins of this service itself.
  std::set<std::string> origins() const;
  // The Host header values under which this service may be reached.
  std::set<std::string> hosts() const;
};

// The folder holding the program's executable, resolved; the data folder may not
// lie in it, since runs hold client statements.
const std::filesystem::path& service_program_root();

// Reads and validates the environment afresh; throws ConfigError at the first
// bad variable in reading order. Creates and writes nothing.
Settings load_settings();

namespace settings_detail {

// One whole-number variable: absent or empty gives the default.
std::int64_t env_int(const char* name, std::int64_t fallback, std::int64_t low, std::int64_t high);
std::filesystem::path default_data_dir();
// "key=digits" pairs, comma-separated; a later key replaces an earlier one.
std::map<std::string, std::string> intu_bid(std::string_view raw);

}  // namespace settings_detail
}  // namespace cw
