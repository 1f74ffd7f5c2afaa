// The desktop executable: the start-up's exit code is the process's.
#include <exception>
#include <string>
#include <vector>

#include "desktop/start.h"
#include "desktop/stop_signals.h"
#include "engine/core/heap.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"

int main(int argc, char** argv) {
  // Before anything that takes time or starts a thread.
  cw::hold_stop_signals();
  cw::bound_heap_arenas();
  cw::bound_kept_heap();
  const std::vector<std::string> args(argv, argv + argc);
  try {
    return cw::desktop_main(args);
  } catch (...) {
    // By type and frames only, as for any failure nothing caught.
    cw::log_crash(std::current_exception());
    cw::flush_root_writers();
    return 1;
  }
}
