#pragma once
// The lines one component logger makes while the capture lives. It listens at the
// root rather than among the logger's own sinks: those are not to be changed while
// a worker thread may be logging through them.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "engine/core/log.h"

namespace cw::testing {

enum class LineForm {
  message,            // "<message>"
  level_and_message,  // "<level> <message>", the level as spdlog names it ("info", "warning")
};

class LoggerLines {
 public:
  explicit LoggerLines(std::string logger, LineForm form = LineForm::message)
      : sink_(std::make_shared<Sink>(std::move(logger), form)), writer_(std::make_shared<LogWriter>(sink_)) {
    attach_root_writer(writer_);
  }
  ~LoggerLines() { detach_root_writer(writer_); }
  LoggerLines(const LoggerLines&) = delete;
  LoggerLines& operator=(const LoggerLines&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard hold(sink_->lines_mutex);
    return sink_->lines;
  }
  bool has(std::string_view line) const {
    for (const std::string& each : lines())
      if (each == line) return true;
    return false;
  }
  bool any_starting(std::string_view head) const {
    for (const std::string& each : lines())
      if (each.starts_with(head)) return true;
    return false;
  }

 private:
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    Sink(std::string logger, LineForm form) : logger(std::move(logger)), form(form) {}
    const std::string logger;
    const LineForm form;
    mutable std::mutex lines_mutex;
    std::vector<std::string> lines;

    void sink_it_(const spdlog::details::log_msg& message) override {
      if (std::string_view(message.logger_name.data(), message.logger_name.size()) != logger) return;
      std::string line;
      if (form == LineForm::level_and_message) {
        const auto level = spdlog::level::to_string_view(message.level);
        line.assign(level.data(), level.size());
        line += ' ';
      }
      line.append(message.payload.data(), message.payload.size());
      std::lock_guard hold(lines_mutex);
      lines.push_back(std::move(line));
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> sink_;
  std::shared_ptr<LogWriter> writer_;
};

}  // namespace cw::testing
