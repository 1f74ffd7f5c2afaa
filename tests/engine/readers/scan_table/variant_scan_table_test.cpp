// The statements of other shapes the variant tables read from their text layer, a seeded
// few of each layout, printed and scanned as an office scanner scans them and read
// through the engine's own run as a new user's scan would be: each genuine scan PASSes,
// its twin printed one cent off never does. A row not reached yet names what it ends at
// today and why; it is skipped, not passed, so the table stays the measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/account_variants.h"
#include "tests/support/card_variants.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/ocr_table.h"
#include "tests/support/summary_variants.h"

namespace cw::testing {
namespace {

using fixture::Document;

// How many variants of each layout the table scans: the sample is seeded, so a row
// names the same statement on every run, and a wider sample keeps the narrower one's
// statements. One keeps the table's time in CI; the text tables read every variant.
// CW_SCAN_TABLE_SAMPLES widens it by hand, to look for scans not reached yet.
std::size_t samples_per_layout() {
  const char* wanted = std::getenv("CW_SCAN_TABLE_SAMPLES");
  if (wanted == nullptr || *wanted == '\0') return 1;
  return static_cast<std::size_t>(std::max(1L, std::strtol(wanted, nullptr, 10)));
}
constexpr std::uint32_t kSampleSeed = 20261230;

// One statement of a layout's variants, and its twin.
struct Statement {
  std::string name;
  Document genuine;
  Document twin;
  std::size_t judged = SIZE_MAX;
};

struct Layout {
  // Part of a test name: letters, digits and underscores.
  std::string name;
  // How the layout's scans reach the run: an image-only scan, a searchable scan whose
  // text layer the gate refuses, or either (taken in turn).
  std::vector<std::string> acquisitions;
  std::function<std::vector<Statement>()> statements;
};

// The twin alters the variant's first alteration, a figure of its first statement
// judged, a cent off.
std::vector<Statement> of_accounts(const std::vector<fixture::AccountVariant>& variants) {
  std::vector<Statement> out;
  for (const fixture::AccountVariant& variant : variants) {
    const fixture::Alteration& first = variant.alterations.front();
    const std::string& printed = variant.document.pages[first.at.page].words[first.at.word].text;
    out.push_back({.name = variant.name,
                   .genuine = variant.document,
                   .twin = fixture::with_text(variant.document, first.at.page, first.at.word, first.change(printed)),
                   .judged = variant.judged});
  }
  return out;
}

// The twin prints one row a cent more, a row the text reader reads, seeded.
std::vector<Statement> of_cards(const char* reader_id) {
  std::vector<Statement> out;
  std::mt19937 random(kSampleSeed);
  for (const fixture::CardVariant& variant : fixture::card_section_variants()) {
    if (std::string_view(variant.reader_id) != reader_id) continue;
    const fixture::CardRead read = fixture::card_read(variant.reader_id, variant.document);
    const fixture::Drawn& row = read.rows.at(random() % read.rows.size());
    out.push_back({.name = variant.name,
                   .genuine = variant.document,
                   .twin = fixture::with_text(variant.document, row.page, row.item, fixture::one_cent_more(row.text))});
  }
  return out;
}

std::vector<Statement> of_summaries(const std::vector<fixture::SummaryVariant>& variants) {
  std::vector<Statement> out;
  for (const fixture::SummaryVariant& variant : variants) {
    const std::string& printed = fixture::item_at(variant.genuine, variant.row).text;
    out.push_back({.name = variant.name,
                   .genuine = variant.genuine,
                   .twin = fixture::with_text(variant.genuine, variant.row.page, variant.row.item,
                                              fixture::one_cent_more(printed))});
  }
  return out;
}

const std::string kImage = "ocr";
const std::string kRefusedText = "ocr_text_layer_refused";

// Every layout of the variant tables with an instance reading OCR words.
const std::vector<Layout>& layouts() {
  static const std::vector<Layout> list = {
      {"cibc_account", {kImage, kRefusedText}, [] { return of_accounts(fixture::cibc_account_variants()); }},
      {"atb_consolidated", {kImage, kRefusedText}, [] { return of_accounts(fixture::atb_consolidated_variants()); }},
      {"rbc_business", {kImage, kRefusedText}, [] { return of_accounts(fixture::rbc_business_variants()); }},
      {"td_business", {kImage, kRefusedText}, [] { return of_accounts(fixture::td_business_variants()); }},
      {"scotia_business", {kImage}, [] { return of_accounts(fixture::scotia_business_variants()); }},
      {"servus", {kRefusedText}, [] { return of_accounts(fixture::servus_variants()); }},
      {"rbc_card", {kImage, kRefusedText}, [] { return of_cards("rbc-business-card-statement-text-g1"); }},
      {"td_visa", {kImage, kRefusedText}, [] { return of_cards("td-visa-statement-text-g1"); }},
      {"td_visa_summary", {kImage, kRefusedText}, [] { return of_summaries(fixture::td_summary_variants()); }},
      {"scotia_visa", {kRefusedText}, [] { return of_cards("scotia-visa-statement-text-g1"); }},
      {"atb_card", {kImage, kRefusedText}, [] { return of_cards("atb-business-card-statement-text-g1"); }},
      {"amex_card", {kImage, kRefusedText}, [] { return of_cards("amex-card-statement-text-g1"); }},
      {"cibc_card", {kImage, kRefusedText}, [] { return of_cards("cibc-card-statement-text-g1"); }},
      {"bmo_card_summary", {kImage, kRefusedText}, [] { return of_summaries(fixture::bmo_summary_variants()); }},
  };
  return list;
}

// The seeded sample's variant indexes, in the layout's order.
std::vector<std::size_t> sample_of(std::size_t layout, std::size_t count) {
  std::vector<std::size_t> all(count);
  for (std::size_t index = 0; index < count; ++index) all[index] = index;
  std::mt19937 random(kSampleSeed + static_cast<std::uint32_t>(layout));
  std::shuffle(all.begin(), all.end(), random);
  all.resize(std::min(count, samples_per_layout()));
  std::sort(all.begin(), all.end());
  return all;
}

const std::string kTiredLamp = "tired_lamp_200dpi";

struct Case {
  std::size_t layout;
  // The variant's index among its layout's, and its place in the sample.
  std::size_t variant;
  std::size_t taken;
  fixture::ScanVariant scan;
  std::string name() const { return layouts()[layout].name + "_" + std::to_string(variant) + "_" + scan.name; }
};

// Named, not dumped as bytes, in the test list CTest reads.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name(); }

std::vector<Case> cases() {
  std::vector<Case> out;
  for (std::size_t layout = 0; layout < layouts().size(); ++layout) {
    const std::vector<std::size_t> sample = sample_of(layout, layouts()[layout].statements().size());
    for (std::size_t taken = 0; taken < sample.size(); ++taken) {
      for (const fixture::ScanVariant& scan : fixture::scan_variants()) {
        // The tired lamp only darkens paper and ink alike; the one-statement table scans
        // it for every instance, and leaving it out here keeps this table's time in CI.
        if (scan.name == kTiredLamp) continue;
        out.push_back({layout, sample[taken], taken, scan});
      }
    }
  }
  // Scans a wider sample found short, kept beside the sample, mended since or pending
  // below: the layout, the variant, its place in that sample (which picks its
  // acquisition), the scan.
  struct Found {
    std::string layout;
    std::size_t variant;
    std::size_t taken;
    std::string scan;
  };
  static const std::vector<Found> found = {
      // A credit balance: "Available credit on" boxed with its figure, over the limit.
      {"atb_card", 10, 2, "office_200dpi"},
      // Twelve lines the second engine's page read gives no figure for.
      {"td_visa_summary", 24, 1, "office_300dpi"},
      // Lighter print: page 2's caption read "POSTDATE", its blank lost.
      {"scotia_visa", 9, 1, "light_print_200dpi"},
      // Lighter print: a rate boxed with its "%" beside the interest heading.
      {"scotia_visa", 12, 2, "light_print_200dpi"},
      // A credit balance's minus a blank apart, the blank closed up by the first
      // engine's page read and the minus left out by its close read.
      {"td_visa_summary", 17, 17, "office_200dpi"},
      // A credit's trailing minus a blank apart, boxed with its blank closer.
      {"scotia_visa", 4, 4, "office_300dpi"},
  };
  for (const Found& wider : found) {
    const auto layout = std::find_if(layouts().begin(), layouts().end(),
                                     [&](const Layout& named) { return named.name == wider.layout; });
    const auto scan = std::find_if(fixture::scan_variants().begin(), fixture::scan_variants().end(),
                                   [&](const fixture::ScanVariant& named) { return named.name == wider.scan; });
    EXPECT_NE(layout, layouts().end()) << wider.layout;
    EXPECT_NE(scan, fixture::scan_variants().end()) << wider.scan;
    if (layout == layouts().end() || scan == fixture::scan_variants().end()) continue;
    const Case c{static_cast<std::size_t>(layout - layouts().begin()), wider.variant, wider.taken, *scan};
    // Already there when the sample is widened by hand.
    if (std::none_of(out.begin(), out.end(), [&](const Case& taken) { return taken.name() == c.name(); }))
      out.push_back(c);
  }
  return out;
}

struct Pending {
  // What the genuine scan ends at today, and why, in a few words.
  std::string outcome;
  std::string cause;
};

// Keyed by the case's name without its scan ("cibc_account_3"), or with it
// ("cibc_account_3_light_print_200dpi") where only that scan is not reached.
const std::map<std::string, Pending>& pending_rows() {
  static const std::map<std::string, Pending> rows = {
      // The TD Business statement of two pages, its rows dated JUL02 to JUL31.
      {"td_business_0",
       {.outcome = "FAILED, integrity.route_confirmation:ocr_passes_disagree; at 300 dpi read:row_date_unreadable page 2",
        .cause = "the second engine reads the day of JUL09 as OS (JULOS) and of JUL05 as O5S, so those row dates "
                 "stay unconfirmed; at 300 dpi the first engine drops the count of 3 CHQS on page 2, and a "
                 "CHQS box without its count does not open the footer, so its line reads as a row without a date"}},
      {"servus_3_light_print_200dpi",
       {.outcome = "FAILED, read:row_figure_unreadable(page=1;amount_zone_word_not_a_figure), "
                   "required_control_missing",
        .cause = "in lighter print the first engine reads the empty chequing section's Total withdrawals "
                 "(0.00) as {0.00), which no shape repair restores, so the amount zone holds a word that "
                 "is not a figure"}},
      {"scotia_visa_12_light_print_200dpi",
       {.outcome = "FAILED, read:ambiguous_row(page=1) three times, integrity.coverage:unaccounted_money_words",
        .cause = "the first engine boxes the panel's rate as \"Cash advances 22.99%\", a part without a figure; "
                 "its line sorts just below the table's \"Interest charges\" heading, and a part without a "
                 "figure ends the interest block, so the block's three lines are read as rows without dates"}},
      {"bmo_card_summary_12_light_print_200dpi",
       {.outcome = "FAILED, integrity.route_confirmation:ocr_passes_disagree(words=1)",
        .cause = "in lighter print the figure 75.12 of page 2 stands in a faded band: the second reading of the "
                 "page boxes it as FhA2 and its close read as 7512, the point lost, so it stays unconfirmed"}},
  };
  return rows;
}

const Pending* pending_for(const Case& c) {
  const std::string statement = layouts()[c.layout].name + "_" + std::to_string(c.variant);
  if (const auto found = pending_rows().find(c.name()); found != pending_rows().end()) return &found->second;
  if (const auto found = pending_rows().find(statement); found != pending_rows().end()) return &found->second;
  return nullptr;
}

bool judged_pass(const RunResult& result, std::size_t judged) {
  if (result.statements.empty()) return false;
  for (std::size_t index = 0; index < result.statements.size() && index < judged; ++index) {
    if (result.statements[index].disposition != "PASS") return false;
  }
  return true;
}

// A pending row names a statement the table scans.
TEST(ScannedVariantRows, EveryPendingRowIsAStatementOfTheSample) {
  std::vector<std::string> names;
  for (const Case& c : cases()) {
    names.push_back(c.name());
    names.push_back(layouts()[c.layout].name + "_" + std::to_string(c.variant));
  }
  for (const auto& [key, pending] : pending_rows()) {
    EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << key << " is pending but not scanned";
  }
}

class ScannedVariants : public ::testing::TestWithParam<Case> {};

TEST_P(ScannedVariants, GenuinePassesAndTwinDoesNot) {
  const Case& c = GetParam();
  const Layout& layout = layouts()[c.layout];
  const Statement statement = layout.statements().at(c.variant);
  // In turn through the layouts and their samples, so both ways reach the route.
  const std::string& acquisition = layout.acquisitions[(c.layout + c.taken) % layout.acquisitions.size()];
  RecordProperty("statement", statement.name + " (" + acquisition + ")");

  // A false PASS is never pending.
  const RunResult twin = fixture::run_table_scan(
      fixture::table_scan(fixture::with_logo_pictured(statement.twin), acquisition, c.scan.options));
  EXPECT_FALSE(judged_pass(twin, statement.judged)) << "one cent off: " << fixture::table_outcome(twin);

  const RunResult read = fixture::run_table_scan(
      fixture::table_scan(fixture::with_logo_pictured(statement.genuine), acquisition, c.scan.options));
  const std::string outcome = fixture::table_outcome(read);
  RecordProperty("outcome", outcome);
  const bool passes = judged_pass(read, statement.judged);
  const Pending* pending = pending_for(c);
  if (pending == nullptr) {
    EXPECT_TRUE(passes) << statement.name << ": " << outcome;
    return;
  }
  ASSERT_FALSE(passes) << "this row now PASSes: mark it reached in the table";
  GTEST_SKIP() << "not reached yet, " << pending->outcome << " (" << pending->cause << "); today: " << outcome;
}

INSTANTIATE_TEST_SUITE_P(Samples, ScannedVariants, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name(); });

}  // namespace
}  // namespace cw::testing
