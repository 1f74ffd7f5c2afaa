#pragma once
// The desktop process's logging: one size-rotated log in the data folder that
// carries no client data (every record passes PrivacyFilter), a separate file
// for native crash records, and a crash line for an exception nothing caught.
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace cw {

inline constexpr std::string_view LOG_NAME = "sheafwright.log";
inline constexpr std::string_view NATIVE_CRASH_NAME = "native-crash.log";
inline constexpr std::size_t MAX_BYTES = 1048576;
inline constexpr std::size_t BACKUPS = 5;
// The shell's own logger.
inline constexpr std::string_view DESKTOP_LOGGER = "sheafwright.desktop";
// The window library's logger (GLib, GTK and WebKit messages).
inline constexpr std::string_view WINDOW_LOGGER = "webview";
// Library loggers held at WARNING: the HTTP server's general, error and
// access loggers and the window library's.
inline constexpr std::string_view LIBRARY_LOGGERS[] = {"httplib", "httplib.error", "httplib.access", WINDOW_LOGGER};

std::filesystem::path log_path(const std::filesystem::path& data_dir);
std::filesystem::path native_crash_path(const std::filesystem::path& data_dir);

// Creates data_dir/logs, makes the rotated log the root's only writer (behind
// PrivacyFilter), sets the levels, routes the libraries' messages into the
// log, enables the native crash record and the hook for an exception nothing
// caught. Throws IoError when the folder or the log cannot be made.
void setup_logging(const std::filesystem::path& data_dir);

}  // namespace cw
