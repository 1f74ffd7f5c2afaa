/*
 * Turns disk conditions into sentences a person can act on. One path tests a folder by really
 * writing to it, one compares an upload's size with a free-space figure that the caller passes in,
 * and one words an exception that was already caught. Apart from the short-lived probe file
 * nothing is kept, so an answer holds only for the moment it was made.
 */
#include "app/store/storage_check.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/atomic_file.h"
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

// Bytes in megabytes of 1,048,576, to one decimal.
std::string megabytes(std::int64_t bytes) {
  // Adding half of 1,048,576 before the integer division rounds to the nearest tenth: 100,000
  // bytes give 1,524,288 / 1,048,576 = 1, shown as "0.1 MB".
  const std::int64_t tenths = (bytes * 10 + 524288) / 1048576;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

}  // namespace

std::optional<std::int64_t> free_bytes(const std::filesystem::path& folder) {
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) != 0) return std::nullopt;
  // f_bavail leaves out blocks reserved for the superuser and counts in units of f_frsize; both
  // are widened before they are multiplied.
  return static_cast<std::int64_t>(disk.f_bavail) * static_cast<std::int64_t>(disk.f_frsize);
}

std::optional<std::string> upload_space_trouble(const std::filesystem::path& folder, std::int64_t upload_bytes,
                                                std::int64_t free) {
  const std::int64_t needed = 2 * upload_bytes;
  // An exact fit passes: 50 bytes uploaded with 100 free gives no sentence.
  if (needed <= free) return std::nullopt;
  return "The disk that holds " + folder.string() + " is short of space for this upload: its " +
         megabytes(upload_bytes) + " are written twice while they are stored (as received, then where they are kept), " +
         "so it needs " + megabytes(needed) + ", and " + megabytes(free) +
         " is free. Free some space on it and try again.";
}

std::string start_refusal(const std::filesystem::path& data_dir, const std::exception& error) {
  std::string refused = "what was asked of it";
  if (const auto* disk = dynamic_cast<const DiskRefused*>(&error)) {
    refused = disk->act() + " (" + std::strerror(disk->code()) + ")";
  } else if (const auto* fs_error = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
    const std::filesystem::path& where = fs_error->path1().empty() ? data_dir : fs_error->path1();
    refused = "to work in " + where.string() + " (" + fs_error->code().message() + ")";
  } else if (const auto* system_error = dynamic_cast<const std::system_error*>(&error)) {
    refused = "to work in it (" + system_error->code().message() + ")";
  }
  return "The data folder " + data_dir.string() + " could not be used: the disk refused " + refused + ".";
}

std::optional<std::string> storage_trouble(const std::filesystem::path& folder) {
  // The random part and O_EXCL keep the probe from opening a file that already exists.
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
    // A short write goes round again for the rest; errors other than lack of space end the loop
    // with no sentence.
    if (wrote <= 0) {
      if (wrote == 0 || errno == ENOSPC || errno == EDQUOT) trouble = full(folder);
      break;
    }
    written += static_cast<std::size_t>(wrote);
  }
  // Some file systems report lack of space only when data is flushed, so accepted writes alone do
  // not settle it.
  if (!trouble && ::fsync(fd) != 0 && (errno == ENOSPC || errno == EDQUOT)) trouble = full(folder);
  ::close(fd);
  ::unlink(probe.c_str());
  return trouble;
}

}  // namespace cw
