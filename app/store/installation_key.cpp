/*
 * Hands out the key kept in the data folder, drawing one first when no file stands there. Writing
 * and reading are separate steps, so the key returned is what the disk holds, whichever caller
 * created the file. A file already present is never overwritten.
 */
#include "app/store/installation_key.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/atomic_file.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// Owns one open file descriptor.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

void write_new_key(const fs::path& path) {
  // Exclusive: of two first callers exactly one draws the key.
  Descriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
  if (file.fd < 0) {
    if (errno == EEXIST) return;
    throw IoError("cannot create the installation key");
  }
  const Bytes key = random_bytes(KEY_BYTES);
  const ssize_t written = ::write(file.fd, key.data(), key.size());
  const int closed = ::close(file.fd);
  // Cleared even when the close failed, so the destructor does not close a number that another
  // thread may have been given since.
  file.fd = -1;
  if (written != static_cast<ssize_t>(key.size()) || closed != 0) throw IoError("cannot write the installation key");
}

Bytes read_key(const fs::path& path) {
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) throw IoError("cannot open the installation key");
  // One byte more than a key is enough to know the file is not one.
  Bytes bytes(KEY_BYTES + 1);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw IoError("cannot read the installation key");
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  // An empty file arrives with 0 and one of 40 bytes with 33, so both are refused.
  if (filled != KEY_BYTES) throw InstallKeyError();
  bytes.resize(KEY_BYTES);
  return bytes;
}

}  // namespace

Bytes installation_key(const fs::path& data_dir) {
  const fs::path path = data_dir / std::string(KEY_FILE);
  std::error_code error;
  // Looks at a link itself, not its target: a dangling link counts as present, so no key is drawn
  // and read_key throws.
  if (!fs::exists(fs::symlink_status(path, error))) {
    create_private_directories(data_dir);
    write_new_key(path);
  }
  return read_key(path);
}

}  // namespace cw
