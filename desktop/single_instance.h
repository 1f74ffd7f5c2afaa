#pragma once
// At most one copy of the desktop application per user: an exclusive lock on a
// file in the data folder marks that a copy runs. The kernel drops the lock
// with the last descriptor, so a copy that died, even by a crash, never blocks
// the next start.
#include <filesystem>
#include <string_view>

#include "app/service/settings.h"

namespace cw {

// The data folder's lock, which `serve` takes too.
inline constexpr std::string_view LOCK_NAME = DATA_FOLDER_LOCK;

class SingleInstance {
 public:
  // Touches nothing yet.
  explicit SingleInstance(std::filesystem::path lock_file);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when no other holder exists (the lock is then held until release).
  // False when another holder, in this process too, has it. A lock file that
  // cannot be opened answers true and holds nothing: it never stops a start.
  bool acquire();
  // Gives the lock back; nothing when none is held.
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  std::filesystem::path lock_file_;
  int fd_ = -1;
};

}  // namespace cw
