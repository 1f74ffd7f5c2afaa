// Statements altered the way a forger or a careless bank would alter them, read
// through the whole run: none may read PASS, while the unaltered ones still do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::run {
namespace {

using testing::run_findings;
using testing::verdict;

namespace fs = std::filesystem;

// Prints the document to a real PDF and parses it from its path. The random suffix keeps runs that
// share the temp folder from overwriting each other's file.
RunResult read(const fixture::Document& document) {
  const fs::path path = fs::temp_directory_path() / ("cw_altered_" + random_hex(6) + ".pdf");
  fixture::write_bytes(path, fixture::to_pdf(document));
  RunResult result = parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                    testing::masthead_only_services());
  // The file can go only after the parse, which is given its path and not its bytes.
  fs::remove(path);
  return result;
}

// A TD Visa statement whose ROGERS charge of 95.00 became 59.00, every control
// printed to match: a consistent forgery, which reads PASS where it is printed plainly.
fixture::CardLedger forged_visa_ledger() {
  fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  for (fixture::CardTransaction& row : ledger.transactions) {
    // The row is found by the first line of its description, so every row needs at least one. Only
    // the amount changes here; the ledger is then printed by the same emitter as the genuine one.
    if (row.description.front() == "ROGERS WIRELESS") row.amount = Decimal::from_text("59.00");
  }
  return ledger;
}

// A TD Business statement whose hydro bill of 183.40 became 138.40, every balance after
// it printed to match.
fixture::TdBusinessLedger forged_business_ledger() {
  fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
  // The row is reached by position, the third on the first page. It has to stay on that page,
  // because the test looks up the word "138.40" there.
  ledger.pages[0][2].amount = "138.40";
  return ledger;
}

// Pairs a genuine statement with its forged twin; the word index is valid for the forged document.
struct Forgery {
  const char* name;
  fixture::Document genuine;
  fixture::Document forged;
  // The forged figure: page 1, this word.
  std::size_t word;
};

struct Case {
  std::string why;
  fixture::Document document;
  // PASS for the unaltered statements; for the others, what the run names.
  const char* expected;
};

// The alterations that hide a forged figure from every viewer.
std::vector<Case> hidden_figures(const Forgery& forgery) {
  const std::string name = forgery.name;
  const fixture::TextItem& figure = forgery.forged.pages[0].words[forgery.word];
  // Ends at "words=" so that it matches whichever word ids follow, while still fixing the document
  // and the page.
  const char* invisible = "extraction.text_visibility:money_figure_invisible document_ref=document_1;page=1;words=";
  // The plainly printed forgery has to read PASS: its figures agree with each other, so the later
  // failures come from how the figure is hidden and not from the sums. The crop box starts at the
  // baseline plus the type size: a figure of size 8 on baseline 500 would put the edge at 508,
  // above its glyphs.
  return {
      {name + " unaltered", forgery.genuine, "PASS"},
      {name + " forged, printed plainly", forgery.forged, "PASS"},
      {name + " forged figure in render mode 3", fixture::with_ink(forgery.forged, 0, forgery.word, fixture::Ink::kInvisible),
       invisible},
      {name + " forged figure in render mode 7",
       fixture::with_ink(forgery.forged, 0, forgery.word, fixture::Ink::kInvisibleClipping), invisible},
      {name + " forged figure clipped away",
       fixture::with_ink(forgery.forged, 0, forgery.word, fixture::Ink::kClippedAway), invisible},
      {name + " forged figure below the crop box",
       fixture::with_crop_box(forgery.forged, 0, fixture::Box{0, figure.baseline + figure.size, 612, 792}), invisible},
      {name + " genuine pages pictured under an invisible forged layer",
       fixture::with_invisible_text_layer(forgery.genuine, forgery.forged), invisible},
      {name + " page 1 listed twice in the page tree", fixture::with_page_listed_again(forgery.genuine, 0),
       "input:ExtractionError"},
  };
}

TEST(AlteredStatements, NoneReadsPassWhileTheUnalteredDo) {
  const fixture::Document visa = fixture::td_visa_statement(fixture::default_td_visa_ledger());
  const fixture::Document forged_visa = fixture::td_visa_statement(forged_visa_ledger());
  const fixture::Document business = fixture::td_business_statement(fixture::td_business_ledger());
  const fixture::Document forged_business = fixture::td_business_statement(forged_business_ledger());

  std::vector<Case> cases = hidden_figures(
      Forgery{"TD Visa", visa, forged_visa, fixture::word_index(forged_visa, 0, "59.00")});
  // The cases hold their own copies of the documents, so they can be moved out after the temporary
  // Forgery is gone.
  for (Case& c : hidden_figures(Forgery{"TD Business", business, forged_business,
                                        fixture::word_index(forged_business, 0, "138.40")})) {
    cases.push_back(std::move(c));
  }
  // Places the stray figure on the hydro bill's row; right-aligned at x 605, it ends just inside a
  // width of 612.
  const double balance_line = business.pages[0].words[fixture::word_index(business, 0, "183.40")].baseline;
  // Page indexes count from 0, so index 1 is page 2.
  const std::vector<Case> business_pages = {
      {"TD Visa page 2 without /Type", fixture::with_page_untyped(visa, 1), "statement_pages_missing"},
      {"TD Business page 2 of 3 deleted", fixture::without_page(business, 1), "statement_pages_missing"},
      {"TD Business pages 2 and 3 swapped", fixture::with_pages_swapped(business, 1, 2), "statement_pages_missing"},
      {"TD Business page 2 a picture of itself", fixture::as_picture(business, 1), "statement_pages_missing"},
      {"TD Business page 2 without /Type", fixture::with_page_untyped(business, 1), "statement_pages_missing"},
      {"TD Business page 2 listed twice", fixture::with_page_listed_again(business, 1), "input:ExtractionError"},
      {"TD Business second figure right of a row's balance",
       fixture::with_stray_word(business, 0,
                                fixture::TextItem{.text = "9,999.99", .x = 605, .baseline = balance_line, .size = 8.0,
                                                  .align = fixture::Align::kRight}),
       "unaccounted_money_words"},
  };
  cases.insert(cases.end(), business_pages.begin(), business_pages.end());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunResult result = read(c.document);
    const std::string text = run_findings(result);
    // Wrapped in a string so that the text is compared and not two pointers.
    if (std::string(c.expected) == "PASS") {
      EXPECT_EQ(verdict(result), "PASS") << text;
      continue;
    }
    // Refuses any verdict that contains PASS, not just the bare word. The check after it wants the
    // named finding too, so failing for an unrelated reason is not enough.
    EXPECT_EQ(verdict(result).find("PASS"), std::string::npos) << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace cw::run
