// The worker says whether a job is running, so a stopping process can tell work it
// would have to wait for from an idle queue.
#include "app/store/job_queue.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace cw {
namespace {

TEST(JobQueue, BusyOnlyWhileAJobRunsAndShutdownDoesNotWaitForIt) {
  JobQueue jobs("cw-test-jobs");
  EXPECT_FALSE(jobs.busy());
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  std::future<void> done = jobs.submit([&started, released] {
    started.set_value();
    released.wait();
  });
  started.get_future().wait();
  EXPECT_TRUE(jobs.busy());
  // Stopping returns at once with the job still running.
  jobs.shutdown();
  EXPECT_TRUE(jobs.busy());
  release.set_value();
  done.get();
  EXPECT_FALSE(jobs.busy());
}

TEST(JobQueue, AJobThatThrowsLeavesTheQueueIdle) {
  JobQueue jobs("cw-test-jobs");
  std::future<void> done = jobs.submit([] { throw std::runtime_error("failed"); });
  EXPECT_THROW(done.get(), std::runtime_error);
  EXPECT_FALSE(jobs.busy());
}

}  // namespace
}  // namespace cw
