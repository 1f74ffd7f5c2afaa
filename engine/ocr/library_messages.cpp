/*
 * Turns what Poppler, QPDF and Tesseract report into warning records that carry only the library's
 * name. Poppler calls back per message, QPDF writes into a pipeline and Tesseract into a pipe
 * drained by a detached thread; the last two are counted by newline. Every path ends in
 * library_message, and the setup of each runs once per process.
 */
#include "engine/ocr/library_messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <mutex>
#include <string>
#include <thread>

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
  // A chunk may hold several lines or part of one: "a\nb" gives one record, and b is counted when
  // its newline arrives in a later call.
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
  static std::once_flag once;
  std::call_once(once, [] {
    poppler::set_debug_error_function(renderer_message, nullptr);
    const auto lines = std::make_shared<LinePipeline>();
    const auto logger = QPDFLogger::defaultLogger();
    logger->setInfo(lines);
    logger->setWarn(lines);
    logger->setError(lines);
  });
}

const std::string& tesseract_message_file() {
  static const std::string file = [] {
    int ends[2];
    // Without a pipe the messages are dropped rather than sent to the terminal.
    if (::pipe2(ends, O_CLOEXEC) != 0) return std::string("/dev/null");
    std::thread([reader = ends[0]] {
      char buffer[4096];
      for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
          if (errno == EINTR) continue;
          return;
        }
        for (ssize_t index = 0; index < got; ++index) {
          if (buffer[index] == '\n') library_message(TESSERACT_LOGGER);
        }
      }
    }).detach();
    // The write end stays open here, so the path remains usable and the reader blocks between
    // messages instead of meeting end of file.
    return "/dev/fd/" + std::to_string(ends[1]);
  }();
  return file;
}

}  // namespace cw
