#pragma once
// Captures a logger's lines (the engine's unless named) for the duration of a test:
// the messages only, without time or level.
#include <string>

#include "tests/support/logger_lines.h"

namespace cw::testing {

class LogCapture : public LoggerLines {
 public:
  explicit LogCapture(const std::string& logger = "cobblewhistle.engine") : LoggerLines(logger) {}
};

}  // namespace cw::testing
