// Statements of the shapes the TD Visa and BMO Mastercard layouts leave open (one or
// two cards, each summary line present, absent or zero, fees, interest
// and cash advances, a credit balance with its minus glued or apart, a refund, the rate
// chart on the table's page or on a terms page, one page or several), built from a
// seeded ledger and read through the whole run from their text layer. Each genuine
// statement reads PASS; its copy with one row a cent off does not, nor its copy with
// one summary figure a cent off or with its sign turned.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_placement.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"
#include "tests/support/summary_variants.h"

namespace cw::testing {
namespace {

namespace fs = std::filesystem;
using fixture::Document;

struct Judged {
  std::string verdict;
  std::string findings;
};

Judged judge(const Document& document) {
  const fs::path path = fs::temp_directory_path() / ("cw_summary_variant_" + random_hex(6) + ".pdf");
  fixture::write_bytes(path, fixture::to_pdf(document));
  const run::RunServices services =
      document.masthead.empty() ? masthead_only_services() : masthead_services(document);
  const RunResult result =
      run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  fs::remove(path);
  return {.verdict = verdict(result), .findings = run_findings(result)};
}

using fixture::item_at;
using fixture::label_of;
using Spot = fixture::SummarySpot;
using Variant = fixture::SummaryVariant;

// ---- the table ----

void hold(const Variant& variant) {
  SCOPED_TRACE(variant.name);
  const Judged genuine = judge(variant.genuine);
  ASSERT_EQ(genuine.verdict, "PASS") << genuine.findings;

  const fixture::TextItem& row = item_at(variant.genuine, variant.row);
  const Judged row_off =
      judge(fixture::with_text(variant.genuine, variant.row.page, variant.row.item, fixture::one_cent_more(row.text)));
  EXPECT_NE(row_off.verdict, "PASS") << "row " << row.text;

  ASSERT_FALSE(variant.summary.empty());
  for (const Spot& spot : variant.summary) {
    const std::string& text = item_at(variant.genuine, spot).text;
    const std::string label = label_of(variant.genuine, spot, 0);
    const Judged off =
        judge(fixture::with_text(variant.genuine, spot.page, spot.item, fixture::one_cent_more(text)));
    EXPECT_NE(off.verdict, "PASS") << label << " " << text << " a cent off";
    if (const std::optional<Document> turned = variant.turn_sign(variant.genuine, spot)) {
      const Judged judged = judge(*turned);
      EXPECT_NE(judged.verdict, "PASS") << label << " " << text << " its sign turned";
    }
  }
}

class TdVisaSummaryVariants : public ::testing::TestWithParam<std::size_t> {};
class BmoCardSummaryVariants : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TdVisaSummaryVariants, GenuinePassesAndEveryCentOrSignAlteredDoesNot) { hold(fixture::td_summary_variants().at(GetParam())); }
TEST_P(BmoCardSummaryVariants, GenuinePassesAndEveryCentOrSignAlteredDoesNot) { hold(fixture::bmo_summary_variants().at(GetParam())); }

std::string td_case_name(const ::testing::TestParamInfo<std::size_t>& info) {
  return fixture::td_summary_variants().at(info.param).name;
}
std::string bmo_case_name(const ::testing::TestParamInfo<std::size_t>& info) {
  return fixture::bmo_summary_variants().at(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, TdVisaSummaryVariants, ::testing::Range<std::size_t>(0, fixture::td_summary_variants().size()),
                         td_case_name);
INSTANTIATE_TEST_SUITE_P(Shapes, BmoCardSummaryVariants, ::testing::Range<std::size_t>(0, fixture::bmo_summary_variants().size()),
                         bmo_case_name);

}  // namespace
}  // namespace cw::testing
