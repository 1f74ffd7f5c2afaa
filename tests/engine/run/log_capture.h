#pragma once
// Captures a logger's lines (the engine's unless named) for the duration of a test.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "engine/core/log.h"

namespace cw::testing {

class LogCapture {
 public:
  explicit LogCapture(const std::string& logger = "cobblewhistle.engine") : sink_(std::make_shared<Sink>()) {
    logger_ = component_logger(logger);
    logger_->sinks().push_back(sink_);
  }
  ~LogCapture() { logger_->sinks().pop_back(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The messages only, without time or level.
  const std::vector<std::string>& lines() const { return sink_->lines; }

 private:
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    void sink_it_(const spdlog::details::log_msg& message) override {
      lines.emplace_back(message.payload.begin(), message.payload.end());
    }
    void flush_() override {}
  };
  std::shared_ptr<spdlog::logger> logger_;
  std::shared_ptr<Sink> sink_;
};

}  // namespace cw::testing
