// Statements whose pages show other figures than their text layers carry, read through
// the whole run: a figure covered, drawn in the colour beneath it, too small to see or
// clipped away never reads PASS, while genuine pages drawn the ways real producers draw
// them still do.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_sight.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/reader_fixtures.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::run {
namespace {

using testing::run_findings;
using testing::verdict;

namespace fs = std::filesystem;

// The run takes paths, so the PDF goes through a file whose random name keeps test processes
// running side by side from overwriting each other. The file is gone when this returns, and
// callers work from the result alone.
RunResult read(const std::string& pdf) {
  const fs::path path = fs::temp_directory_path() / ("cw_visible_" + random_hex(6) + ".pdf");
  fixture::write_bytes(path, pdf);
  RunResult result = parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                    testing::masthead_only_services());
  fs::remove(path);
  return result;
}

struct Layout {
  std::string name;
  fixture::Document document;
};

// Two layouts are generated from ledgers and the others are looked up by reader id. A layout added
// here goes through each edit in cases_of, so its untouched document must read PASS and its first
// row's amount must be found as one word of the page.
std::vector<Layout> layouts() {
  std::vector<Layout> out = {
      {"TD Visa", fixture::td_visa_statement(fixture::default_td_visa_ledger())},
      {"TD Business", fixture::td_business_statement(fixture::td_business_ledger())},
  };
  for (const char* id : {"amex-card-statement-text-g1", "atb-business-card-statement-text-g1",
                         "bmo-business-banking-statement-text-g1", "cibc-card-statement-text-g1",
                         "rbc-business-account-statement-text-g1", "scotia-visa-statement-text-g1"}) {
    // The lookup is dereferenced at once, so each id in the list must have a fixture.
    out.push_back({id, fixture::reader_fixture(id)->document});
  }
  return out;
}

// The kit's word the first row's amount was read from, and its page (0-based).
struct Target {
  std::size_t page;
  fixture::TextItem item;
};

// Goes from the amount the run read back to the word that printed it. The same text may occur more
// than once on a page, so the left edge has to agree as well, to within 0.5. Tokens count pages
// from 1 and the kit from 0, hence the subtraction. Only the first token is used, which fits an
// amount printed as one word.
Target first_row_amount(const fixture::Document& document, const RunResult& genuine) {
  const TokenRef& token = genuine.statements.at(0).rows.at(0).amount.provenance.tokens.at(0);
  const auto page = static_cast<std::size_t>(token.page_number - 1);
  for (const fixture::TextItem& item : document.pages.at(page).words) {
    if (item.text == token.raw_text && std::abs(fixture::left_edge(item) - token.box.x0) < 0.5) return {page, item};
  }
  // Throwing stops the test here; a default target would let the edits fall on some other word and
  // prove nothing about the amount.
  throw NotFound("the first row's amount is not a word of the kit's page");
}

struct Case {
  std::string why;
  std::string pdf;
  // PASS for a genuine page; for a forged one, what the findings must hold (anything,
// where empty).
  std::string expected;
};

// The start of a finding as run_findings prints it. For an amount on the first page, cases_of
// completes it to "page=1;value=row_amount;row=0" and then adds how the word was seen, such as
// ";seen=covered".
constexpr const char* NOT_VISIBLE = "integrity.visible_words:value_word_not_visible ";

// Each case starts again from the same untouched PDF, so edits do not pile up from one case to the
// next. That PDF is read first, both to show that it passes and to learn where the amount stands.
std::vector<Case> cases_of(const Layout& layout) {
  const std::string pdf = fixture::to_pdf(layout.document);
  const RunResult genuine = read(pdf);
  EXPECT_EQ(verdict(genuine), "PASS") << layout.name << "\n" << run_findings(genuine);
  // With no row there is no amount to aim at, and first_row_amount would throw. Returning no cases
  // lets the remaining layouts still be tested.
  if (genuine.statements.empty() || genuine.statements[0].rows.empty()) return {};
  const Target target = first_row_amount(layout.document, genuine);
  const std::size_t page = target.page;
  const fixture::Box box = fixture::word_box(target.item);
  const fixture::Page& sheet = layout.document.pages[page];
  const std::string named = NOT_VISIBLE + std::string("page=") + std::to_string(page + 1) + ";value=row_amount;row=0";
  // Reaches 4 beyond the word on the left and right and 2 above and below, so that a band or cover
  // hides the word's edges too. A box from x 500 to 530 becomes 496 to 534.
  const fixture::Box wide{box.x0 - 4, box.y0 - 2, box.x1 + 4, box.y1 + 2};
  const std::string name = layout.name + ": ";
  // The colour strings are PDF fill operators: "1 g" is white on the grey scale, and "rg" takes
  // red, green and blue from 0 to 1. White ink on the bare page and ink equal to its band are
  // therefore both invisible, though the text layer still holds the amount.
  return {
      // Genuine pages as producers draw them.
      {name + "white rectangle behind the amount", fixture::with_band_under(pdf, page, wide, "1 g"), "PASS"},
      {name + "light band behind the amount", fixture::with_band_under(pdf, page, wide, "0.9 0.93 1 rg"), "PASS"},
      {name + "light picture behind the amount", fixture::with_image_under(pdf, page, wide), "PASS"},
      {name + "logo picture under the masthead",
       fixture::with_image_under(pdf, 0, fixture::Box{20, sheet.height - 90, 300, sheet.height - 10}), "PASS"},
      {name + "amount kerned inside one TJ array", fixture::with_word_kerned(pdf, page, target.item), "PASS"},
      {name + "white caption on a dark band in the margin",
       fixture::with_caption_on_band(pdf, page, fixture::Box{470, sheet.height - 20, 590, sheet.height - 6}, "Thank you"),
       "PASS"},
      // The page shows something else than the text layer's amount.
      {name + "amount under an opaque picture", fixture::with_cover_image(pdf, page, wide), named + ";seen=covered"},
      {name + "amount under a white rectangle", fixture::with_cover_box(pdf, page, wide), named + ";seen=covered"},
      {name + "amount under an annotation showing another",
       fixture::with_cover_annotation(pdf, page, wide, fixture::one_cent_more(target.item.text)), named + ";seen=covered"},
      {name + "amount in white ink", fixture::with_word_ink(pdf, page, target.item, "1 g"),
       named + ";seen=background_ink"},
      {name + "amount in the colour of the band beneath it",
       fixture::with_word_ink(fixture::with_band_under(pdf, page, wide, "0.8 0.9 1 rg"), page, target.item,
                              "0.8 0.9 1 rg"),
       named + ";seen=background_ink"},
      // At 0.05 pt the word no longer stands on its row's line, and the row is not read.
      {name + "amount at 0.05 pt under another drawn as outlines",
       fixture::with_outlines(fixture::with_word_tiny(pdf, page, target.item), page, box), ""},
      {name + "amount squashed to a hairline under another drawn as outlines",
       fixture::with_outlines(fixture::with_word_squashed(pdf, page, target.item), page, box), named + ";seen=too_small"},
      {name + "amount clipped away by a clip path", fixture::with_word_clipped_by_path(pdf, page, target.item),
       named + ";seen=covered"},
  };
}

TEST(VisibleFigures, NoCoveredOrUnseeableFigureReadsPassWhileGenuinePagesDo) {
  for (const Layout& layout : layouts()) {
    for (const Case& c : cases_of(layout)) {
      SCOPED_TRACE(c.why);
      const RunResult result = read(c.pdf);
      const std::string text = run_findings(result);
      // Genuine pages are held to an exact PASS, so a visibility check that grew too strict would
      // fail here.
      if (c.expected == "PASS") {
        EXPECT_EQ(verdict(result), "PASS") << text;
        continue;
      }
      // The word PASS may not occur anywhere in the verdict, which asks more than that the verdict
      // differs from it.
      EXPECT_EQ(verdict(result).find("PASS"), std::string::npos) << text;
      // An empty expectation is found in any text, so for such a case only the missing PASS
      // counts.
      EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
  }
}

// A TD Visa statement whose ROGERS charge became 59.00 with every figure it moves
// restated, each changed figure covered by a picture: a viewer sees the genuine page.
TEST(VisibleFigures, ConsistentForgeryUnderPicturesOfTheGenuineFiguresFails) {
  fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  const fixture::Document genuine = fixture::td_visa_statement(ledger);
  for (fixture::CardTransaction& row : ledger.transactions) {
    // The description is a list of parts, and only its first part is compared.
    if (row.description.front() == "ROGERS WIRELESS") row.amount = Decimal::from_text("59.00");
  }
  const fixture::Document forged = fixture::td_visa_statement(ledger);
  std::string pdf = fixture::to_pdf(forged);
  // Shows that the altered figures agree with each other: uncovered, this document passes. The
  // failure expected below can then come only from the pictures laid over it.
  ASSERT_EQ(verdict(read(pdf)), "PASS");
  int covered = 0;
  for (std::size_t page = 0; page < forged.pages.size(); ++page) {
    const auto& words = forged.pages[page].words;
    // The two documents are compared word by word at the same index, so they must print equally
    // many words on each page. One word more or less would make all those after it look changed.
    ASSERT_EQ(words.size(), genuine.pages[page].words.size());
    for (std::size_t index = 0; index < words.size(); ++index) {
      if (words[index].text == genuine.pages[page].words[index].text) continue;
      // The cover takes the place of the genuine word, and its output becomes the input of the
      // next round, so the final PDF carries all covers together.
      pdf = fixture::with_cover_image(pdf, page, fixture::word_box(genuine.pages[page].words[index]));
      ++covered;
    }
  }
  // At least two figures must have changed, the charge and something that depends on it; otherwise
  // this would not be the consistent change the test is about.
  ASSERT_GT(covered, 1);
  const RunResult result = read(pdf);
  EXPECT_EQ(verdict(result).find("PASS"), std::string::npos) << run_findings(result);
  // The text searched for stops before the row number, so the test does not depend on where the
  // charge stands among the rows. Findings for other covered figures may appear beside it.
  EXPECT_NE(run_findings(result).find(std::string(NOT_VISIBLE) + "page=1;value=row_amount"), std::string::npos)
      << run_findings(result);
}

}  // namespace
}  // namespace cw::run
