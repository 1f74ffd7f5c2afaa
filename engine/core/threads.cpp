#include "engine/core/threads.h"

#include "engine/core/log.h"

namespace cw {

void log_crash(const std::exception_ptr& error) noexcept {
  try {
    const LogException exception = log_exception_of(error);
    log_record(LogRecord{.name = std::string(CRASH_LOGGER),
                         .level = LogLevel::err,
                         .msg = "crash type=%s at=%s",
                         .args = {exception.type, frames_text(exception.stack.get())}});
  } catch (...) {
    // Nothing more can be said about it.
  }
}

std::thread spawn_thread(std::function<void()> body) {
  return std::thread([body = std::move(body)] {
    try {
      body();
    } catch (...) {
      log_crash(std::current_exception());
    }
  });
}

}  // namespace cw
