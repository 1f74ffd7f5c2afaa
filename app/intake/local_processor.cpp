/*
 * Runs each queued arrival on the queue's worker and keeps an arrival's exception from leaving the
 * job.
 */
#include "app/intake/local_processor.h"

#include "engine/core/log.h"

namespace cw::intake {
namespace {

constexpr const char* INTAKE_LOG = "cobblewhistle.intake";

}  // namespace

LocalProcessor::LocalProcessor(ArrivalTask task) : task_(std::move(task)), jobs_(INTAKE_THREAD) {}

// Both views are copied into strings, as the job may run after the caller's text is gone.
void LocalProcessor::submit(std::string_view tenant, std::string_view arrival_id) {
  (void)jobs_.submit(
      [this, tenant = std::string(tenant), arrival_id = std::string(arrival_id)] { run(tenant, arrival_id); });
}

void LocalProcessor::run(const std::string& tenant, const std::string& arrival_id) {
  // Read once per job, so the null test and the call use the same pointer.
  const Intake* intake = intake_.load();
  if (intake == nullptr) return;
  try {
    task_(*intake, tenant, arrival_id);
  } catch (const std::exception& error) {
    // The class only; the worker goes on with the next arrival.
    log_event(spdlog::level::warn, INTAKE_LOG, "intake_arrival_failed",
              {{"exception", LogId(exception_type_name(error))}});
  }
}

}  // namespace cw::intake
