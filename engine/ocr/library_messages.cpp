#include "engine/ocr/library_messages.h"

#include <string>

#include <poppler/cpp/poppler-global.h>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFLogger.hh>

#include "engine/core/log.h"

namespace cw {
namespace {

void renderer_message(const std::string&, void*) { library_message(POPPLER_LOGGER); }

// A QPDF stream: one record per line written to it.
class LinePipeline final : public Pipeline {
 public:
  LinePipeline() : Pipeline("log", nullptr) {}
  void write(unsigned char const* data, size_t length) override {
    for (size_t index = 0; index < length; ++index) {
      if (data[index] == '\n') library_message(QPDF_LOGGER);
    }
  }
  void finish() override {}
};

}  // namespace

void library_message(std::string_view logger) {
  log_record(LogRecord{.name = std::string(logger), .level = LogLevel::warn, .msg = "library_event"});
}

void route_library_messages() {
  poppler::set_debug_error_function(renderer_message, nullptr);
  const auto lines = std::make_shared<LinePipeline>();
  const auto logger = QPDFLogger::defaultLogger();
  logger->setInfo(lines);
  logger->setWarn(lines);
  logger->setError(lines);
}

}  // namespace cw
