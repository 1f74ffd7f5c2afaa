// A fault that ends the command line says so on standard error, also when it is a
// stack exhausted on a worker thread (a page tree a hundred thousand levels deep once
// did that, and the program ended without a word).
#include "app/cli/fault_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/threads.h"

namespace cw {
namespace {

volatile int keep_going = 1;

[[gnu::noinline]] int exhaust(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  return keep_going != 0 ? exhaust(depth + 1) + frame[0] : frame[0];
}

TEST(FaultLineDeathTest, AFaultOnAnyThreadEndsTheProgramWithItsLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* why;
    std::function<void()> fault;
  };
  const Case cases[] = {
      {"a null pointer written on the main thread",
       [] {
         volatile int* volatile nowhere = nullptr;
         *nowhere = 1;
       }},
      {"the stack of a spawned thread exhausted", [] { spawn_thread([] { (void)exhaust(0); }).join(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DEATH(
        {
          say_faults_on_standard_error();
          c.fault();
        },
        std::string(FAULT_LINE) + " \\(SIGSEGV\\); the command did not finish\\.");
  }
}

}  // namespace
}  // namespace cw
