// A page tree nested far deeper than any real statement's is a damaged file: refused on
// the run's road with the broken file's sentence, never read by a walk that recurses
// once a level (100,000 levels exhausted the stack). A statement nested a few levels,
// as some producers nest theirs, reads as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/hashing.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"

namespace cw::run {
namespace {

namespace fs = std::filesystem;

TEST(NestedPageTree, OnlyATreeNestedPastAnyRealDepthIsRefusedAsUnreadable) {
  const std::string genuine = fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger()));
  struct Case {
    const char* why;
    int levels;
    bool refused;
  };
  const Case cases[] = {
      {"nested twenty levels", 20, false},
      {"nested a hundred thousand levels", 100000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const fs::path path = fs::temp_directory_path() / ("cw_nested_" + random_hex(6) + ".pdf");
    fixture::write_bytes(path, fixture::with_page_tree_nested(genuine, c.levels));
    const RunResult result =
        parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, engine_services());
    fs::remove(path);
    const std::string findings = testing::run_findings(result);
    if (c.refused) {
      EXPECT_NE(findings.find("input:ExtractionError"), std::string::npos) << findings;
      EXPECT_EQ(testing::verdict(result).find("PASS"), std::string::npos) << findings;
    } else {
      EXPECT_EQ(testing::verdict(result), "PASS") << findings;
    }
  }
}

}  // namespace
}  // namespace cw::run
