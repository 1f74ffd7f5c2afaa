#include "app/store/storage_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/core/hashing.h"

namespace cw {
namespace {

// Enough that a disk which refuses a state file's write refuses this too.
constexpr std::size_t PROBE_BYTES = 65536;

std::string full(const std::filesystem::path& folder) {
  return "The disk that holds " + folder.string() + " is full. Free some space on it and try again.";
}

std::string unwritable(const std::filesystem::path& folder) {
  return "The folder " + folder.string() + " cannot be written to. Make it writable and try again.";
}

}  // namespace

std::optional<std::string> storage_trouble(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / (".write-check." + random_hex(4) + ".tmp");
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == ENOSPC || errno == EDQUOT) return full(folder);
    if (errno == EROFS || errno == EACCES || errno == EPERM || errno == ENOTDIR) return unwritable(folder);
    return std::nullopt;
  }
  const std::string bytes(PROBE_BYTES, '\0');
  std::optional<std::string> trouble;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0 || errno == ENOSPC || errno == EDQUOT) trouble = full(folder);
      break;
    }
    written += static_cast<std::size_t>(wrote);
  }
  if (!trouble && ::fsync(fd) != 0 && (errno == ENOSPC || errno == EDQUOT)) trouble = full(folder);
  ::close(fd);
  ::unlink(probe.c_str());
  return trouble;
}

}  // namespace cw
