// The PC Financial Mastercard reader on generated inputs binding several monthly
// statements, as OCR-shaped words (neighbouring words boxed together as the first
// engine boxes them, boxes jittered within the line tolerance), judged statement by
// statement by the shared checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/checks/check_statement.h"
#include "engine/checks/vocabulary.h"
#include "engine/readers/pcfinancial/internal/pcfinancial_card.h"
#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_pc_financial.h"
#include "tests/support/run_findings.h"

namespace cw::pcfinancial_card {
namespace {

using testing::findings;

// Words one blank apart (2.2 points at 8 points) share a box; columns do not.
constexpr double kMergeGap = 4.0;

// The defaults match the acquisition ROUTE_READER accepts, so most callers pass just the document;
// OCR_READER needs "ocr" given explicitly. The 4.0 point merge gap joins neighbours 2.2 points
// apart into one box, which is why tests look for whole phrases such as "Statement date:".
WordDocument ocr_words(const fixture::Document& document, const std::string& acquisition = "ocr_text_layer_refused",
                       double jitter = 0.4) {
  return fixture::to_word_document(
      document, fixture::WordOptions{.acquisition = acquisition,
                                     .ocr = fixture::OcrShape{.jitter = jitter, .merge_gap = kMergeGap}});
}

// A missing detail or page leaves its part out: a finding with neither reads
// "statement_pages_missing", one with both "ambiguous_row:two_rows@15". The findings keep the
// reader's order, so comparing the vector also fixes the order in which they are reported.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) {
    out.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : "") +
                  (finding.page ? "@" + std::to_string(*finding.page) : ""));
  }
  return out;
}

// The checks receive the words of the whole input along with a single statement. Pass the same
// words the reader was given, including any change made to them, or the money words the checks
// account for will not be those the statement was read from.
StatementResult checked(const Reader& reader, const WordDocument& words, const ParsedStatement& statement) {
  return check_statement(statement, reader, words, RunContext{}, "document_1", "CAD");
}

// The excluded word itself is dropped and its rule counted. A rule that excluded nothing has no
// entry, so comparing the whole map also fails when an unexpected rule appears.
std::map<std::string, int> rule_counts(const ParsedStatement& statement) {
  std::map<std::string, int> counts;
  for (const auto& [word, rule] : statement.excluded) ++counts[rule];
  return counts;
}

// The ledger {3, 2, 4} gives the numbered pages of each statement, and each numbered page is
// followed by a back page. That makes 6, 4 and 8 pages, hence the ranges 1 to 6, 7 to 10 and 11 to
// 18.
TEST(PcFinancialFixture, ThreeBoundStatementsEachPass) {
  const fixture::PcFinancialLedger ledger = fixture::pc_financial_ledger({3, 2, 4});
  // One set of statements is read under both acquisition modes. Each reader must score 1.0 on its
  // own mode and 0.0 on the other's, so that the two can be registered together without competing
  // for an input.
  for (const auto& [reader, acquisition] :
       std::vector<std::pair<const Reader*, std::string>>{{&ROUTE_READER, "ocr_text_layer_refused"}, {&OCR_READER, "ocr"}}) {
    SCOPED_TRACE(acquisition);
    const WordDocument words = ocr_words(fixture::pc_financial_statements(ledger), acquisition);
    EXPECT_EQ(reader->detect(words), 1.0);
    EXPECT_EQ((reader == &ROUTE_READER ? OCR_READER : ROUTE_READER).detect(words), 0.0);
    const std::vector<ParsedStatement> parsed = reader->read(words);
    // The fixed indexes below need three statements, so a wrong count ends the test here.
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0].pages, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(parsed[1].pages, (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(parsed[2].pages, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18}));
    // Back pages 2, 4 and 6 belong to the statement but carry no transactions, so they appear in
    // pages and not in transaction_pages.
    EXPECT_EQ(parsed[0].transaction_pages, (std::vector<int>{1, 3, 5}));
    for (std::size_t index = 0; index < parsed.size(); ++index) {
      SCOPED_TRACE(index);
      const ParsedStatement& statement = parsed[index];
      EXPECT_EQ(reasons(statement), std::vector<std::string>{});
      // Each numbered page holds four rows: 3, 2 and 4 pages give 12, 8 and 16 rows.
      EXPECT_EQ(statement.rows.size(), ledger.statements[index].pages.size() * 4);
      const StatementResult result = checked(*reader, words, statement);
      EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
    }
    const ParsedStatement& first = parsed.front();
    // All five identity fields are optional and are dereferenced below, so one missing field must
    // stop the test first.
    ASSERT_TRUE(first.identity.institution && first.identity.product && first.identity.account_label &&
                first.identity.period_start && first.identity.period_end);
    EXPECT_EQ(first.identity.institution->value(), "President's Choice Financial");
    EXPECT_EQ(first.identity.product->value(), "PC World Elite Mastercard");
    EXPECT_EQ(first.identity.account_label->value(), "5191230012345678");
    EXPECT_EQ(first.identity.period_start->value(), *make_date(2023, 11, 16));
    EXPECT_EQ(first.identity.period_end->value(), *make_date(2023, 12, 15));
    // The payment is a debit of the card account, a charge a credit.
    EXPECT_TRUE(first.rows[0].is_debit());
    // The first row is printed with a leading "-$", yet its amount is the positive 500.00. The
    // direction is carried by is_debit alone, so a sign kept in the amount would count it twice.
    EXPECT_EQ(first.rows[0].amount().value(), Decimal::from_text("500.00"));
    EXPECT_FALSE(first.rows[1].is_debit());
    // Every figure neither a row nor a control is named by its rule.
    EXPECT_EQ(rule_counts(first), (std::map<std::string, int>{{std::string(EXCLUDE_COMPONENT), 9},
                                                             {std::string(EXCLUDE_PAYMENT_FACT), 2},
                                                             {std::string(EXCLUDE_LIMITS), 3},
                                                             {std::string(EXCLUDE_SUBTOTAL), 1},
                                                             {std::string(EXCLUDE_INTEREST), 2}}));
  }
}

// Covers the inputs the route reader must score low: the wrong acquisition, no pages at all, an
// opening page that is not the first, and a masthead in another form.
TEST(PcFinancialFixture, DetectionReadsThePageThatOpensTheInput) {
  const fixture::Document document = fixture::pc_financial_statements(fixture::pc_financial_ledger({2}));
  EXPECT_EQ(ROUTE_READER.detect(ocr_words(document, "text_layer")), 0.0);
  // An input without pages scores zero and reads as an empty list, so neither call may assume a
  // first page.
  EXPECT_EQ(ROUTE_READER.detect(WordDocument{.acquisition = "ocr_text_layer_refused"}), 0.0);
  EXPECT_TRUE(ROUTE_READER.read(WordDocument{.acquisition = "ocr_text_layer_refused"}).empty());
  // Opening on the second numbered page: the caption line alone.
  EXPECT_LE(ROUTE_READER.detect(ocr_words(fixture::without_page(fixture::without_page(document, 0), 0))), 2.0 / 3.0);
  // The masthead recognised as three words is no masthead.
  fixture::Document split = document;
  // The index is looked up in the unchanged document and used on its copy. This works because both
  // hold the same words in the same order until this assignment.
  split.pages[0].words[fixture::word_index(document, 0, "President's Choice Financial")].text = "PRESIDENT'S CHOICE FINANCIAL";
  EXPECT_DOUBLE_EQ(ROUTE_READER.detect(ocr_words(split)), 2.0 / 3.0);
}

using DocumentChange = std::function<fixture::Document(fixture::Document)>;
using WordsChange = std::function<WordDocument(WordDocument)>;

// Both arguments count from zero and the result is an index into the document's pages, one less
// than the page number in a finding. Statement 1, page 0 gives index 6, reported as "@7". Adding 1
// to the result reaches the back page. The ledger shape here must stay the one the variants are
// built from, or the changes land on other pages.
std::size_t page_of_statement(std::size_t statement, std::size_t page) {
  return fixture::pc_financial_page_index(fixture::pc_financial_ledger({3, 2, 4}), statement, page);
}

// The text of a row on a page: its entry in the ledger.
const fixture::PcFinancialEntry& entry(std::size_t statement, std::size_t page, std::size_t row) {
  // The ledger is static because the function returns a reference into it, which has to outlive
  // the call. The at() calls throw on a wrong index instead of reading past the end.
  static const fixture::PcFinancialLedger ledger = fixture::pc_financial_ledger({3, 2, 4});
  return ledger.statements.at(statement).pages.at(page).at(row);
}

// The first row's figure box with its top `over` points above the captions' lowest
// bottom edge: the first engine's boxes stand out of their ink, and the first row is
// printed close under the captions.
WordDocument first_figure_raised(WordDocument words, double over) {
  // Heights grow upwards, so y1 is a box's top and y0 its bottom. Raising y1 alone stretches the
  // figure up into the captions while its bottom stays on the row. At 0.4 over, the row still
  // reads; at 5.0 the amount is lost and the reader reports row_figure_unreadable.
  std::vector<Word>& boxes = words.pages.at(page_of_statement(0, 0)).words;
  // The starting value lies far above any page, so the first "dd/mm" caption replaces it and the
  // minimum ends at the lowest caption.
  double bottom = 1e9;
  for (const Word& box : boxes) {
    if (box.text == "dd/mm") bottom = std::min(bottom, box.y0);
  }
  for (Word& box : boxes) {
    // The limit on x0 confines the change to the transaction column on the left; an equal figure
    // printed further right keeps its box.
    if (box.text == "-$" + entry(0, 0, 0).amount && box.x0 < 340) box.y1 = bottom + over;
  }
  return words;
}

// The defaults describe three statements that read without findings and pass, so a variant states
// just what differs. The length of read_findings is also the expected number of statements: a
// change that joins two of them must list two entries there and in dispositions.
struct Variant {
  std::string name;
  DocumentChange document = nullptr;
  WordsChange words = nullptr;
  // Per statement: the reader's findings ("reason:detail@page").
  std::vector<std::vector<std::string>> read_findings = {{}, {}, {}};
  std::vector<std::string_view> dispositions = {DISPOSITION_PASS, DISPOSITION_PASS, DISPOSITION_PASS};
  // Per statement: a text the checks' findings hold, or empty.
  std::vector<std::string> check_findings = {};
};

TEST(PcFinancialFixture, VariantsReadAsTheyPrint) {
  const std::size_t second_first = page_of_statement(1, 0);
  const std::vector<Variant> variants = {
      {.name = "as printed"},
      {.name = "one cent more in one row of the second statement",
       .document =
           [=](fixture::Document d) {
             // The row stays legible, so the reader has nothing to report. The cent shows up when
             // the rows are added up against the printed closing balance, and the two neighbouring
             // statements still pass.
             const std::string amount = "$" + entry(1, 0, 1).amount;
             return fixture::with_text(d, second_first, fixture::word_index(d, second_first, amount),
                                       "$" + fixture::one_cent_more(entry(1, 0, 1).amount));
           },
       .dispositions = {DISPOSITION_PASS, DISPOSITION_FAILED, DISPOSITION_PASS},
       .check_findings = {"", "value_disagrees_with_printed_closing", ""}},
      {.name = "the second numbered page of the first statement missing",
       .document = [](fixture::Document d) { return fixture::without_page(d, page_of_statement(0, 1)); },
       .read_findings = {{"statement_pages_missing"}, {}, {}},
       .dispositions = {DISPOSITION_FAILED, DISPOSITION_PASS, DISPOSITION_PASS}},
      {.name = "a back page whose top right mentions a page",
       .document =
           [](fixture::Document d) {
             // The stray words stand at the top right, where a page marker is looked for. They
             // mention a page without giving "page N of M", so the reader reports the marker as
             // unreadable instead of taking the sheet for a plain back page.
             return fixture::with_stray_word(d, page_of_statement(0, 0) + 1,
                                             fixture::left("Continued on next page", 470, 760, 7.0));
           },
       .read_findings = {{"page_marker_unreadable"}, {}, {}},
       .dispositions = {DISPOSITION_FAILED, DISPOSITION_PASS, DISPOSITION_PASS}},
      {.name = "a merged transaction and posting date",
       .document =
           [](fixture::Document d) {
             // The two dates become one box without a blank between them, in the form
             // "12/0314/03". The row must still take the last date as its posting date, and the
             // statement passes. The replacement text relies on the merged box keeping the index
             // of the first.
             const std::size_t page = page_of_statement(2, 1);
             const fixture::PcFinancialEntry& row = entry(2, 1, 2);
             const std::size_t first = fixture::word_index(d, page, row.transaction);
             d = fixture::merged(d, page, first, first + 1);
             return fixture::with_text(d, page, first, row.transaction + row.posting);
           }},
      {.name = "a subtotal 9 points off the amount edge",
       .document =
           [](fixture::Document d) {
             // Moved 9 points left, the figure no longer ends at the amount edge. Its line becomes
             // unreadable, and since nothing else claims the figure, the checks also report it as
             // money left unaccounted for.
             const std::size_t page = page_of_statement(0, 2);
             return fixture::shifted(d, page, fixture::word_index(d, page, "-$500.00"), -9.0);
           },
       .read_findings = {{"unreadable_line@5"}, {}, {}},
       .dispositions = {DISPOSITION_FAILED, DISPOSITION_PASS, DISPOSITION_PASS},
       .check_findings = {"unaccounted_money_words", "", ""}},
      {.name = "a panel with one figure too many",
       .document =
           [](fixture::Document d) { return fixture::with_stray_word(d, 0, fixture::right("$1.00", 572, 604, 8.0)); },
       .read_findings = {{"summary_line_unreadable:pairing@1"}, {}, {}},
       .dispositions = {DISPOSITION_FAILED, DISPOSITION_PASS, DISPOSITION_PASS},
       .check_findings = {"value:no_printed_controls", "", ""}},
      {.name = "the second statement's date caption boxed with its date",
       .document =
           [=](fixture::Document d) {
             // With caption and date in one box, the start of the second statement is not
             // recognised and two statements come back instead of three. The eight date findings
             // are its two numbered pages, 7 and 9, with four rows each.
             const std::size_t caption = fixture::word_index(d, second_first, "Statement date:");
             return fixture::merged(d, second_first, caption, caption + 1);
           },
       // The second statement joins the first: its rows lie outside the first's period,
       // two page counts stand in one statement, and its panel and payment facts are
       // read by nothing.
       .read_findings = {{"row_date_outside_period@7", "row_date_outside_period@7", "row_date_outside_period@7",
                          "row_date_outside_period@7", "row_date_outside_period@9", "row_date_outside_period@9",
                          "row_date_outside_period@9", "row_date_outside_period@9", "statement_pages_missing"},
                         {}},
       .dispositions = {DISPOSITION_FAILED, DISPOSITION_PASS},
       .check_findings = {"unaccounted_money_words", ""}},
      {.name = "a description box reaching down over the next row's date",
       .words =
           [](WordDocument w) {
             // The description's bottom is lowered to that of the next row's posting date, so the
             // box spans two rows. The reader reports both the shared box and the missing
             // description instead of giving the text to one of the rows.
             std::vector<Word>& boxes = w.pages.at(page_of_statement(2, 2)).words;
             const auto below = std::find_if(boxes.begin(), boxes.end(),
                                             [](const Word& b) { return b.text == entry(2, 2, 1).posting; });
             for (Word& box : boxes) {
               if (box.text == entry(2, 2, 0).description) box.y0 = below->y0;
             }
             return w;
           },
       .read_findings = {{}, {}, {"ambiguous_row:no_description@15", "ambiguous_row:two_rows@15"}},
       .dispositions = {DISPOSITION_PASS, DISPOSITION_PASS, DISPOSITION_FAILED}},
      {.name = "the first row's figure box reaching 0.4 over the captions",
       .words = [](WordDocument w) { return first_figure_raised(std::move(w), 0.4); }},
      {.name = "the first row's figure box reaching over half a caption's height",
       .words = [](WordDocument w) { return first_figure_raised(std::move(w), 5.0); },
       .read_findings = {{"row_figure_unreadable:amount@1"}, {}, {}},
       .dispositions = {DISPOSITION_FAILED, DISPOSITION_PASS, DISPOSITION_PASS},
       .check_findings = {"unaccounted_money_words", "", ""}},
      {.name = "a figure on a back page",
       .document =
           [](fixture::Document d) {
             // The reader raises no finding for a figure on a back page. The statement fails
             // through the check that every money word is accounted for, so that check is what
             // guards pages without transactions.
             return fixture::with_stray_word(d, page_of_statement(1, 1) + 1, fixture::left("$5.00", 40, 600, 8.0));
           },
       .dispositions = {DISPOSITION_PASS, DISPOSITION_FAILED, DISPOSITION_PASS},
       .check_findings = {"", "unaccounted_money_words", ""}},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    // The document is built anew for each variant, so no change carries over to the next.
    fixture::Document document = fixture::pc_financial_statements(fixture::pc_financial_ledger({3, 2, 4}));
    // Changes to the document come before the OCR shaping, so they take part in merging and
    // jitter; changes to the words come after it and set exact box edges. An empty function counts
    // as false and leaves its stage alone.
    if (variant.document) document = variant.document(document);
    WordDocument words = ocr_words(document);
    if (variant.words) words = variant.words(words);
    const std::vector<ParsedStatement> parsed = ROUTE_READER.read(words);
    // The loop indexes read_findings and dispositions by statement, so a wrong count must end the
    // test before it.
    ASSERT_EQ(parsed.size(), variant.read_findings.size());
    for (std::size_t index = 0; index < parsed.size(); ++index) {
      SCOPED_TRACE(index);
      EXPECT_EQ(reasons(parsed[index]), variant.read_findings[index]);
      const StatementResult result = checked(ROUTE_READER, words, parsed[index]);
      EXPECT_EQ(result.disposition, variant.dispositions[index]) << findings(result);
      // check_findings may be shorter than the list of statements, or empty, when a variant
      // expects nothing particular from the checks.
      if (index < variant.check_findings.size() && !variant.check_findings[index].empty()) {
        // The expected text is searched within all the findings of the statement, so a fragment
        // such as "value:no_printed_controls" is enough and further findings do not break the
        // test.
        EXPECT_NE(findings(result).find(variant.check_findings[index]), std::string::npos) << findings(result);
      }
    }
  }
}

}  // namespace
}  // namespace cw::pcfinancial_card
