// The CWB reader on the generated statement as OCR-shaped words on the declared route
// (neighbouring words boxed together as the first engine boxes them, heights jittered),
// judged by the shared checks: the statement as printed passes; each variant reads as
// it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/checks/check_statement.h"
#include "engine/checks/vocabulary.h"
#include "engine/readers/cwb/internal/cwb_business_account.h"
#include "tests/support/fixture_cwb.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"

namespace cw::cwb_business_account {
namespace {

using testing::findings;

// Words one blank apart (2.2 points at 8 points) share a box; columns do not.
constexpr double kMergeGap = 4.0;

// The acquisition name is the one the route declares. The same words marked as a plain text layer
// would score 0.0 in detection, whatever they print.
WordDocument ocr_words(const fixture::Document& document, double jitter = 0.4) {
  return fixture::to_word_document(
      document, fixture::WordOptions{.acquisition = "ocr_text_layer_refused",
                                     .ocr = fixture::OcrShape{.jitter = jitter, .merge_gap = kMergeGap}});
}

// Drops the page number, so a list built here reads "reason" or "reason:detail". The variants test
// builds its own list with "@page" added.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings)
    out.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : ""));
  return out;
}

// `words` must be the document `statement` was read from: the checks also look for money words
// that the reading left unaccounted for, which they can't judge against another document.
StatementResult checked(const WordDocument& words, const ParsedStatement& statement) {
  return check_statement(statement, ROUTE_READER, words, RunContext{}, "document_1", "CAD");
}

TEST(CwbFixture, GeneratedStatementReadsAndPasses) {
  const WordDocument words = ocr_words(fixture::cwb_statement(fixture::cwb_ledger()));
  // Detection scores in thirds, one for each mark found, so 1.0 means that all three were found.
  EXPECT_EQ(ROUTE_READER.detect(words), 1.0);
  const std::vector<ParsedStatement> parsed = ROUTE_READER.read(words);
  // Stops the test here on a wrong count, because `front()` on an empty vector is undefined.
  ASSERT_EQ(parsed.size(), 1u);
  const ParsedStatement& statement = parsed.front();
  EXPECT_EQ(reasons(statement), std::vector<std::string>{});
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2, 3}));
  // Page 3 belongs to the statement but has no transaction table; it carries the cheques, so it
  // appears in `pages` and not here.
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  // Fatal on purpose: rows 1 and 5 are indexed below.
  ASSERT_EQ(statement.rows.size(), 9u);
  // The " | " marks where the printed description wrapped to a second line.
  EXPECT_EQ(statement.rows[1].description().value(), "Pre-authorized debit | ENMAX ENERGY CORP");
  EXPECT_EQ(statement.rows[5].balance()->value(), Decimal::from_text("-642.92"));
  // Guards the dereferences below. The institution is tested for presence alone.
  ASSERT_TRUE(statement.identity.product && statement.identity.account_label && statement.identity.period_start &&
              statement.identity.period_end && statement.identity.institution);
  EXPECT_EQ(statement.identity.product->value(), "CWB Business Account");
  EXPECT_EQ(statement.identity.account_label->value(), "012345678901");
  EXPECT_EQ(statement.identity.period_start->value(), *make_date(2024, 1, 1));
  EXPECT_EQ(statement.identity.period_end->value(), *make_date(2024, 1, 31));
  // The caption amounts and the amounts inside the images, on the cheque page.
  EXPECT_EQ(statement.excluded.size(), 4u);
  std::vector<std::string> controls;
  for (const ReadControl& control : statement.controls) controls.push_back(control.control_id);
  // The order is part of the expectation: opening from the Balance Forward line, the two totals
  // from the TOTAL line, and the closing balance added last from the final row.
  EXPECT_EQ(controls, (std::vector<std::string>{"opening_balance", "printed_debit_total", "printed_credit_total",
                                                "closing_balance"}));
  const StatementResult result = checked(words, statement);
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
}

using DocumentChange = std::function<fixture::Document(fixture::Document)>;
using WordsChange = std::function<WordDocument(WordDocument)>;

// Edits the printed document before it is turned into boxes, so the new text goes through the same
// merging and jitter as the rest. `page` counts from 0. The lambda captures by copy, so it holds
// its own strings after the arguments are gone.
DocumentChange text_replaced(std::size_t page, const std::string& from, const std::string& to) {
  return [=](fixture::Document document) {
    return fixture::with_text(document, page, fixture::word_index(document, page, from), to);
  };
}

// The recognised box printing `text` on page `page` (0-based) cut in two after `split`
// characters, as a recogniser may box a caption.
WordsChange box_split(std::size_t page, const std::string& text, std::size_t split) {
  return [=](WordDocument words) {
    std::vector<Word>& boxes = words.pages.at(page).words;
    const auto found = std::find_if(boxes.begin(), boxes.end(), [&](const Word& word) { return word.text == text; });
    // A caption that the fixture no longer prints stops the test here; going on would dereference
    // the end iterator.
    if (found == boxes.end()) throw NotFound("no box " + text);
    // Copied before the first half is changed, because the second half needs the uncut box's right
    // edge and its other fields.
    Word second = *found;
    // Treats all characters as equally wide. "Withdrawals($)" has 14 characters, so a split of 11
    // cuts at 11/14 of the box's width.
    const double cut = found->x0 + (found->x1 - found->x0) * static_cast<double>(split) / static_cast<double>(text.size());
    found->text = text.substr(0, split);
    found->set_raw(std::nullopt);
    // Half a point comes off each side of the cut, leaving a gap of 1.0 between the halves.
    found->x1 = cut - 0.5;
    // The copy carries the first half's id, so a suffix keeps the two ids distinct.
    second.word_id = std::string(second.word_id) + "b";
    second.text = text.substr(split);
    second.set_raw(std::nullopt);
    second.x0 = cut + 0.5;
    // Placed right after the first half to keep the left-to-right order. Inserting may move the
    // vector's storage, so `found` must not be used after this line.
    boxes.insert(found + 1, second);
    return words;
  };
}

// One change to the statement and what must come of it. The three hooks act at successive stages:
// the ledger before it is printed, the printed document, then the recognised words. A hook left
// null is skipped, and the other defaults describe a statement that passes without findings.
struct Variant {
  std::string name;
  std::function<fixture::CwbLedger(fixture::CwbLedger)> ledger = nullptr;
  DocumentChange document = nullptr;
  WordsChange words = nullptr;
  // The reader's findings ("reason" or "reason:detail").
  std::vector<std::string> read_findings = {};
  std::string_view disposition = DISPOSITION_PASS;
  // A text the checks' findings hold, or empty.
  std::string check_finding = "";
  std::function<void(const WordDocument&, const ParsedStatement&)> also = nullptr;
};

TEST(CwbFixture, VariantsReadAsTheyPrint) {
  // Several variants leave the reader without a finding and are caught by the checks alone.
  // "412.38-" is a well-formed withdrawal, but the balances no longer add up to the printed
  // closing. "DEC 31" takes the year before the January 2024 statement date and so falls outside
  // the period.
  const std::vector<Variant> variants = {
      {.name = "as printed"},
      {.name = "one cent more in one row",
       .document = text_replaced(0, "412.37-", "412.38-"),
       .disposition = DISPOSITION_FAILED,
       .check_finding = "value_disagrees_with_printed_closing"},
      {.name = "the title on page 2 too",
       .ledger = [](fixture::CwbLedger l) { l.title_pages = {0, 1}; return l; },
       .read_findings = {"statement_boundary_ambiguous"},
       .disposition = DISPOSITION_FAILED},
      {.name = "markers none, 3 of 3, 2 of 3",
       .ledger = [](fixture::CwbLedger l) { l.markers = {"", "Page: 3 of 3", "Page: 2 of 3"}; return l; },
       .read_findings = {"statement_pages_missing"},
       .disposition = DISPOSITION_FAILED},
      {.name = "a later page's other statement date",
       .ledger = [](fixture::CwbLedger l) { l.page_dates = {"31JAN2024", "29FEB2024"}; return l; },
       .read_findings = {"statement_date_differs_between_pages@2"},
       .disposition = DISPOSITION_FAILED},
      {.name = "Withdrawals and ($) as two boxes",
       .words = box_split(0, "Withdrawals($)", 11),
       // Page 1 is read as no table: no Balance Forward line dates the period's start.
       .disposition = DISPOSITION_UNIDENTIFIED,
       .check_finding = "required_control_missing",
       .also =
           [](const WordDocument& words, const ParsedStatement& statement) {
             // Page 2 still has its table header, yet that doesn't make up for the one split on
             // page 1: one of the three marks is lost.
             EXPECT_DOUBLE_EQ(ROUTE_READER.detect(words), 2.0 / 3.0);
             EXPECT_EQ(statement.transaction_pages, std::vector<int>{2});
           }},
      {.name = "TOTAL and : as two boxes", .words = box_split(1, "TOTAL:", 5)},
      {.name = "a withdrawal without its minus",
       .document = text_replaced(0, "45.00-", "45.00"),
       .read_findings = {"row_figure_unreadable:sign_or_grammar@1"},
       .disposition = DISPOSITION_FAILED},
      {.name = "a figure after the total on a page without a caption",
       .document =
           [](fixture::Document d) {
             // "TOTAL:" anchors the stray figure, so it lands below the totals line wherever the
             // ledger puts that line.
             const fixture::TextItem& total = d.pages[1].words[fixture::word_index(d, 1, "TOTAL:")];
             // Subtracting 30 from the baseline moves down the page. With no cheque caption on
             // this page the figure isn't set aside as part of a cheque image, so it stays
             // unaccounted for.
             return fixture::with_stray_word(
                 d, 1, fixture::TextItem{.text = "5.00", .x = 300, .baseline = total.baseline - 30, .size = 8});
           },
       .disposition = DISPOSITION_FAILED,
       .check_finding = "unaccounted_money_words"},
      {.name = "a row dated DEC 31 on a January statement",
       .document = text_replaced(0, "JAN 02", "DEC 31"),
       .disposition = DISPOSITION_FAILED,
       .check_finding = "row_date_outside_period",
       .also = [](const WordDocument&,
                  const ParsedStatement& statement) { EXPECT_EQ(statement.rows[0].date().value(), *make_date(2023, 12, 31)); }},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    // Built afresh for each variant, so no change carries over to the next.
    fixture::CwbLedger ledger = fixture::cwb_ledger();
    if (variant.ledger) ledger = variant.ledger(ledger);
    fixture::Document document = fixture::cwb_statement(ledger);
    if (variant.document) document = variant.document(document);
    WordDocument words = ocr_words(document);
    if (variant.words) words = variant.words(words);
    // Copies the first statement out of the temporary vector, which is gone after this line.
    const ParsedStatement statement = ROUTE_READER.read(words).front();
    std::vector<std::string> read;
    for (const ReadFinding& finding : statement.read_findings) {
      // Adds the page to the form used by `reasons`, as in
      // "row_figure_unreadable:sign_or_grammar@1".
      read.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : "") +
                     (finding.page ? "@" + std::to_string(*finding.page) : ""));
    }
    // An exact match, in order: an extra reader finding fails the variant too. The checks'
    // findings are merely searched for a text.
    EXPECT_EQ(read, variant.read_findings);
    const StatementResult result = checked(words, statement);
    EXPECT_EQ(result.disposition, variant.disposition) << findings(result);
    if (!variant.check_finding.empty()) {
      EXPECT_NE(findings(result).find(variant.check_finding), std::string::npos) << findings(result);
    }
    if (variant.also) variant.also(words, statement);
  }
}

}  // namespace
}  // namespace cw::cwb_business_account
