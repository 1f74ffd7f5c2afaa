/*
 * Holds one process-wide atomic flag, false until declared and not reset here, that discard reads
 * before freeing.
 */
#include "app/cli/process_end.h"

#include <atomic>

namespace cw {
namespace {

std::atomic<bool> ends_with_command{false};

}  // namespace

void declare_process_ends_with_command() { ends_with_command.store(true); }

bool process_ends_with_command() { return ends_with_command.load(); }

}  // namespace cw
