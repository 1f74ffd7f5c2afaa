#include "desktop/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace cw {

SingleInstance::SingleInstance(std::filesystem::path lock_file) : lock_file_(std::move(lock_file)) {}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::acquire() {
  // Close-on-exec: the web view's child processes and the browser launcher must
  // never carry a copy of the lock past this process.
  const int fd = ::open(lock_file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  // A lock belongs to its open file, so a second open here is refused as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int failed = errno;
    ::close(fd);
    // Any other failure to lock starts the application without the mark.
    return failed != EWOULDBLOCK;
  }
  fd_ = fd;
  return true;
}

void SingleInstance::release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace cw
