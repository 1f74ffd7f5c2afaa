#pragma once
// Temporary folders, fake upload streams, a file garbled in place and a log capture
// for the store tests.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/store/run_store.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "tests/support/logger_lines.h"

namespace cw::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() : path_(std::filesystem::temp_directory_path() / ("cw-store-test-" + random_hex(6))) {
    std::filesystem::create_directories(path_);
    path_ = std::filesystem::canonical(path_);
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What a fake stream was asked for.
struct StreamLog {
  int reads = 0;
};

// A stream that hands out the given pieces one per read, then the end.
inline ByteStream pieces_stream(std::vector<std::string> pieces, std::shared_ptr<StreamLog> log = nullptr) {
  auto state = std::make_shared<std::vector<std::string>>(std::move(pieces));
  auto next = std::make_shared<std::size_t>(0);
  return [state, next, log](std::size_t) {
    if (log) ++log->reads;
    if (*next >= state->size()) return std::string();
    return (*state)[(*next)++];
  };
}

// A stream of `size` bytes served in CHUNK pieces.
inline ByteStream sized_stream(std::size_t size, std::shared_ptr<StreamLog> log = nullptr) {
  auto left = std::make_shared<std::size_t>(size);
  return [left, log](std::size_t max_bytes) {
    if (log) ++log->reads;
    const std::size_t take = std::min(*left, max_bytes);
    *left -= take;
    return std::string(take, 'x');
  };
}

inline Upload upload_of(std::string name, std::string bytes, std::string extension = ".pdf") {
  return Upload{
      .name = std::move(name), .stream = pieces_stream({std::move(bytes)}), .extension = std::move(extension)};
}

// The file's bytes replaced by as many that are no JSON, its size, inode and time of
// change kept: to a reader that goes by the stamp it is the file it was.
inline void garble_keeping_stamp(const std::filesystem::path& path) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file << std::string(static_cast<std::size_t>(before.st_size), '#');
  }
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Collects the lines of the application's logger while it lives, as "<level> <message>".
class LogCapture : public LoggerLines {
 public:
  LogCapture() : LoggerLines("cobblewhistle.app", LineForm::level_and_message) {}
};

}  // namespace cw::testing
