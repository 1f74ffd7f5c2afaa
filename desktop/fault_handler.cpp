#include "desktop/fault_handler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <sys/syscall.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace cw {
namespace {

// As the kernel lays out a directory entry.
struct linux_dirent64 {
  std::uint64_t d_ino;
  std::int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[1];
};

// Set once, then only read by the handler.
int crash_fd = -1;

struct Fault {
  int signal;
  const char* name;
};
// A fatal GLib error ends the process with a breakpoint trap.
constexpr std::array<Fault, 6> FAULTS{{{SIGSEGV, "SIGSEGV (invalid memory access)"},
                                       {SIGBUS, "SIGBUS (bus error)"},
                                       {SIGILL, "SIGILL (illegal instruction)"},
                                       {SIGFPE, "SIGFPE (arithmetic fault)"},
                                       {SIGABRT, "SIGABRT (aborted)"},
                                       {SIGTRAP, "SIGTRAP (fatal library error)"}}};

// Asks another thread for its stack; the asked thread writes it and says so.
int stack_signal() { return SIGRTMIN + 2; }
std::atomic<int> stack_written{0};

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

// The calling thread's frames, each as its module, its offset there (what a
// symbol server turns into file and line) and the nearest exported function,
// innermost first.
void put_own_stack() {
  put("Thread ");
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
}

void on_stack_request(int, siginfo_t*, void*) {
  put_own_stack();
  stack_written.store(1);
}

// Every other thread of the process, one at a time: each is signalled and
// given a second to write its stack; one that does not is named as such.
void put_other_stacks() {
  const int dir = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  const pid_t self = ::gettid();
  alignas(8) char buffer[4096];
  while (true) {
    const long got = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const linux_dirent64*>(buffer + at);
      at += entry->d_reclen;
      long tid = 0;
      const char* name = entry->d_name;
      if (*name < '0' || *name > '9') continue;
      for (; *name >= '0' && *name <= '9'; ++name) tid = tid * 10 + (*name - '0');
      if (tid == self) continue;
      stack_written.store(0);
      if (::syscall(SYS_tgkill, ::getpid(), tid, stack_signal()) != 0) continue;
      for (int wait = 0; wait < 100 && stack_written.load() == 0; ++wait) {
        const timespec pause{.tv_sec = 0, .tv_nsec = 10'000'000};
        ::nanosleep(&pause, nullptr);
      }
      if (stack_written.load() == 0) {
        put("Thread ");
        put_number(tid);
        put(" did not answer\n\n");
      }
    }
  }
  ::close(dir);
}

void on_fault(int signal, siginfo_t*, void*) {
  const char* kind = "unknown fault";
  for (const Fault& fault : FAULTS) {
    if (fault.signal == signal) kind = fault.name;
  }
  put("Fatal native fault: ");
  put(kind);
  put("\n");
  put_own_stack();
  put_other_stacks();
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
  struct sigaction ask {};
  ask.sa_sigaction = on_stack_request;
  ask.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&ask.sa_mask);
  ::sigaction(stack_signal(), &ask, nullptr);
  return true;
}

}  // namespace cw
