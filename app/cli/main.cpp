/*
 * Sets up the heap arenas, the fault handlers and the process-end flag before cli_main runs the
 * command and supplies the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/fault_line.h"
#include "app/cli/process_end.h"
#include "engine/core/heap.h"

int main(int argc, char** argv) {
  cw::bound_heap_arenas();
  cw::say_faults_on_standard_error();
  // With argc at 0 there is no program name to skip.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  cw::declare_process_ends_with_command();
  return cw::cli_main(args, std::cout, std::cerr);
}
