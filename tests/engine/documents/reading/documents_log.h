#pragma once
// Captures the documents logger's lines for the duration of a test, as
// "<level> <message>".
#include "tests/support/logger_lines.h"

namespace cw::documents::testing {

class DocumentsLog : public cw::testing::LoggerLines {
 public:
  DocumentsLog() : LoggerLines("cobblewhistle.documents", cw::testing::LineForm::level_and_message) {}
};

}  // namespace cw::documents::testing
