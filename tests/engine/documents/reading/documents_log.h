#pragma once
// Captures the documents logger's lines for the duration of a test.
#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace cw::documents::testing {

class DocumentsLog {
 public:
  DocumentsLog() : sink_(std::make_shared<Sink>()), logger_(component_logger("cobblewhistle.documents")) {
    logger_->sinks().push_back(sink_);
  }
  ~DocumentsLog() { logger_->sinks().pop_back(); }
  DocumentsLog(const DocumentsLog&) = delete;
  DocumentsLog& operator=(const DocumentsLog&) = delete;

  // "<level> <message>" per line.
  const std::vector<std::string>& lines() const { return sink_->lines; }

 private:
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    void sink_it_(const spdlog::details::log_msg& message) override {
      lines.push_back(std::string(spdlog::level::to_string_view(message.level).data()) + " " +
                      std::string(message.payload.begin(), message.payload.end()));
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> sink_;
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace cw::documents::testing
