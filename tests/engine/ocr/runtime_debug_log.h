#pragma once
// The packaged ONNX Runtime's debug log names the process by its id alone, so a
// file left by an ended process whose id this one reuses is already there when
// the test starts. What matters is that this process neither makes nor grows it.
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

namespace cw::testing {

// Size and modification time of this process's debug log, none while there is none.
inline std::optional<std::pair<long long, long long>> runtime_debug_log() {
  const std::string path = "/tmp/mat-debug-" + std::to_string(::getpid()) + ".log";
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair<long long, long long>(static_cast<long long>(info.st_size),
                                         static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec);
}

}  // namespace cw::testing
