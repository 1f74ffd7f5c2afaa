#pragma once
// A fault that ends the program (an invalid memory access, an exhausted stack) says
// so in one line on standard error, instead of leaving only an exit status.
#include <string_view>

namespace cw {

// The line's beginning; the signal's name and the end follow.
inline constexpr std::string_view FAULT_LINE = "cobblewhistle stopped on an internal fault";

// Once, by the program's entry: the line is written for every fault of the process,
// on the main thread and on every thread spawn_thread starts (each has a signal stack).
void say_faults_on_standard_error();

}  // namespace cw
