#include "desktop/logging.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "desktop/fault_handler.h"
#include "desktop/rotating_file_sink.h"
#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/ocr/library_messages.h"

namespace cw {

namespace fs = std::filesystem;

fs::path log_path(const fs::path& data_dir) { return data_dir / "logs" / std::string(LOG_NAME); }

fs::path native_crash_path(const fs::path& data_dir) { return data_dir / "logs" / std::string(NATIVE_CRASH_NAME); }

namespace {

[[noreturn]] void on_terminate() {
  // The exception nothing caught, by type and frames; its message is never read.
  log_crash(std::current_exception());
  flush_root_writers();
  std::_Exit(1);
}

}  // namespace

void setup_logging(const fs::path& data_dir) {
  const fs::path path = log_path(data_dir);
  // Owner-only whatever the umask, the data folder too: it holds clients' books.
  try {
    create_private_directories(path.parent_path());
  } catch (const IoError&) {
    throw IoError("The log folder could not be created.");
  }
  for (const fs::path& folder : {data_dir, path.parent_path()}) {
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, ignored);
  }
  auto writer = std::make_shared<LogWriter>(std::make_shared<RotatingFileSink>(path, MAX_BYTES, BACKUPS));
  writer->add_filter(std::make_shared<PrivacyFilter>());
  set_root_writers({writer});
  set_logger_level("", LogLevel::warn);
  for (const std::string_view prefix : APP_LOGGERS) set_logger_level(std::string(prefix), LogLevel::info);
  for (const std::string_view name : LIBRARY_LOGGERS) set_logger_level(std::string(name), LogLevel::warn);
  route_library_messages();
  enable_fault_handler(native_crash_path(data_dir));
  // Threads started by spawn_thread log their own crash line and end alone.
  std::set_terminate(on_terminate);
}

}  // namespace cw
