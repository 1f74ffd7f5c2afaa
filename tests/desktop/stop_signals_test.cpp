// A stop asked for before the window listens is held, not fatal: it reaches the
// handler once the thread that installed it lets it through.
#include "desktop/stop_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace cw {
namespace {

volatile std::sig_atomic_t stops_seen = 0;
void count_stop(int) { stops_seen = stops_seen + 1; }

// In a child, so the signals and masks of the test process stay as they were.
int in_child(void (*body)()) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(StopSignals, AStopHeldFromTheStartReachesTheHandlerWhenReleased) {
  struct Case {
    const char* name;
    int signal;
  };
  for (const Case test : {Case{"terminate", SIGTERM}, Case{"interrupt", SIGINT}, Case{"hang up", SIGHUP}}) {
    SCOPED_TRACE(test.name);
    static int signal_sent;
    signal_sent = test.signal;
    const int status = in_child([] {
      hold_stop_signals();
      // A thread started after the hold cannot take the stop in its place.
      std::thread([] { ::kill(::getpid(), signal_sent); }).join();
      if (stops_seen != 0) ::_exit(3);
      struct sigaction action {};
      action.sa_handler = count_stop;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal_sent, &action, nullptr);
      if (stops_seen != 0) ::_exit(4);
      release_stop_signals();
      ::_exit(stops_seen == 1 ? 0 : 5);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// A second start's "already open" box waited on with every stop held ignored SIGTERM;
// there nothing is left to stop but the process, which each stop now ends.
TEST(StopSignals, WhereNothingStartedAStopEndsTheProcess) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    static int signal_sent;
    signal_sent = signal;
    const int status = in_child([] {
      hold_stop_signals();
      end_on_stop_signals();
      ::kill(::getpid(), signal_sent);
      // A box that waits: the stop must not wait with it.
      ::sleep(5);
      ::_exit(0);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
  }
}

}  // namespace
}  // namespace cw
