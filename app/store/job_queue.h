#pragma once
// One background worker taking jobs first in, first out, off the request threads.
// At shutdown the queued jobs are dropped unstarted and the running one is left to
// end; the worker thread carries a name so a process listing shows whose it is.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/errors.h"

namespace cw {

// The job was still queued when the worker shut down; it never ran.
class JobCancelled : public Error {
 public:
  JobCancelled() : Error("the job was cancelled at shutdown") {}
  std::string_view type_name() const override { return "JobCancelled"; }
};

// A job submitted after shutdown.
class ProcessorStopped : public Error {
 public:
  ProcessorStopped() : Error("cannot schedule new jobs after shutdown") {}
  std::string_view type_name() const override { return "ProcessorStopped"; }
};

// The most bytes a thread name holds, its terminating NUL not counted.
inline constexpr std::size_t THREAD_NAME_MAX = 15;

class JobQueue {
 public:
  // The worker is named `thread_name` cut to THREAD_NAME_MAX bytes.
  explicit JobQueue(std::string_view thread_name);
  // Shuts down, then waits for the running job to end.
  ~JobQueue();
  JobQueue(const JobQueue&) = delete;
  JobQueue& operator=(const JobQueue&) = delete;

  // Queues the job; what it throws stays in the future. Throws ProcessorStopped
  // after shutdown.
  std::future<void> submit(std::function<void()> job);
  // Accepts no more jobs and cancels the queued ones; does not wait.
  void shutdown();
  // Whether a job is running now.
  bool busy() const;
  // Whether no job is running or waiting to run.
  bool idle() const;

 private:
  struct Job {
    std::function<void()> body;
    std::promise<void> done;
  };
  void work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  bool running_ = false;
  // Started last, once everything it reads is in place.
  std::thread worker_;
};

}  // namespace cw
