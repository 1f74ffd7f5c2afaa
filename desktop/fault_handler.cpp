#include "desktop/fault_handler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace cw {
namespace {

// Set once, then only read by the handler.
int crash_fd = -1;

struct Fault {
  int signal;
  const char* name;
};
constexpr std::array<Fault, 5> FAULTS{{{SIGSEGV, "SIGSEGV (invalid memory access)"},
                                       {SIGBUS, "SIGBUS (bus error)"},
                                       {SIGILL, "SIGILL (illegal instruction)"},
                                       {SIGFPE, "SIGFPE (arithmetic fault)"},
                                       {SIGABRT, "SIGABRT (aborted)"}}};

// Everything below runs inside the handler: write(2) only, no allocation.
void put(const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0) {
    const ssize_t written = ::write(crash_fd, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

void put_hex(std::uintptr_t value) {
  char digits[2 + 2 * sizeof value + 1];
  char* end = digits + sizeof digits - 1;
  *end = '\0';
  char* pos = end;
  do {
    *--pos = "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value != 0);
  *--pos = 'x';
  *--pos = '0';
  put(pos);
}

void put_number(long value) {
  char digits[24];
  char* pos = digits + sizeof digits - 1;
  *pos = '\0';
  do {
    *--pos = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  put(pos);
}

// Each frame as its module, its offset there (what a symbol server turns into
// file and line) and the nearest exported function, innermost first.
void on_fault(int signal, siginfo_t*, void*) {
  const char* kind = "unknown fault";
  for (const Fault& fault : FAULTS) {
    if (fault.signal == signal) kind = fault.name;
  }
  put("Fatal native fault: ");
  put(kind);
  put("\nThread ");
  put_number(static_cast<long>(::gettid()));
  put(" (innermost frame first):\n");
  std::array<void*, 128> frames{};
  const int count = ::backtrace(frames.data(), static_cast<int>(frames.size()));
  for (int index = 0; index < count; ++index) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames[static_cast<std::size_t>(index)]);
    Dl_info info{};
    put("  ");
    if (::dladdr(frames[static_cast<std::size_t>(index)], &info) != 0 && info.dli_fname != nullptr) {
      put(info.dli_fname);
      put(":");
      put_hex(address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
      put(":");
      put(info.dli_sname != nullptr ? info.dli_sname : "?");
    } else {
      put("?:");
      put_hex(address);
      put(":?");
    }
    put("\n");
  }
  put("\n");
  // The fault's own default action ends the process.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

bool enable_fault_handler(const std::filesystem::path& file) {
  static std::mutex once;
  std::lock_guard hold(once);
  if (crash_fd >= 0) return true;
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The first call loads the unwinder, which must not happen inside the handler.
  std::array<void*, 2> warm{};
  ::backtrace(warm.data(), static_cast<int>(warm.size()));
  // Its own stack, so an exhausted stack can still be reported (on this thread).
  static std::array<char, 64 * 1024> alternate;
  stack_t stack{};
  stack.ss_sp = alternate.data();
  stack.ss_size = alternate.size();
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  crash_fd = fd;
  for (const Fault& fault : FAULTS) ::sigaction(fault.signal, &action, nullptr);
  return true;
}

}  // namespace cw
