#include "engine/core/threads.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/log.h"

namespace cw {
namespace {

// A stack of the thread's own for signal handlers, for as long as the thread runs: a
// fault handler still runs on a thread whose stack ran out, and can say so.
class SignalStack {
 public:
  SignalStack() : size_(static_cast<std::size_t>(std::max(65536L, ::sysconf(_SC_SIGSTKSZ)))) {
    void* memory = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) return;
    stack_t stack{.ss_sp = memory, .ss_flags = 0, .ss_size = size_};
    if (::sigaltstack(&stack, nullptr) != 0) {
      ::munmap(memory, size_);
      return;
    }
    memory_ = memory;
  }
  ~SignalStack() {
    if (memory_ == nullptr) return;
    stack_t off{.ss_sp = nullptr, .ss_flags = SS_DISABLE, .ss_size = 0};
    ::sigaltstack(&off, nullptr);
    ::munmap(memory_, size_);
  }
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;

 private:
  std::size_t size_;
  void* memory_ = nullptr;
};

}  // namespace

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
    const SignalStack own;
    try {
      body();
    } catch (...) {
      log_crash(std::current_exception());
    }
  });
}

}  // namespace cw
