#pragma once
// The desktop's intake worker: one arrival at a time, off the request thread, on a
// thread of its own.
#include <atomic>
#include <functional>
#include <string_view>

#include "app/intake/seams.h"
#include "app/store/job_queue.h"

namespace cw::intake {

inline constexpr std::string_view INTAKE_THREAD = "qz-intake_0";

// Reads one arrival of one tenant and sends its items on.
using ArrivalTask = std::function<void(const Intake& intake, std::string_view tenant, std::string_view arrival_id)>;

class LocalProcessor {
 public:
  explicit LocalProcessor(ArrivalTask task);
  // Shuts down, then waits for the running task, so no task outlives what it uses.
  ~LocalProcessor() = default;
  LocalProcessor(const LocalProcessor&) = delete;
  LocalProcessor& operator=(const LocalProcessor&) = delete;

  // Set once by the service's assembly; until then every task does nothing.
  void set_intake(const Intake* intake) { intake_.store(intake); }
  // Queues the arrival and returns at once. Throws ProcessorStopped after shutdown.
  void submit(std::string_view tenant, std::string_view arrival_id);
  // Drops the queued tasks; the running one goes on to its end. Does not wait.
  void shutdown() { jobs_.shutdown(); }
  // Whether an arrival is being prepared now.
  bool busy() const { return jobs_.busy(); }
  bool idle() const { return jobs_.idle(); }

 private:
  void run(const std::string& tenant, const std::string& arrival_id);

  ArrivalTask task_;
  std::atomic<const Intake*> intake_ = nullptr;
  // Last, so the worker stops before what it reads goes.
  JobQueue jobs_;
};

}  // namespace cw::intake
