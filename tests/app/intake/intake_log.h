#pragma once
// The intake logger's lines while the capture lives, as "<level> <message>".
#include "tests/support/logger_lines.h"

namespace cw::testing {

class IntakeLog : public LoggerLines {
 public:
  IntakeLog() : LoggerLines("cobblewhistle.intake", LineForm::level_and_message) {}
};

}  // namespace cw::testing
