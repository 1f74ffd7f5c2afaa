#include "desktop/stop_signals.h"

#include <pthread.h>

#include <csignal>

namespace cw {
namespace {

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void hold_stop_signals() {
  const sigset_t set = stop_signals();
  (void)::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void release_stop_signals() {
  const sigset_t set = stop_signals();
  (void)::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace cw
