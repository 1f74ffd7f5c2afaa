// The BMO Mastercard instances on generated statements of both generations, judged by
// the shared checks, and the statement variants the layout prints.
#include <gtest/gtest.h>

#include "engine/checks/check_statement.h"
#include "engine/readers/bmo/bmo_card.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/run_findings.h"

namespace cw::bmo_card {
namespace {

using testing::findings;

// Keeps the order of the findings and any repeats, so a test can compare the whole list and not
// just look for a reason.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) out.push_back(finding.reason);
  return out;
}

// Turns a generated statement into the words a reader receives. The acquisition has to fit the
// instance under test, because detection scores only its own route; the ocr flag also shifts the
// boxes by a jitter of 0.4, so tolerances are exercised as well.
WordDocument words_of(const fixture::Document& document, const std::string& acquisition, bool ocr) {
  fixture::WordOptions options{.acquisition = acquisition};
  if (ocr) options.ocr = fixture::OcrShape{.jitter = 0.4};
  return fixture::to_word_document(document, options);
}

// check_statement takes the registered Reader and not the BmoMastercard, so the pair is matched by
// address. The last return also catches any instance not named above it: a new instance needs its
// own line, or it would be judged as the g2 route reader.
const Reader& registered(const BmoMastercard& instance) {
  if (&instance == &READER) return REGISTERED_READER;
  if (&instance == &OCR_READER) return REGISTERED_OCR_READER;
  if (&instance == &ROUTE_READER) return REGISTERED_ROUTE_READER;
  if (&instance == &G2_OCR_READER) return REGISTERED_G2_OCR_READER;
  return REGISTERED_G2_ROUTE_READER;
}

// Takes each instance through detection, reading and the shared checks on its own generation and
// route. The text layer case is read without jitter, the four recognised ones with it, and the
// results must not differ for that.
TEST(BmoCardFixture, EveryInstanceReadsItsGenerationToPass) {
  struct Case {
    const BmoMastercard& reader;
    fixture::BmoCardLedger ledger;
    const char* acquisition;
    bool ocr;
    std::size_t rows;
    Date period_start;
  };
  // Row counts and period starts belong to the ledgers: 8 rows from 2024-09-05 for the three g1
  // instances, 5 rows from 2024-12-08 for the two g2 ones. Changing a ledger means changing these
  // numbers too.
  const Case cases[] = {
      {READER, fixture::bmo_card_ledger(), "text_layer", false, 8, *make_date(2024, 9, 5)},
      {OCR_READER, fixture::bmo_card_ledger(), "ocr", true, 8, *make_date(2024, 9, 5)},
      {ROUTE_READER, fixture::bmo_card_ledger(), "ocr_text_layer_refused", true, 8, *make_date(2024, 9, 5)},
      {G2_OCR_READER, fixture::bmo_card_g2_ledger(), "ocr", true, 5, *make_date(2024, 12, 8)},
      {G2_ROUTE_READER, fixture::bmo_card_g2_ledger(), "ocr_text_layer_refused", true, 5, *make_date(2024, 12, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader.id);
    const WordDocument words = words_of(fixture::bmo_card_statement(c.ledger), c.acquisition, c.ocr);
    EXPECT_EQ(c.reader.detect(words), 1.0);
    const std::vector<ParsedStatement> parsed = c.reader.read(words);
    ASSERT_EQ(parsed.size(), 1u);
    const ParsedStatement& statement = parsed.front();
    EXPECT_TRUE(statement.read_findings.empty()) << ::testing::PrintToString(reasons(statement));
    ASSERT_TRUE(statement.identity.account_label.has_value());
    EXPECT_EQ(statement.identity.account_label->value(), "XXXX XXXX XXXX 1234");
    ASSERT_TRUE(statement.identity.product.has_value());
    EXPECT_EQ(statement.identity.product->value(), "BMO Mastercard for Business");
    ASSERT_TRUE(statement.identity.period_start.has_value());
    EXPECT_EQ(statement.identity.period_start->value(), c.period_start);
    EXPECT_EQ(statement.rows.size(), c.rows);
    std::size_t debits = 0;
    // is_debit() is a bool and adds 0 or 1, so the sum is the number of rows read from figures
    // marked CR.
    for (const ReadRow& row : statement.rows) debits += row.is_debit();
    EXPECT_EQ(debits, c.ledger.generation == "g1" ? 3u : 1u);
    // The words go in beside the parsed statement, so the checks judge the reading against the
    // page it came from. On failure the findings are printed, as the disposition alone would not
    // tell which check objected.
    const StatementResult result =
        check_statement(statement, registered(c.reader), words, RunContext{}, "document_1", "CAD");
    EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
  }
}

// One generation's fixture is never taken by the other generation's instances, on any route.
TEST(BmoCardFixture, GenerationsNeverScoreEachOther) {
  // Both documents use the same "ocr" route, so a score of 0.0 is due to the generation and not to
  // the route. The two scores of 1.0 below show that the same documents are readable by their own
  // instance.
  const WordDocument g1 = words_of(fixture::bmo_card_statement(fixture::bmo_card_ledger()), "ocr", true);
  const WordDocument g2 = words_of(fixture::bmo_card_statement(fixture::bmo_card_g2_ledger()), "ocr", true);
  EXPECT_EQ(G2_OCR_READER.detect(g1), 0.0);
  EXPECT_EQ(OCR_READER.detect(g2), 0.0);
  EXPECT_EQ(OCR_READER.detect(g1), 1.0);
  EXPECT_EQ(G2_OCR_READER.detect(g2), 1.0);
}

// For documents expected to hold a single g1 statement on a text layer. EXPECT is used because
// gtest's fatal assertions need a function that returns void.
ParsedStatement read_one(const fixture::Document& document) {
  const std::vector<ParsedStatement> parsed = READER.read(words_of(document, "text_layer", false));
  EXPECT_EQ(parsed.size(), 1u);
  return parsed.front();
}

// Each block builds its own ledger, so a variant's flags do not carry over to the next, and its
// trace ends with the block.
TEST(BmoCardFixture, VariantsReadAsTheyPrint) {
  {
    SCOPED_TRACE("two statements bound in one file");
    // Two three-page statements (summary, one table page, notice): page 4 prints "Page 1 of 3".
    fixture::BmoCardLedger ledger = fixture::bmo_card_ledger();
    ledger.pages.pop_back();
    fixture::Document bound = fixture::bmo_card_statement(ledger);
    const fixture::Document next = fixture::bmo_card_statement(ledger);
    // Pins the shape that the expected page lists rest on: three pages each, so the second
    // statement begins on page 4 of the bound file.
    ASSERT_EQ(next.pages.size(), 3u);
    for (const fixture::Page& page : next.pages) bound.pages.push_back(page);
    const std::vector<ParsedStatement> parsed = READER.read(words_of(bound, "text_layer", false));
    ASSERT_EQ(parsed.size(), 2u);
    // The lists hold page numbers of the bound file, not the printed ones, which start again at 1
    // on page 4.
    EXPECT_EQ(parsed[0].pages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(parsed[1].pages, (std::vector<int>{4, 5, 6}));
    for (const ParsedStatement& statement : parsed) EXPECT_TRUE(statement.read_findings.empty());
  }
  {
    SCOPED_TRACE("notice page 2 missing from the scan, the table opening on page 3");
    fixture::BmoCardLedger ledger = fixture::bmo_card_ledger();
    ledger.notice_first = true;
    fixture::Document document = fixture::bmo_card_statement(ledger);
    // With the notice first, page 2 holds no table and the table opens on page 3. Erasing index 1
    // therefore removes just the notice.
    ASSERT_EQ(document.pages.size(), 4u);
    document.pages.erase(document.pages.begin() + 1);
    WordDocument words = words_of(document, "text_layer", false);
    // The scan keeps the printed page numbers.
    for (std::size_t p = 0; p < words.pages.size(); ++p) {
      // Leaves a hole at 2: indexes 0, 1 and 2 become pages 1, 3 and 4. The number is written to
      // the page and to each of its words, because both carry it and must agree.
      const int number = p == 0 ? 1 : static_cast<int>(p) + 2;
      words.pages[p].number = number;
      for (Word& word : words.pages[p].words) word.page = number;
    }
    const std::vector<ParsedStatement> parsed = READER.read(words);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_TRUE(parsed.front().read_findings.empty()) << ::testing::PrintToString(reasons(parsed.front()));
  }
  {
    SCOPED_TRACE("last page missing");
    fixture::Document document = fixture::bmo_card_statement(fixture::bmo_card_ledger());
    // The page is removed after the statement was generated, so the pages left still print the
    // full count, and that count betrays the loss.
    document.pages.pop_back();
    EXPECT_EQ(reasons(read_one(document)), std::vector<std::string>{"statement_pages_missing"});
  }
  {
    SCOPED_TRACE("cash back listed under Amount earned");
    fixture::BmoCardLedger ledger = fixture::bmo_card_ledger();
    ledger.earned_block = true;
    const ParsedStatement statement = read_one(fixture::bmo_card_statement(ledger));
    EXPECT_TRUE(statement.read_findings.empty()) << ::testing::PrintToString(reasons(statement));
    std::size_t earned = 0;
    // An exclusion is a pair of the excluded word and its rule; the comparison adds 1 for each
    // figure set aside as cash back. All three must be excluded and none reported as unread.
    for (const Exclusion& exclusion : statement.excluded) earned += exclusion.second == EXCLUDE_EARNED;
    EXPECT_EQ(earned, 3u);
  }
}

// A separate "CR" is the credit's marker up to 8.0 points right of the figure; further
// away the row is ambiguous, never a credit read as a charge.
TEST(BmoCardFixture, CrGapDecidesTheRow) {
  struct Case {
    double gap;
    std::vector<std::string> findings;
    std::size_t debits;
  };
  // The ledger has three credits, each with its own CR word. At 8.0 all three are read with their
  // marker; at 8.5 each becomes a finding and no debit is left, so none was read and none was lost
  // silently.
  const Case cases[] = {{8.0, {}, 3}, {8.5, {"ambiguous_row", "ambiguous_row", "ambiguous_row"}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    fixture::BmoCardLedger ledger = fixture::bmo_card_ledger();
    ledger.cr_gap = c.gap;
    const ParsedStatement statement = read_one(fixture::bmo_card_statement(ledger));
    EXPECT_EQ(reasons(statement), c.findings);
    std::size_t debits = 0;
    for (const ReadRow& row : statement.rows) debits += row.is_debit();
    EXPECT_EQ(debits, c.debits);
  }
}

}  // namespace
}  // namespace cw::bmo_card
