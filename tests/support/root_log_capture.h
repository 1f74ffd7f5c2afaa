#pragma once
// The root's writers replaced, for one test, by one that keeps its lines (through the
// privacy filter, as the log file gets them).
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>

#include "engine/core/log.h"

namespace cw::testing {

class RootCapture {
 public:
  RootCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
    auto writer = std::make_shared<LogWriter>(sink_);
    writer->add_filter(std::make_shared<PrivacyFilter>());
    set_root_writers({writer});
  }
  ~RootCapture() { set_root_writers({stderr_writer()}); }
  RootCapture(const RootCapture&) = delete;
  RootCapture& operator=(const RootCapture&) = delete;
  // Whole lines, line end included.
  std::vector<std::string> lines() const { return sink_->last_formatted(); }
  // The lines without their time stamp (the 23 characters and a blank).
  std::vector<std::string> tails() const {
    std::vector<std::string> tails;
    for (const std::string& line : lines()) {
      tails.push_back(line.size() > 24 ? line.substr(24) : line);
      while (!tails.back().empty() && tails.back().back() == '\n') tails.back().pop_back();
    }
    return tails;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace cw::testing
