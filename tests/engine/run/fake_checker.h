#pragma once
// Stands in for the statement checks where a test is about the run's own steps:
// every statement gets the same disposition and counts the pages it claims.
#include <string>

#include "engine/readers/reader.h"
#include "tests/engine/run/statement_builder.h"

namespace cw::testing {

struct FakeChecker {
  std::string disposition = "PASS";
  StatementResult operator()(const ParsedStatement& statement, const Reader& reader, const WordDocument& words,
                             const RunContext&, const std::string& ref, const std::optional<std::string>&) const {
    StatementResult result = testing::statement({.document_ref = ref, .start = day(2024, 1, 1), .end = day(2024, 1, 31)});
    result.disposition = disposition;
    result.profile_id = reader.id;
    result.acquisition_mode = words.acquisition;
    result.page_count = static_cast<int>(statement.pages.size());
    result.content_digest = words.content_digest;
    return result;
  }
};

}  // namespace cw::testing
