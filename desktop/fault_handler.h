#pragma once
// The record of a fatal native fault (a bad memory access, an illegal
// instruction, an arithmetic fault, an abort): the kind of fault and the
// faulting thread's frames, appended to a file kept open from the start, then
// the fault's default action ends the process.
#include <filesystem>

namespace cw {

// Opens `file` for appending and installs the handler, once per process; a
// later call does nothing. False, and no handler, when the file cannot be opened.
bool enable_fault_handler(const std::filesystem::path& file);

}  // namespace cw
