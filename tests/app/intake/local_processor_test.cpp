/*
 * Drives a LocalProcessor with a task that writes to a shared Journal, then checks the order of
 * events, the log line for a failure and what shutdown drops. Tasks run on another thread, so a
 * test may read the journal only after a promise is set or the processor's block has ended. The
 * fixture's intake is handed over with set_intake before the first submit, except where its
 * absence is the point.
 */
#include "app/intake/local_processor.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <future>
#include <mutex>

#include "engine/core/errors.h"
#include "tests/app/intake/intake_log.h"

namespace cw::intake {
namespace {

// What the tasks saw, in order, across threads.
struct Journal {
  // Held only inside add; the tests read events directly, so the tasks must be done by then.
  std::mutex mutex;
  std::vector<std::string> events;
  void add(std::string event) {
    std::lock_guard hold(mutex);
    events.push_back(std::move(event));
  }
};

class LocalProcessorTest : public ::testing::Test {
 protected:
  Intake intake{};
  Journal journal;
  testing::IntakeLog log;
};

TEST_F(LocalProcessorTest, ArrivalsRunOneAfterAnotherAndAFailureStopsOnlyItsOwn) {
  std::promise<void> last;
  std::string thread_name;
  // Declared after the promise and the name it captures, so it is destroyed before them.
  LocalProcessor processor([&](const Intake& given, std::string_view tenant, std::string_view arrival) {
    EXPECT_EQ(&given, &intake);
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    thread_name = name;
    journal.add("start " + std::string(tenant) + "/" + std::string(arrival));
    // Thrown between the two journal entries, so a2 leaves a start without an end.
    if (arrival == "a2") throw IoError("the arrival's folder went: a2");
    journal.add("end " + std::string(arrival));
    // Set as the task's last step, so the writes to the journal and thread_name come before the
    // wait returns.
    if (arrival == "a3") last.set_value();
  });
  processor.set_intake(&intake);
  processor.submit("local", "a1");
  processor.submit("local", "a2");
  processor.submit("firm", "a3");
  last.get_future().wait();
  EXPECT_EQ(journal.events,
            (std::vector<std::string>{"start local/a1", "end a1", "start local/a2", "start firm/a3", "end a3"}));
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(thread_name.rfind("qz-intake", 0), 0u);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"warning intake_arrival_failed exception=IoError"});
}

TEST_F(LocalProcessorTest, WithoutAnIntakeATaskDoesNothing) {
  {
    LocalProcessor processor([&](const Intake&, std::string_view, std::string_view) { journal.add("ran"); });
    processor.submit("local", "a1");
  }
  EXPECT_TRUE(journal.events.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(LocalProcessorTest, ShutdownDropsTheQueuedArrivalsAndLetsTheRunningOneEnd) {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  {
    LocalProcessor processor([&](const Intake&, std::string_view, std::string_view arrival) {
      journal.add("start " + std::string(arrival));
      if (arrival == "a1") {
        started.set_value();
        released.wait();
      }
      journal.add("end " + std::string(arrival));
    });
    processor.set_intake(&intake);
    processor.submit("local", "a1");
    // Once a1 is known to be running, a2 and a3 can only wait behind it.
    started.get_future().wait();
    processor.submit("local", "a2");
    processor.submit("local", "a3");
    processor.shutdown();
    EXPECT_THROW(processor.submit("local", "a4"), ProcessorStopped);
    // Released only after shutdown, or a2 could start first; released inside the block, or a1
    // would still be waiting when the processor is destroyed.
    release.set_value();
  }
  EXPECT_EQ(journal.events, (std::vector<std::string>{"start a1", "end a1"}));
}

}  // namespace
}  // namespace cw::intake
