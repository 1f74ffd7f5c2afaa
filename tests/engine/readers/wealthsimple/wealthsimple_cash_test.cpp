// The Wealthsimple Cash reader on its generated statement as OCR-shaped words on the
// declared route (neighbouring words boxed together as the first engine boxes them,
// boxes jittered within the line tolerance), judged by the shared checks: the statement
// as printed passes; each variant reads as it prints.
#include <gtest/gtest.h>

#include <functional>

#include "engine/checks/check_statement.h"
#include "engine/checks/vocabulary.h"
#include "engine/readers/wealthsimple/wealthsimple_cash.h"
#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_wealthsimple_cash.h"
#include "tests/support/run_findings.h"

namespace cw::wealthsimple_cash {
namespace {

using testing::findings;

// Words one blank apart (2.2 points at 8 points) share a box; columns do not.
constexpr double kMergeGap = 4.0;

// Turns the document into OCR boxes and stamps it with `acquisition`. The default is the route
// this reader accepts; the detection test passes other values to see them score zero.
WordDocument ocr_words(const fixture::Document& document, const std::string& acquisition = "ocr_text_layer_refused") {
  return fixture::to_word_document(
      document,
      fixture::WordOptions{.acquisition = acquisition, .ocr = fixture::OcrShape{.jitter = 0.4, .merge_gap = kMergeGap}});
}

// Flattens each finding to reason, then ":detail" and "@page" where present, so one vector
// comparison covers kind, place and order. A finding with neither, such as
// "statement_pages_missing", is the bare reason.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) {
    out.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : "") +
                  (finding.page ? "@" + std::to_string(*finding.page) : ""));
  }
  return out;
}

// Runs the shared checks on the same words the statement was read from. "CAD" is supplied by the
// test, because the reader leaves `identity.currency` empty for this statement.
StatementResult checked(const WordDocument& words, const ParsedStatement& statement) {
  return check_statement(statement, ROUTE_READER, words, RunContext{}, "document_1", "CAD");
}

TEST(WealthsimpleCash, GeneratedStatementReadsAndPasses) {
  const WordDocument words = ocr_words(fixture::wealthsimple_cash_statement(fixture::wealthsimple_cash_ledger()));
  EXPECT_EQ(ROUTE_READER.detect(words), 1.0);
  const std::vector<ParsedStatement> parsed = ROUTE_READER.read(words);
  // A fatal assertion, since `front()` on an empty vector is undefined.
  ASSERT_EQ(parsed.size(), 1u);
  const ParsedStatement& statement = parsed.front();
  // Comparing with an empty vector, rather than testing `empty()`, makes a failure print the
  // unexpected reasons.
  EXPECT_EQ(reasons(statement), std::vector<std::string>{});
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  ASSERT_EQ(statement.rows.size(), 9u);
  EXPECT_EQ(statement.rows[0].date().value(), *make_date(2024, 11, 2));
  EXPECT_FALSE(statement.rows[0].is_debit());
  // The sign goes into the direction, not the amount: "-$95.40" on the page reads as 95.40 with
  // `is_debit()` true.
  EXPECT_EQ(statement.rows[1].amount().value(), Decimal::from_text("95.40"));
  EXPECT_TRUE(statement.rows[1].is_debit());
  EXPECT_EQ(statement.rows[3].description().value(), "Card purchase at LOBLAWS 1021 | TORONTO ON");
  const ReadIdentity& identity = statement.identity;
  // Each optional is dereferenced below, so a missing field has to end the test here.
  ASSERT_TRUE(identity.institution && identity.product && identity.account_label && identity.period_start &&
              identity.period_end);
  EXPECT_EQ(identity.institution->value(), "Wealthsimple");
  EXPECT_EQ(identity.product->value(), "Cash");
  EXPECT_EQ(identity.account_label->value(), "123456789");
  EXPECT_EQ(identity.period_start->value(), *make_date(2024, 11, 1));
  EXPECT_EQ(identity.period_end->value(), *make_date(2024, 11, 30));
  EXPECT_FALSE(identity.currency.has_value());
  std::vector<std::string> controls;
  for (const ReadControl& control : statement.controls) controls.push_back(control.control_id);
  // Order counts in this comparison: the opening balance has to come before the closing one.
  EXPECT_EQ(controls, (std::vector<std::string>{"opening_balance", "closing_balance"}));
  EXPECT_TRUE(statement.excluded.empty());
  const StatementResult result = checked(words, statement);
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
}

// Detection gives a graded score: 0 for another acquisition value or for a document with no pages,
// 1/3 when page 1 is gone, and 1 for the whole statement. On the right route with no pages, `read`
// returns no statement at all, so callers cannot assume a first element.
TEST(WealthsimpleCash, DetectionReadsTheDeclaredRouteOnly) {
  const fixture::Document document = fixture::wealthsimple_cash_statement(fixture::wealthsimple_cash_ledger());
  EXPECT_EQ(ROUTE_READER.detect(ocr_words(document, "ocr")), 0.0);
  EXPECT_EQ(ROUTE_READER.detect(ocr_words(document, "text_layer")), 0.0);
  EXPECT_EQ(ROUTE_READER.detect(WordDocument{.acquisition = "ocr_text_layer_refused"}), 0.0);
  EXPECT_TRUE(ROUTE_READER.read(WordDocument{.acquisition = "ocr_text_layer_refused"}).empty());
  // Page 2 first: the caption line alone.
  EXPECT_DOUBLE_EQ(ROUTE_READER.detect(ocr_words(fixture::without_page(document, 0))), 1.0 / 3.0);
}

using DocumentChange = std::function<fixture::Document(fixture::Document)>;
using WordsChange = std::function<WordDocument(WordDocument)>;

// Captures by value because the returned function runs after the arguments are gone. The word is
// looked up only when the change runs, so chained changes see each other's edits.
DocumentChange text_replaced(std::size_t page, const std::string& from, const std::string& to) {
  return [=](fixture::Document document) {
    return fixture::with_text(document, page, fixture::word_index(document, page, from), to);
  };
}

// The word printing `first` on page `page` (0-based) and the `more` words printed after
// it, as one box.
DocumentChange boxed(std::size_t page, const std::string& first, int more) {
  return [=](fixture::Document document) {
    const std::size_t from = fixture::word_index(document, page, first);
    // Each merge pulls the following word into the box at `from`, so the same index pair serves
    // every pass: with `more` at 5, six words end up in one box.
    for (int index = 0; index < more; ++index) document = fixture::merged(document, page, from, from + 1);
    return document;
  };
}

// One altered statement and its expected outcome. The defaults describe the unaltered statement
// passing with no read findings, so a case names only what differs.
struct Variant {
  std::string name;
  // Applied to the printed document before boxes are made, whereas `words` is applied to the boxes
  // afterwards. Null means no change.
  DocumentChange document = nullptr;
  WordsChange words = nullptr;
  std::vector<std::string> read_findings = {};
  std::string_view disposition = DISPOSITION_PASS;
  // A text the checks' findings hold, or empty.
  std::string check_finding = "";
  fixture::WealthsimpleCashLedger ledger = fixture::wealthsimple_cash_ledger();
  // Compared only when set; the other variants do not check the period.
  std::optional<Date> period_start = std::nullopt;
};

TEST(WealthsimpleCash, VariantsReadAsTheyPrint) {
  const std::vector<Variant> variants = {
      {.name = "as printed"},
      {.name = "one cent more in one row",
       .document = text_replaced(0, "-$95.40", "-$95.41"),
       .disposition = DISPOSITION_FAILED,
       .check_finding = "value_disagrees_with_printed_closing"},
      {.name = "both balance captions in one box: no control",
       .document = boxed(0, "NOV", 5),
       .disposition = DISPOSITION_FAILED,
       .check_finding = "unaccounted_money_words"},
      {.name = "the dollar sign and the digits of an amount as two boxes",
       .words =
           [](WordDocument w) {
             std::vector<Word>& boxes = w.pages.at(0).words;
             for (std::size_t index = 0; index < boxes.size(); ++index) {
               if (boxes[index].text != "$3.87") continue;
               Word sign = boxes[index];
               // The copy needs an id of its own, since the digits keep the original one.
               sign.word_id = std::string(sign.word_id) + "s";
               sign.text = "$";
               // Any raw value belonged to the unsplit figure, so both halves drop it.
               sign.set_raw(std::nullopt);
               // The sign ends 4.5 points from the old left edge and the digits start at 6.0,
               // leaving a 1.5-point gap between the two boxes.
               sign.x1 = sign.x0 + 4.5;
               boxes[index].text = "3.87";
               boxes[index].set_raw(std::nullopt);
               boxes[index].x0 += 6.0;
               // Inserted ahead of the digits to keep the boxes in left-to-right order.
               boxes.insert(boxes.begin() + static_cast<std::ptrdiff_t>(index), sign);
               break;
             }
             return w;
           },
       .read_findings = {"ambiguous_row@1"},
       .disposition = DISPOSITION_FAILED},
      {.name = "a stray figure in the page-1 summary",
       .document =
           [](fixture::Document d) { return fixture::with_stray_word(d, 0, fixture::left("$5.00", 450, 622, 12.0)); },
       .disposition = DISPOSITION_FAILED,
       .check_finding = "unaccounted_money_words"},
      {.name = "pages marked 1 of 3 and 3 of 3",
       .document =
           [](fixture::Document d) {
             d = text_replaced(0, "2", "3")(d);
             // Page 2 has two words "2" to change, in "2 of 2". The inner call changes the first;
             // the outer one looks again, finds the remaining "2" and gives "3 of 3".
             return text_replaced(1, "2", "3")(text_replaced(1, "2", "3")(d));
           },
       .read_findings = {"statement_pages_missing"},
       .disposition = DISPOSITION_FAILED},
      {.name = "a period across the year end",
       .ledger = fixture::wealthsimple_cash_year_end_ledger(),
       .period_start = *make_date(2023, 12, 16)},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    fixture::Document document = fixture::wealthsimple_cash_statement(variant.ledger);
    if (variant.document) document = variant.document(document);
    WordDocument words = ocr_words(document);
    if (variant.words) words = variant.words(words);
    const std::vector<ParsedStatement> parsed = ROUTE_READER.read(words);
    // A failure here leaves the whole test, so later variants do not run; the EXPECT lines below
    // let the loop go on.
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(reasons(parsed.front()), variant.read_findings);
    const StatementResult result = checked(words, parsed.front());
    EXPECT_EQ(result.disposition, variant.disposition) << findings(result);
    // An empty text skips this search, so such a variant is judged by its read findings and
    // disposition alone.
    if (!variant.check_finding.empty()) {
      EXPECT_NE(findings(result).find(variant.check_finding), std::string::npos) << findings(result);
    }
    if (variant.period_start) {
      ASSERT_TRUE(parsed.front().identity.period_start.has_value());
      EXPECT_EQ(parsed.front().identity.period_start->value(), *variant.period_start);
    }
  }
}

}  // namespace
}  // namespace cw::wealthsimple_cash
