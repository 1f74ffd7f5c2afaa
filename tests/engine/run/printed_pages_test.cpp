// Statements held to what their pages print, read through the whole run: a numbered
// statement with a page dropped, repeated or moved never reads PASS, and a genuine
// statement whose figures a producer drew in abutting pieces still does.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_producers.h"
#include "tests/support/fixture_servus.h"
#include "tests/support/reader_fixtures.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::run {
namespace {

using testing::run_findings;
using testing::verdict;

namespace fs = std::filesystem;

// The engine's own services; OCR only answers a masthead band, with the words the
// fixture's logo would give. A text layer the gate refuses then ends NOT READ here
// rather than read from its pixels.
RunServices services_for(const fixture::Document& document) { return testing::masthead_services(document); }

RunResult read(const std::string& pdf, const fixture::Document& document) {
  const fs::path path = fs::temp_directory_path() / ("cw_printed_pages_" + random_hex(6) + ".pdf");
  fixture::write_bytes(path, pdf);
  RunResult result =
      parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services_for(document));
  fs::remove(path);
  return result;
}

bool any_pass(const RunResult& result) { return verdict(result).find("PASS") != std::string::npos; }

// The findings these tests are about; a genuine statement has none of them.
bool names_pages(const std::string& text) {
  return text.find("statement_pages_") != std::string::npos || text.find("page_marker_") != std::string::npos ||
         text.find("summary_account_not_held") != std::string::npos;
}

// Every text-layer layout whose pages print "Page n of m" (or "n of m"): each
// statement's generated fixture.
const char* const kNumberedLayouts[] = {
    "amex-card-statement-text-g1",
    "atb-business-card-statement-text-g1",
    "atb-consolidated-statement-text-g1",
    "bmo-business-banking-statement-text-g1",
    "bmo-mastercard-statement-text-g1",
    "cibc-account-statement-g1",
    "cibc-card-statement-text-g1",
    "connectfirst-member-statement-g1",
    "eqbank-account-statement-g1",
    "rbc-business-account-statement-text-g1",
    "scotia-visa-statement-text-g1",
    "servus-member-statement-g1",
    "td-business-chequing-statement-g1",
};

// Layouts that print no page numbers: their figures in pieces must read all the same.
const char* const kUnnumberedLayouts[] = {
    "td-visa-statement-text-g1",
    "rbc-business-card-statement-text-g1",
    "scotia-business-account-statement-text-g1",
};

// How many pages a statement of the layout prints before its first page number.
std::size_t unnumbered_first_pages(std::string_view layout) {
  return layout == "bmo-business-banking-statement-text-g1" ? 1 : 0;
}

// Layouts whose fixture prints a page numbered after the table's closing page (cheque
// images): the file without it is the statement as the layout allows it, so the last
// page a forgery drops is the closing page itself.
bool prints_after_closing(std::string_view layout) { return layout == "rbc-business-account-statement-text-g1"; }

struct PageForgery {
  const char* name;
  std::size_t least_pages;
  std::function<fixture::Document(const fixture::Document&)> apply;
  // The findings of which the run must name one.
  std::vector<std::string> expected;
};

// The run names one of the findings, or it could not even tell the layout (a statement
// whose first page is moved may no longer look like its layout at all).
bool names_one_of(const std::string& text, const std::vector<std::string>& expected) {
  if (text.find("detect:reader_not_available") != std::string::npos) return true;
  return std::any_of(expected.begin(), expected.end(),
                     [&](const std::string& finding) { return text.find(finding) != std::string::npos; });
}

std::vector<PageForgery> page_forgeries() {
  return {
      {"last page dropped", 2,
       [](const fixture::Document& d) { return fixture::without_page(d, d.pages.size() - 1); },
       {"read:statement_pages_missing"}},
      {"middle page dropped", 3, [](const fixture::Document& d) { return fixture::without_page(d, 1); },
       {"read:statement_pages_missing"}},
      {"last page repeated", 2,
       [](const fixture::Document& d) { return fixture::with_page_duplicated(d, d.pages.size() - 1); },
       {"read:statement_pages_out_of_order", "read:statement_pages_missing"}},
      {"last two pages swapped", 2,
       [](const fixture::Document& d) { return fixture::with_pages_swapped(d, d.pages.size() - 2, d.pages.size() - 1); },
       {"read:statement_pages_out_of_order", "read:statement_pages_missing"}},
  };
}

TEST(PrintedPages, NumberedStatementsMissingARepeatedOrMovedPageNeverPass) {
  for (const char* layout : kNumberedLayouts) {
    SCOPED_TRACE(layout);
    const std::optional<fixture::ReaderFixture> entry = fixture::reader_fixture(layout);
    ASSERT_TRUE(entry.has_value());
    const fixture::Document& genuine = entry->document;
    {
      // Every account the layout reads passes (a loan it refuses by name does not).
      const RunResult result = read(fixture::to_pdf(genuine), genuine);
      const std::string text = run_findings(result);
      EXPECT_TRUE(any_pass(result)) << verdict(result) << "\n" << text;
      EXPECT_FALSE(names_pages(text)) << text;
    }
    const fixture::Document closing_last =
        prints_after_closing(layout) ? fixture::without_page(genuine, genuine.pages.size() - 1) : genuine;
    if (prints_after_closing(layout)) {
      const RunResult result = read(fixture::to_pdf(closing_last), closing_last);
      EXPECT_TRUE(any_pass(result)) << verdict(result) << "\n" << run_findings(result);
    }
    for (const PageForgery& forgery : page_forgeries()) {
      if (genuine.pages.size() < forgery.least_pages) continue;
      SCOPED_TRACE(forgery.name);
      const bool drops_last = std::string_view(forgery.name) == "last page dropped";
      const fixture::Document forged = forgery.apply(drops_last ? closing_last : genuine);
      const RunResult result = read(fixture::to_pdf(forged), forged);
      const std::string text = run_findings(result);
      EXPECT_EQ(verdict(result).find("PASS"), std::string::npos) << verdict(result) << "\n" << text;
      // A statement left without any numbered page prints nothing to hold it to.
      const bool numbered_left = forged.pages.size() > unnumbered_first_pages(layout);
      if (numbered_left) EXPECT_TRUE(names_one_of(text, forgery.expected)) << verdict(result) << "\n" << text;
    }
  }
}

// A member statement holding several accounts with one account cut out: the summary
// still lists the account.
TEST(PrintedPages, AnAccountTheSummaryListsButThePagesDoNotHoldNeverPasses) {
  struct Cut {
    const char* why;
    std::function<fixture::Document()> forged;
  };
  const Cut cuts[] = {
      {"Servus, the share account's section cut out of the page it shares",
       [] {
         return fixture::without_section(fixture::servus_statement(fixture::servus_ledger()), "Membership Shares",
                                         "Business Loan #20");
       }},
      {"ATB, the second account's pages gone and the first page kept",
       [] {
         const fixture::AtbConsolidatedLedger both = fixture::atb_consolidated_ledger();
         fixture::AtbConsolidatedLedger first_only = both;
         first_only.accounts.resize(1);
         fixture::Document forged = fixture::atb_consolidated_statement(first_only);
         forged.pages.front() = fixture::atb_consolidated_statement(both).pages.front();
         return forged;
       }},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.why);
    const fixture::Document forged = cut.forged();
    const RunResult result = read(fixture::to_pdf(forged), forged);
    const std::string text = run_findings(result);
    EXPECT_EQ(verdict(result).find("PASS"), std::string::npos) << verdict(result) << "\n" << text;
    EXPECT_NE(text.find("read:summary_account_not_held page=1;accounts=1"), std::string::npos) << text;
  }
}

TEST(PrintedPages, FiguresDrawnInAbuttingPiecesReadAsDrawnWhole) {
  struct Drawing {
    const char* name;
    fixture::Pieces pieces;
    bool passes;
  };
  const Drawing drawings[] = {
      {"two show operations", fixture::Pieces::kAbutting, true},
      {"one array with an unseen kern", fixture::Pieces::kKerned, true},
      {"one array with an unseen tightening", fixture::Pieces::kTightened, true},
      {"pieces a quarter em apart", fixture::Pieces::kGapped, false},
  };
  std::vector<const char*> layouts(std::begin(kNumberedLayouts), std::end(kNumberedLayouts));
  layouts.insert(layouts.end(), std::begin(kUnnumberedLayouts), std::end(kUnnumberedLayouts));
  for (const char* layout : layouts) {
    SCOPED_TRACE(layout);
    const std::optional<fixture::ReaderFixture> entry = fixture::reader_fixture(layout);
    ASSERT_TRUE(entry.has_value());
    const std::string pdf = fixture::to_pdf(entry->document);
    const std::string genuine = verdict(read(pdf, entry->document));
    ASSERT_NE(genuine.find("PASS"), std::string::npos);
    for (const Drawing& drawing : drawings) {
      SCOPED_TRACE(drawing.name);
      const std::string drawn = fixture::with_figures_in_pieces(pdf, drawing.pieces);
      ASSERT_NE(drawn.find(drawing.pieces == fixture::Pieces::kAbutting ? ") Tj (." : ")] TJ"), std::string::npos);
      const RunResult result = read(drawn, entry->document);
      const std::string text = run_findings(result);
      if (drawing.passes) {
        EXPECT_EQ(verdict(result), genuine) << text;
      } else {
        EXPECT_EQ(verdict(result).find("PASS"), std::string::npos) << verdict(result) << "\n" << text;
        EXPECT_NE(text.find("text_fragments_split"), std::string::npos) << text;
      }
    }
  }
}

}  // namespace
}  // namespace cw::run
