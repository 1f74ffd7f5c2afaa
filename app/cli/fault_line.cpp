#include "app/cli/fault_line.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace cw {
namespace {

struct Fault {
  int signal;
  const char* name;
};
constexpr std::array<Fault, 5> FAULTS{
    {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGILL, "SIGILL"}, {SIGFPE, "SIGFPE"}, {SIGABRT, "SIGABRT"}}};

// Inside the handler: write(2) only.
void put(const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0) {
    const ssize_t written = ::write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

void on_fault(int signal, siginfo_t*, void*) {
  const char* name = "a signal";
  for (const Fault& fault : FAULTS) {
    if (fault.signal == signal) name = fault.name;
  }
  put(FAULT_LINE.data());
  put(" (");
  put(name);
  put("); the command did not finish.\n");
  // The fault's own default action ends the process, with its usual status.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void say_faults_on_standard_error() {
  // The main thread's signal stack; the others get theirs from spawn_thread.
  static std::array<char, 64 * 1024> alternate;
  stack_t stack{};
  stack.ss_sp = alternate.data();
  stack.ss_size = alternate.size();
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const Fault& fault : FAULTS) ::sigaction(fault.signal, &action, nullptr);
}

}  // namespace cw
