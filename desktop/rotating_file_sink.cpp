#include "desktop/rotating_file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/errors.h"

namespace cw {

namespace fs = std::filesystem;

RotatingFileSink::RotatingFileSink(fs::path path, std::size_t max_bytes, std::size_t backups)
    : path_(std::move(path)), max_bytes_(max_bytes), backups_(backups) {
  open();
}

RotatingFileSink::~RotatingFileSink() {
  if (file_ != nullptr) std::fclose(file_);
}

void RotatingFileSink::open() {
  // Owner-only: the log names runs and documents by id.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw IoError("The log file could not be opened.");
  file_ = ::fdopen(fd, "ab");
  if (file_ == nullptr) {
    ::close(fd);
    throw IoError("The log file could not be opened.");
  }
  const off_t end = ::lseek(fd, 0, SEEK_END);
  size_ = end < 0 ? 0 : static_cast<std::size_t>(end);
}

namespace {

std::string generation(const fs::path& path, std::size_t number) {
  return path.string() + "." + std::to_string(number);
}

}  // namespace

void RotatingFileSink::rotate() {
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ignored;
  for (std::size_t number = backups_; number-- > 1;) {
    if (fs::exists(generation(path_, number), ignored)) fs::rename(generation(path_, number), generation(path_, number + 1), ignored);
  }
  if (backups_ > 0) {
    fs::rename(path_, generation(path_, 1), ignored);
  } else {
    fs::remove(path_, ignored);
  }
  open();
}

void RotatingFileSink::sink_it_(const spdlog::details::log_msg& message) {
  spdlog::memory_buf_t line;
  formatter_->format(message, line);
  if (file_ == nullptr) open();
  // An empty file takes even a line longer than the limit without rotating.
  if (size_ > 0 && size_ + line.size() >= max_bytes_) rotate();
  const std::size_t written = std::fwrite(line.data(), 1, line.size(), file_);
  size_ += written;
  // Each line reaches the file at once: the report reads it, a crash may follow.
  std::fflush(file_);
  if (written != line.size()) throw IoError("A log line could not be written.");
}

void RotatingFileSink::flush_() {
  if (file_ != nullptr) std::fflush(file_);
}

}  // namespace cw
