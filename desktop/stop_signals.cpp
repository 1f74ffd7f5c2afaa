#include "desktop/stop_signals.h"

#include <pthread.h>

#include <csignal>
#include <initializer_list>

namespace cw {
namespace {

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  // A closed terminal asks the desktop to stop as the others do.
  sigaddset(&set, SIGHUP);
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

void end_on_stop_signals() {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) (void)::signal(signal, SIG_DFL);
  release_stop_signals();
}

}  // namespace cw
