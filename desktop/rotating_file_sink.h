#pragma once
// A log file that rotates by size: before a line that would bring the file to
// the limit or past it, "x" becomes "x.1", "x.1" becomes "x.2" and so on, the
// oldest generation is dropped and a new "x" is begun. A line is never split.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

namespace cw {

class RotatingFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Opens (creates) the file for appending at once; throws IoError when it cannot.
  RotatingFileSink(std::filesystem::path path, std::size_t max_bytes, std::size_t backups);
  ~RotatingFileSink() override;
  RotatingFileSink(const RotatingFileSink&) = delete;
  RotatingFileSink& operator=(const RotatingFileSink&) = delete;

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override;
  void flush_() override;

 private:
  void open();
  void rotate();

  std::filesystem::path path_;
  std::size_t max_bytes_;
  std::size_t backups_;
  std::FILE* file_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace cw
