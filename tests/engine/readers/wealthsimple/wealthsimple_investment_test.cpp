// The Wealthsimple Investments cash-ledger reader on its generated statement as
// OCR-shaped words on the declared route (neighbouring words boxed together as the
// first engine boxes them, boxes jittered within the line tolerance), judged by the
// shared checks: the statement as printed passes; each variant reads as it prints.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/checks/check_statement.h"
#include "engine/checks/vocabulary.h"
#include "engine/readers/wealthsimple/wealthsimple_investment.h"
#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_wealthsimple_investment.h"
#include "tests/support/run_findings.h"

namespace cw::wealthsimple_investment {
namespace {

using testing::findings;

// Words one blank apart (2.2 points at 8 points) share a box; columns do not.
constexpr double kMergeGap = 4.0;

// Takes the acquisition as a parameter so that the same words can be offered on other routes; the
// default is the one the reader accepts. The merge gap of 4.0 is wider than the 2.2 point blank,
// so "Total" and "Portfolio" arrive as one box, and the variants that edit boxes look for such
// joined texts.
WordDocument ocr_words(const fixture::Document& document, const std::string& acquisition = "ocr_text_layer_refused") {
  return fixture::to_word_document(
      document,
      fixture::WordOptions{.acquisition = acquisition, .ocr = fixture::OcrShape{.jitter = 0.4, .merge_gap = kMergeGap}});
}

// Flattens each finding to its reason, then ":detail" and "@page" where present, so a whole list
// is compared in one go. "row_figure_unreadable:grammar@2" has detail and page;
// "no_transaction_page" has neither.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) {
    out.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : "") +
                  (finding.page ? "@" + std::to_string(*finding.page) : ""));
  }
  return out;
}

// Runs the shared checks over the words the statement was read from. Passing nullopt for
// `currency` asserts none, as the US dollar variant does.
StatementResult checked(const WordDocument& words, const ParsedStatement& statement,
                        const std::optional<std::string>& currency = "CAD") {
  return check_statement(statement, ROUTE_READER, words, RunContext{}, "document_1", currency);
}

// Tallies excluded words by rule. A rule that excluded nothing gets no entry, so comparing the
// whole map also shows that no further rule took a word.
std::map<std::string, int> rule_counts(const ParsedStatement& statement) {
  std::map<std::string, int> counts;
  for (const auto& [word, rule] : statement.excluded) ++counts[rule];
  return counts;
}

TEST(WealthsimpleInvestment, GeneratedStatementReadsAndPasses) {
  const WordDocument words =
      ocr_words(fixture::wealthsimple_investment_statement(fixture::wealthsimple_investment_ledger()));
  EXPECT_EQ(ROUTE_READER.detect(words), 1.0);
  const std::vector<ParsedStatement> parsed = ROUTE_READER.read(words);
  ASSERT_EQ(parsed.size(), 1u);
  const ParsedStatement& statement = parsed.front();
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the findings.
  EXPECT_EQ(reasons(statement), std::vector<std::string>{});
  // Page numbers count from 1 here, while the fixture helpers take indexes from 0: page 2, the one
  // page with transactions, is index 1 in the variants below.
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{2}));
  // An ASSERT, because rows[1] and rows[2] are indexed below and a short list must end the test
  // first.
  ASSERT_EQ(statement.rows.size(), 7u);
  const ReadRow& bought = statement.rows[1];
  EXPECT_EQ(bought.date().value(), *make_date(2024, 1, 5));
  EXPECT_EQ(bought.date().rule(), "date.iso_before_transaction_code");
  EXPECT_TRUE(bought.is_debit());
  EXPECT_EQ(bought.amount().value(), Decimal::from_text("301.20"));
  EXPECT_EQ(bought.balance()->value(), Decimal::from_text("1448.80"));
  EXPECT_EQ(bought.description().value(), "BUY Bought XEQT iShares Core Equity ETF Portfolio, 10 shares");
  EXPECT_EQ(bought.description().rule(), "text.as_printed");
  // The dividend row prints a "$0.00" debit beside its "$12.48" credit, so the direction has to
  // come from the figure that is not zero, not from which column is filled.
  EXPECT_FALSE(statement.rows[2].is_debit());
  const ReadIdentity& identity = statement.identity;
  // The optional fields are tested together before the lines below dereference them.
  ASSERT_TRUE(identity.institution && identity.product && identity.account_label && identity.period_start &&
              identity.period_end && identity.currency);
  EXPECT_EQ(identity.institution->value(), "Wealthsimple Investments Inc.");
  EXPECT_EQ(identity.product->value(), "TFSA ACCOUNT");
  EXPECT_EQ(identity.account_label->value(), "HQ8KX2T4");
  EXPECT_EQ(identity.period_start->value(), *make_date(2024, 1, 1));
  EXPECT_EQ(identity.period_end->value(), *make_date(2024, 1, 31));
  EXPECT_EQ(identity.currency->value(), "CAD");
  // The ids are compared as an ordered list, so a control that is missing, repeated or out of
  // sequence fails the test.
  std::vector<std::string> controls;
  for (const ReadControl& control : statement.controls) controls.push_back(control.control_id);
  EXPECT_EQ(controls, (std::vector<std::string>{"opening_balance", "printed_credit_total", "printed_debit_total",
                                                "closing_balance"}));
  // Market values, prices and the breakdown by kind: named, never summed.
  EXPECT_EQ(rule_counts(statement), (std::map<std::string, int>{{"wealthsimple_allocation_market_value", 3},
                                                               {"wealthsimple_holdings_market_value", 8},
                                                               {"wealthsimple_cash_flow_component", 11}}));
  const StatementResult result = checked(words, statement);
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
}

// Detection gives a score between its two ends here: 1.0 for the whole statement, 0.0 on another
// route, and a fraction when a mark is spoilt. The page contents stay the same across the first
// two checks, so only the acquisition can make the difference.
TEST(WealthsimpleInvestment, DetectionReadsTheDeclaredRouteOnly) {
  const fixture::Document document =
      fixture::wealthsimple_investment_statement(fixture::wealthsimple_investment_ledger());
  EXPECT_EQ(ROUTE_READER.detect(ocr_words(document, "ocr")), 0.0);
  EXPECT_EQ(ROUTE_READER.detect(ocr_words(document, "text_layer")), 0.0);
  // The right route with no pages gives an empty list, not one statement without rows.
  EXPECT_TRUE(ROUTE_READER.read(WordDocument{.acquisition = "ocr_text_layer_refused"}).empty());
  // The heading recognised as "Portfolio Cash:" is no heading.
  fixture::Document renamed = document;
  std::vector<fixture::TextItem>& printed = renamed.pages[0].words;
  // Writing the bound as index + 1 keeps the look-ahead inside the vector and also holds for an
  // empty page, where size() - 1 would wrap around.
  for (std::size_t index = 0; index + 1 < printed.size(); ++index) {
    if (printed[index].text == "Portfolio" && printed[index + 1].text == "Cash") printed[index + 1].text = "Cash:";
  }
  // One spoilt heading takes the score from 1.0 to two thirds, a value binary floating point
  // cannot hold exactly, hence the tolerant comparison.
  EXPECT_DOUBLE_EQ(ROUTE_READER.detect(ocr_words(renamed)), 2.0 / 3.0);
  // Page 2 first: nothing of page 1's marks.
  EXPECT_EQ(ROUTE_READER.detect(ocr_words(fixture::without_page(document, 0))), 0.0);
}

using DocumentChange = std::function<fixture::Document(fixture::Document)>;
using WordsChange = std::function<WordDocument(WordDocument)>;

// Captures by value, so the strings outlive the temporaries passed in the variants table. The word
// is looked up when the change runs, in the document it is given.
DocumentChange text_replaced(std::size_t page, const std::string& from, const std::string& to) {
  return [=](fixture::Document document) {
    return fixture::with_text(document, page, fixture::word_index(document, page, from), to);
  };
}

// The dividend row's debit "$0.00" and its credit as one box.
fixture::Document debit_and_credit_boxed(fixture::Document document) {
  // Relies on the debit being the word just before the credit. The joined box then stands at the
  // debit's index, credit - 1, which the variant with two zeros uses.
  const std::size_t credit = fixture::word_index(document, 1, "$12.48");
  return fixture::merged(document, 1, credit - 1, credit);
}

// The activity header's box holding `caption` with its closing parenthesis cut.
WordDocument caption_cut(WordDocument words, const std::string& caption) {
  // Works on the boxes after OCR shaping, since the caption and its "($)" are separate words
  // before that.
  for (Word& box : words.pages.at(1).words) {
    if (box.text.find(caption + " ($)") == std::string::npos) continue;
    // Drops the last character of the box, so "Balance ($)" becomes "Balance ($".
    box.text.pop_back();
    // The raw text belongs to the box as it was before the edit, so it is cleared along with each
    // change of text.
    box.set_raw(std::nullopt);
  }
  return words;
}

// One case of the table. The defaults describe the unchanged statement passing, so an entry names
// only what differs from it. `document` is applied before OCR shaping and `words` after it.
struct Variant {
  std::string name;
  DocumentChange document = nullptr;
  WordsChange words = nullptr;
  // The exact expected list in the form reasons() gives; left empty, it demands that the reader
  // report nothing.
  std::vector<std::string> read_findings = {};
  std::string_view disposition = DISPOSITION_PASS;
  // A text the checks' findings hold, or empty.
  std::string check_finding = "";
  fixture::WealthsimpleInvestmentLedger ledger = fixture::wealthsimple_investment_ledger();
  std::optional<std::string> asserted_currency = "CAD";
  // Further assertions on the parsed statement, run last.
  std::function<void(const ParsedStatement&)> also = nullptr;
};

// A variant can fail at two stages. The reader may report a finding itself, or read without one
// and leave the shared checks to object: one cent more in a row is a readable figure, and only the
// comparison with the printed closing shows it.
TEST(WealthsimpleInvestment, VariantsReadAsTheyPrint) {
  fixture::WealthsimpleInvestmentLedger usd = fixture::wealthsimple_investment_ledger();
  usd.currency = "USD";
  const std::vector<Variant> variants = {
      {.name = "as printed"},
      {.name = "one cent more in one row",
       .document = text_replaced(1, "$12.48", "$12.49"),
       .disposition = DISPOSITION_FAILED,
       .check_finding = "value_disagrees_with_printed_closing"},
      // The recognised header box's right edge cuts the line's last, thin mark.
      {.name = "the header's closing parenthesis lost at the line's end",
       .words = [](WordDocument w) { return caption_cut(std::move(w), "Balance"); }},
      {.name = "a closing parenthesis lost inside the header",
       .words = [](WordDocument w) { return caption_cut(std::move(w), "Credit"); },
       .read_findings = {"no_transaction_page"},
       .disposition = DISPOSITION_FAILED},
      {.name = "the debit and the credit in one box",
       .document = debit_and_credit_boxed,
       .also =
           [](const ParsedStatement& statement) {
             // Inside a lambda a failed ASSERT leaves only the lambda, which is enough here to
             // protect rows[2].
             ASSERT_EQ(statement.rows.size(), 7u);
             const ReadRow& dividend = statement.rows[2];
             ASSERT_TRUE(dividend.credit().has_value());
             EXPECT_EQ(dividend.credit()->value(), Decimal::from_text("12.48"));
             EXPECT_EQ(dividend.credit()->rule(), "money.figure_beside_zero");
             // The value holds the chosen figure alone, while the raw text keeps both as printed.
             EXPECT_EQ(dividend.credit()->raw_text(), "$0.00 $12.48");
           }},
      {.name = "two zeros in one box",
       .document =
           [](fixture::Document d) {
             // The index is taken before the boxes are joined, while "$12.48" is still a word of
             // its own. With two zeros there is no single figure to choose, so the row is reported
             // instead of being read as zero.
             const std::size_t debit = fixture::word_index(d, 1, "$12.48") - 1;
             return fixture::with_text(debit_and_credit_boxed(d), 1, debit, "$0.00 $0.00");
           },
       .read_findings = {"row_figure_unreadable:grammar@2"},
       .disposition = DISPOSITION_FAILED},
      {.name = "the allocation's closing caption as two boxes",
       .words =
           [](WordDocument w) {
             // Splits one box in two. The second is a full copy moved 24 points right and the
             // first is cut to 20 points wide, which leaves 4 points between the first box's right
             // edge and the second's left edge.
             std::vector<Word>& boxes = w.pages.at(0).words;
             for (std::size_t index = 0; index < boxes.size(); ++index) {
               if (boxes[index].text != "Total Portfolio") continue;
               Word second = boxes[index];
               // The copy would otherwise share its id with the first box.
               second.word_id = std::string(second.word_id) + "b";
               second.text = "Portfolio";
               second.set_raw(std::nullopt);
               second.x0 += 24.0;
               boxes[index].text = "Total";
               boxes[index].set_raw(std::nullopt);
               boxes[index].x1 = boxes[index].x0 + 20.0;
               // Inserted straight after the first half to keep the reading order. The loop ends
               // at once, so the new box is not visited.
               boxes.insert(boxes.begin() + static_cast<std::ptrdiff_t>(index) + 1, second);
               break;
             }
             return w;
           },
       .disposition = DISPOSITION_FAILED,
       .check_finding = "unaccounted_money_words"},
      {.name = "a second closing cash balance",
       .document =
           [](fixture::Document d) {
             // The caption and its figure are given the same height, 346, so they print as one
             // line. Neither closing balance is preferred: the line is reported as ambiguous.
             d = fixture::with_stray_word(d, 0, fixture::left("Closing Cash Balance", 40, 346));
             return fixture::with_stray_word(d, 0, fixture::right("$1.00", 230, 346));
           },
       .read_findings = {"summary_line_ambiguous:closing_balance@1"},
       .disposition = DISPOSITION_FAILED},
      {.name = "a statement in US dollars", .ledger = usd, .asserted_currency = std::nullopt,
       .also =
           [](const ParsedStatement& statement) {
             ASSERT_TRUE(statement.identity.currency.has_value());
             EXPECT_EQ(statement.identity.currency->value(), "USD");
           }},
      {.name = "page 1's marker on its fourth line, beside the captions",
       .document =
           [](fixture::Document d) { return fixture::shifted(d, 0, fixture::word_index(d, 0, "1/2"), 0, -76); },
       .read_findings = {"page_marker_unreadable"},
       .disposition = DISPOSITION_FAILED},
  };
  for (const Variant& variant : variants) {
    // Names the variant in each failure message, as all of them share the assertions below.
    SCOPED_TRACE(variant.name);
    fixture::Document document = fixture::wealthsimple_investment_statement(variant.ledger);
    // An unset std::function tests false, so a variant without a change keeps the fixture as
    // generated.
    if (variant.document) document = variant.document(document);
    WordDocument words = ocr_words(document);
    if (variant.words) words = variant.words(words);
    const std::vector<ParsedStatement> parsed = ROUTE_READER.read(words);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(reasons(parsed.front()), variant.read_findings);
    // The checks get the same changed words the reader saw, so boxes the reader left unaccounted
    // for can be found.
    const StatementResult result = checked(words, parsed.front(), variant.asserted_currency);
    EXPECT_EQ(result.disposition, variant.disposition) << findings(result);
    // Matched as a part of the joined findings text, so further findings do not fail the variant.
    if (!variant.check_finding.empty()) {
      EXPECT_NE(findings(result).find(variant.check_finding), std::string::npos) << findings(result);
    }
    if (variant.also) variant.also(parsed.front());
  }
}

}  // namespace
}  // namespace cw::wealthsimple_investment
