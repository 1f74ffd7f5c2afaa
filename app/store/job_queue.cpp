/*
 * Runs jobs one at a time on a single worker thread and reports each end through the job's future.
 * One mutex guards the queue and both flags, while job bodies run outside it, so a job can call
 * submit without deadlock. Shutdown empties the queue, which lets the worker leave its loop.
 */
#include "app/store/job_queue.h"

#include <pthread.h>

#include "engine/core/heap.h"
#include "engine/core/threads.h"

namespace cw {

JobQueue::JobQueue(std::string_view thread_name) {
  worker_ = spawn_thread([this] { work(); });
  const std::string name(thread_name.substr(0, THREAD_NAME_MAX));
  pthread_setname_np(worker_.native_handle(), name.c_str());
}

JobQueue::~JobQueue() {
  shutdown();
  if (worker_.joinable()) worker_.join();
}

std::future<void> JobQueue::submit(std::function<void()> job) {
  std::lock_guard hold(mutex_);
  if (stopping_) throw ProcessorStopped();
  Job& queued = queue_.emplace_back(Job{.body = std::move(job), .done = {}});
  // Taken under the lock: once that is released, the worker may pop the job and leave `queued`
  // dangling.
  std::future<void> done = queued.done.get_future();
  wake_.notify_one();
  return done;
}

void JobQueue::shutdown() {
  std::deque<Job> cancelled;
  {
    std::lock_guard hold(mutex_);
    stopping_ = true;
    cancelled.swap(queue_);
    wake_.notify_one();
  }
  for (Job& job : cancelled) job.done.set_exception(std::make_exception_ptr(JobCancelled()));
}

bool JobQueue::busy() const {
  std::lock_guard hold(mutex_);
  return running_;
}

bool JobQueue::idle() const {
  std::lock_guard hold(mutex_);
  return !running_ && queue_.empty();
}

void JobQueue::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock hold(mutex_);
      wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
      // The wait ends with an empty queue only when stopping.
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      running_ = true;
    }
    std::exception_ptr failure;
    try {
      job.body();
    } catch (...) {
      // Held until running_ is false again; escaping the thread, it would end the process.
      failure = std::current_exception();
    }
    {
      std::lock_guard hold(mutex_);
      running_ = false;
    }
    // A run or a batch peaks far above what an idle service holds.
    return_free_heap();
    // Idle before anyone waiting is told the job ended.
    if (failure) {
      job.done.set_exception(failure);
    } else {
      job.done.set_value();
    }
  }
}

}  // namespace cw
