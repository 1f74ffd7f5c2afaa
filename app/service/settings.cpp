/*
 * Turns environment variables into one Settings value and answers questions derived from it.
 * load_settings reads and checks the variables in turn, and a value that breaks a rule ends the
 * load with a ConfigError, so no partly filled Settings is returned. The helpers split the work:
 * reading, whole-number parsing with a range, path resolution and the bank id list. Settings then
 * works out the origins and hosts from its port or its public origin.
 */
#include "app/service/settings.h"

#include <cstdlib>
#include <unistd.h>

#include "app/service/paths.h"
#include "app/store/retention.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// 64-bit because the largest run limit, 5000 MB, is 5,242,880,000 bytes and would overflow a
// 32-bit int.
constexpr std::int64_t MIB = 1024 * 1024;

// The one public origin a hosted edition may be served on.
constexpr std::string_view PUBLIC_ORIGIN = R"(https://[a-z0-9.-]+(:\d{1,5})?|http://(localhost|127\.0\.0\.1):\d{1,5})";
// Single underscores may stand between digits: "1_000" and " +80 " match, "1__0" and "_1" do not.
constexpr std::string_view WHOLE_NUMBER = R"(\s*[+-]?\d(?:_?\d)*\s*)";
constexpr std::string_view BANK_ID_PAIR = R"(([a-z_]{2,20})=(\d{1,10}))";

// Unset gives nullopt and set-but-empty gives "", so a caller can tell them apart. The text is
// copied because a later change to the environment may invalidate getenv's pointer.
std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Set and not empty.
std::optional<std::string> env_value(const char* name) {
  auto value = env(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// Made absolute first, since weakly_canonical can leave a relative path relative when its first
// part does not exist. Links are followed in the part that exists; the rest, such as a data folder
// not yet created, is only normalised.
fs::path resolved(const fs::path& path) { return fs::weakly_canonical(fs::absolute(path)); }

// An environment value is bytes; one that is not UTF-8 matches no rule here.
bool matches_whole(const Regex& rule, std::string_view value) {
  return is_valid_utf8(value) && rule.fullmatch(value).has_value();
}

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\n\r\f\v");
  return std::string(text.substr(first, last - first + 1));
}

ExportOptions export_options() {
  const std::string layout = env_value("QZ_IIF_DATE_FORMAT").value_or("MM/DD/YYYY");
  if (layout != "MM/DD/YYYY" && layout != "DD/MM/YYYY")
    throw ConfigError("QZ_IIF_DATE_FORMAT must be MM/DD/YYYY or DD/MM/YYYY");
  auto bids = settings_detail::intu_bid(env("QZ_QBO_INTU_BID").value_or(""));
  return ExportOptions::make({.intu_bid = std::move(bids), .iif_date_format = layout});
}

}  // namespace

std::set<std::string> Settings::origins() const {
  if (public_origin) return {*public_origin};
  const std::string port_text = std::to_string(port);
  return {"http://" + host + ":" + port_text, "http://localhost:" + port_text};
}

std::set<std::string> Settings::hosts() const {
  if (public_origin) {
    // The public origin pattern allows no path or trailing slash, so what follows "://" is the
    // host with its port, if any.
    const auto scheme_end = public_origin->find("://");
    return {scheme_end == std::string::npos ? *public_origin : public_origin->substr(scheme_end + 3)};
  }
  // Both spellings are listed because a browser sends the one the user opened.
  const std::string port_text = std::to_string(port);
  return {host + ":" + port_text, "localhost:" + port_text};
}

const fs::path& service_program_root() {
  // Worked out once, on the first call, and kept. If the link to the executable cannot be read,
  // the working directory of that moment stands in.
  static const fs::path root = [] {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? resolved(fs::current_path()) : resolved(exe.parent_path());
  }();
  return root;
}

namespace settings_detail {

// The fallback is returned without a range check, so a caller must pass one that lies within low
// and high.
std::int64_t env_int(const char* name, std::int64_t fallback, std::int64_t low, std::int64_t high) {
  const auto raw = env_value(name);
  if (!raw) return fallback;
  static const Regex whole(WHOLE_NUMBER);
  if (!matches_whole(whole, *raw)) throw ConfigError(std::string(name) + " must be a whole number");
  std::string digits;
  bool negative = false;
  for (char c : trim(*raw)) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') digits += c;
  }
  // Leading zeros go first so that they do not count towards the 18-digit limit: "0080" becomes
  // "80". For "000" the search finds nothing, min caps the count at the size, and the empty text
  // left is read as 0 below.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  const std::string range =
      std::string(name) + " must be between " + std::to_string(low) + " and " + std::to_string(high);
  // Past 18 digits a number is outside every range here, whatever its size.
  if (digits.size() > 18) throw ConfigError(range);
  const std::int64_t magnitude = digits.empty() ? 0 : std::stoll(digits);
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < low || value > high) throw ConfigError(range);
  return value;
}

fs::path default_data_dir() {
  if (auto local = env_value("LOCALAPPDATA")) return fs::path(*local) / DATA_FOLDER_NAME;
  // On Linux the per-user data folder is the XDG data home.
  if (auto xdg = env_value("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
    return fs::path(*xdg) / DATA_FOLDER_NAME;
  const fs::path home = env_value("HOME").value_or("/");
  return home / ".local" / "share" / DATA_FOLDER_NAME;
}

// Blank pieces are skipped and a repeated name keeps its last number: "ab=1,,ab=2" gives ab=2.
// Empty input gives an empty map.
std::map<std::string, std::string> intu_bid(std::string_view raw) {
  static const Regex pair(BANK_ID_PAIR);
  std::map<std::string, std::string> bids;
  std::size_t start = 0;
  while (start <= raw.size()) {
    const auto comma = raw.find(',', start);
    const auto end = comma == std::string_view::npos ? raw.size() : comma;
    const std::string piece = trim(raw.substr(start, end - start));
    // Moves past the comma; after the last piece start is size + 1, which ends the loop.
    start = end + 1;
    if (piece.empty()) continue;
    const auto match = is_valid_utf8(piece) ? pair.fullmatch(piece) : std::nullopt;
    if (!match) throw ConfigError("QZ_QBO_INTU_BID must be institution=digits pairs, comma-separated");
    bids[match->str(1)] = match->str(2);
  }
  return bids;
}

}  // namespace settings_detail

Settings load_settings() {
  using settings_detail::env_int;
  // Unset means desktop, but a variable set to nothing is refused, as env keeps the empty text.
  const std::string mode = env("QZ_MODE").value_or(std::string(MODE_DESKTOP));
  if (mode != MODE_DESKTOP && mode != MODE_SAAS) throw ConfigError("QZ_MODE must be 'desktop' or 'saas'");

  const std::string retention = env("QZ_RETENTION").value_or(std::string(RETENTION_7_DAYS));
  if (!is_retention_choice(retention)) throw ConfigError("QZ_RETENTION must be on_close, 7_days or 30_days");

  const auto data_value = env_value("QZ_DATA_DIR");
  // Resolved like the program root, so a relative path or a link is compared by the folder it
  // leads to.
  const fs::path data_dir = resolved(data_value ? fs::path(*data_value) : settings_detail::default_data_dir());
  if (is_within(data_dir, service_program_root()))
    throw ConfigError("QZ_DATA_DIR must be outside the repository: runs hold client statements");

  std::optional<std::string> public_origin;
  std::optional<std::string> bind_host;
  // The public origin is required here, as an unset one becomes "" and fails the pattern. In
  // desktop mode both variables are ignored and both fields stay empty, which makes origins() and
  // hosts() use the loopback names.
  if (mode == MODE_SAAS) {
    static const Regex origin_pattern(PUBLIC_ORIGIN);
    const std::string origin = env("QZ_PUBLIC_ORIGIN").value_or("");
    if (!matches_whole(origin_pattern, origin))
      throw ConfigError("QZ_PUBLIC_ORIGIN must be the https origin the app is served on");
    public_origin = origin;
    bind_host = env_value("QZ_BIND_HOST").value_or("0.0.0.0");
  }

  const auto port = env_int("QZ_PORT", 8765, 1024, 65535);
  const auto dist_value = env_value("QZ_FRONTEND_DIST");
  const fs::path frontend_dist = dist_value ? fs::path(*dist_value) : service_program_root() / "frontend" / "dist";
  const auto max_files = env_int("QZ_MAX_FILES", 50, 1, 500);
  const auto max_file_mb = env_int("QZ_MAX_FILE_MB", 50, 1, 500);
  const auto max_run_mb = env_int("QZ_MAX_RUN_MB", 500, 1, 5000);
  const auto purge = env_int("QZ_PURGE_INTERVAL_S", 3600, 10, 86400);
  // Exactly "1" turns masking on; "true" or "yes" leaves it off.
  const bool mask = env("QZ_MASK") == "1";
  ExportOptions options = export_options();

  return Settings{.mode = mode,
                  .host = std::string(LOOPBACK_HOST),
                  .port = static_cast<int>(port),
                  .data_dir = data_dir,
                  .frontend_dist = frontend_dist,
                  .max_files = static_cast<int>(max_files),
                  .max_file_bytes = max_file_mb * MIB,
                  .max_run_bytes = max_run_mb * MIB,
                  .default_retention = retention,
                  .purge_interval_s = static_cast<int>(purge),
                  .mask = mask,
                  .export_options = std::move(options),
                  .public_origin = public_origin,
                  .bind_host = bind_host};
}

}  // namespace cw
