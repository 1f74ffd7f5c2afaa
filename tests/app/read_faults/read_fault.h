#pragma once
// A disk that fails to read some paths, as a failing sector does: stat, lstat, open and
// fopen of each path armed (and with `below`, of everything under it) fail with EIO. The
// calls are this program's own definitions, which the C++ library's file calls bind to
// ahead of the C library's; a program that does not link read_fault.cpp has none.
#include <filesystem>

namespace cw::testing {

void fail_reads(const std::filesystem::path& path, bool below);
// The disk reads every path again.
void heal_reads();

// Arms the paths for its life.
class FailingReads {
 public:
  FailingReads(const std::filesystem::path& path, bool below) { fail_reads(path, below); }
  ~FailingReads() { heal_reads(); }
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;
};

}  // namespace cw::testing
