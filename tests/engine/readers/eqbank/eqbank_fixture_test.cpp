// The EQ Bank reader on generated statements, judged by the shared checks: the
// statement as printed passes; each variant reads as it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/checks/check_statement.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/readers/eqbank/internal/eqbank_account.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_eq_bank.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/run_findings.h"

namespace cw::eqbank_account {
namespace {

using testing::findings;

// Keeps the order and any repeats, so comparing the whole list also catches a finding that is
// reported twice or was not expected.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) out.push_back(finding.reason);
  return out;
}

TEST(EqBankFixture, GeneratedStatementReadsAndPasses) {
  const WordDocument words = fixture::to_word_document(fixture::eq_bank_statement(fixture::eq_bank_ledger()));
  EXPECT_EQ(READER.detect(words), 1.0);
  const std::vector<ParsedStatement> parsed = READER.read(words);
  ASSERT_EQ(parsed.size(), 1u);
  const ParsedStatement& statement = parsed.front();
  EXPECT_EQ(reasons(statement), std::vector<std::string>{});
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  ASSERT_EQ(statement.rows.size(), 9u);
  // The description spans two printed lines; the reader joins the wrapped e-mail line to the date
  // line's text with " | ".
  EXPECT_EQ(statement.rows[1].description().value(), "Interac e-Transfer from | jordan.lee@example.com");
  EXPECT_EQ(statement.rows[8].date().value(), *make_date(2025, 2, 1));
  EXPECT_EQ(statement.controls.size(), 4u);
  // One word is set aside under a named rule instead of becoming part of a row or a control.
  ASSERT_EQ(statement.excluded.size(), 1u);
  EXPECT_EQ(statement.excluded[0].second, EXCLUDE_INTEREST_PANEL);
  const StatementResult result = check_statement(statement, READER, words, RunContext{}, "document_1", "CAD");
  EXPECT_EQ(result.disposition, DISPOSITION_PASS) << findings(result);
}

using Mutation = std::function<fixture::Document(fixture::Document)>;

// Every word of page `page` on the baseline of the word printing `text` moved by `dy`.
Mutation line_moved(std::size_t page, const std::string& text, double dy) {
  // Captures by copy because the returned function is called after the arguments are gone. A
  // negative dy moves the line down the page: the e-mail line starts 4.5 points under its date
  // line, so -7.5 puts it 12.0 points away and -8.0 puts it 12.5 away.
  return [=](fixture::Document document) {
    // Copied before the loop, since the loop also moves the word it was taken from; a reference
    // would change midway and the rest of the line would stop matching.
    const double baseline = document.pages[page].words[fixture::word_index(document, page, text)].baseline;
    for (fixture::TextItem& word : document.pages[page].words) {
      // Words at x 300 or further right keep their place even on the same baseline. The exact
      // comparison of doubles works because it tests a stored value against an untouched copy of
      // it.
      if (word.baseline == baseline && word.x < 300) word.baseline += dy;
    }
    return document;
  };
}

Mutation text_replaced(std::size_t page, const std::string& from, const std::string& to) {
  return [=](fixture::Document document) {
    return fixture::with_text(document, page, fixture::word_index(document, page, from), to);
  };
}

// A word printed beside the one printing `beside`, on its baseline, at `x`.
Mutation word_added(std::size_t page, const std::string& beside, const std::string& text, double x) {
  return [=](fixture::Document document) {
    const fixture::TextItem& anchor = document.pages[page].words[fixture::word_index(document, page, beside)];
    // Takes the neighbour's size as well as its baseline, so the added word differs from printed
    // text of that line only in its content and position.
    return fixture::with_stray_word(document, page, fixture::TextItem{.text = text, .x = x, .baseline = anchor.baseline, .size = anchor.size});
  };
}

// One change to the generated statement and what must follow from it. The read finding is compared
// as the complete list, while the check finding only has to occur somewhere in the findings text.
struct Variant {
  std::string name;
  Mutation mutate;
  // The reader's one finding, or empty.
  std::string read_finding;
  // A text the checks' findings hold, or empty.
  std::string check_finding;
  // A view, so the text it refers to must outlive the table, as the disposition constants do.
  std::string_view disposition;
};

TEST(EqBankFixture, MutatedStatementsReadAsTheyPrint) {
  // Several entries bracket a limit from both sides: a wrapped line passes at 12.0 points and
  // fails at 12.5, and interest dated Feb 1 passes as printed while Feb 2 fails. When changing a
  // limit in the reader or the checks, move both entries of its pair.
  const std::vector<Variant> variants = {
      {"as printed", [](fixture::Document d) { return d; }, "", "", DISPOSITION_PASS},
      {"interest dated two days after the period end", text_replaced(1, "Feb 1", "Feb 2"), "",
       "row_date_outside_period", DISPOSITION_FAILED},
      // The e-mail line of the Jan 6 row, 4.5 points under its date line, moved further down.
      {"a wrapped line 12.0 points from its date line", line_moved(0, "jordan.lee@example.com", -7.5), "", "",
       DISPOSITION_PASS},
      {"a wrapped line 12.5 points from its date line", line_moved(0, "jordan.lee@example.com", -8.0),
       "unreadable_line", "", DISPOSITION_FAILED},
      {"a wrapped line printing a figure", word_added(0, "jordan.lee@example.com", "$5.00", 250), "unreadable_line", "",
       DISPOSITION_FAILED},
      {"a withdrawal without its minus", text_replaced(0, "-$142.18", "$142.18"), "row_figure_unreadable", "",
       DISPOSITION_FAILED},
      {"a figure 8.5 points off its column",
       [](fixture::Document d) { return fixture::shifted(d, 0, fixture::word_index(d, 0, "-$142.18"), -8.5); },
       "ambiguous_row", "", DISPOSITION_FAILED},
      {"a page without a header printing a stray figure",
       [](fixture::Document d) {
         // Appended after the two printed pages, so their rows and header are untouched and the
         // findings come from the new page alone.
         d.pages.push_back(fixture::Page{});
         d.pages.back().words = {fixture::TextItem{.text = "Wire", .x = 50, .baseline = 700, .size = 8},
                                 fixture::TextItem{.text = "fee", .x = 70, .baseline = 700, .size = 8},
                                 fixture::TextItem{.text = "$15.00", .x = 90, .baseline = 700, .size = 8}};
         return d;
       },
       // Coverage counts every claimed page, so the figure also stays unaccounted.
       "page_not_read", "unaccounted_money_words", DISPOSITION_FAILED},
      {"total interest beside a year", word_added(0, "Total interest", "2025", 480), "interest_panel_ambiguous", "",
       DISPOSITION_FAILED},
      {"the opening balance label in two words",
       [](fixture::Document d) {
         const std::size_t index = fixture::word_index(d, 0, "Opening balance");
         // Copied before the label is shortened, so the second word inherits the position and size
         // of the original label.
         fixture::TextItem second = d.pages[0].words[index];
         d = fixture::with_text(d, 0, index, "Opening");
         second.text = "balance";
         // Shifted right to stand beside "Opening" on the same baseline. No single word then
         // prints the full label; the reader reports nothing, and the missing control only
         // surfaces in the checks.
         second.x += 40;
         return fixture::with_stray_word(d, 0, second);
       },
       "", "required_control_missing", DISPOSITION_FAILED},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    // Each variant starts from a freshly generated statement, so changes never add up across the
    // table.
    const WordDocument words =
        fixture::to_word_document(variant.mutate(fixture::eq_bank_statement(fixture::eq_bank_ledger())));
    // Relies on the reader returning a statement even for input it cannot fully read; the problem
    // is then told by a finding. The statement is copied out because the returned vector is a
    // temporary.
    const ParsedStatement statement = READER.read(words).front();
    EXPECT_EQ(reasons(statement),
              variant.read_finding.empty() ? std::vector<std::string>{} : std::vector<std::string>{variant.read_finding});
    const StatementResult result = check_statement(statement, READER, words, RunContext{}, "document_1", "CAD");
    EXPECT_EQ(result.disposition, variant.disposition) << findings(result);
    // An empty expectation is not a claim that the checks found nothing; for those variants only
    // the disposition and the read findings are pinned.
    if (!variant.check_finding.empty()) {
      EXPECT_NE(findings(result).find(variant.check_finding), std::string::npos) << findings(result);
    }
  }
}

// Detection needs the header on page 1: a table that starts on page 2 leaves the
// document to no reader, although it would read.
TEST(EqBankFixture, RegisteredUnderItsName) {
  const auto entries = registry_entries();
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [](const RegistryEntry& entry) { return entry.name == "EQBANK_ACCOUNT"; });
  ASSERT_NE(found, entries.end());
  // Compares addresses, not ids: the registry must hold this very instance.
  EXPECT_EQ(found->reader, &READER);
  // The reader must also be offered on the route where OCR confirms the text layer, or such
  // statements could not be detected as its own.
  const auto candidates = candidate_readers("text_layer_ocr_confirmed");
  EXPECT_NE(std::find(candidates.begin(), candidates.end(), &READER), candidates.end());
}

TEST(EqBankFixture, ATableStartingOnPageTwoIsNotDetected) {
  fixture::EqBankLedger ledger = fixture::eq_bank_ledger();
  // Empties the first page's rows but keeps the page itself, so the remaining rows are still
  // printed on page 2.
  ledger.pages.front().clear();
  fixture::Document document = fixture::eq_bank_statement(ledger);
  // Clearing the rows does not remove the table's heading from page 1, so its words and all that
  // stands on baseline 500.0 are erased here.
  std::erase_if(document.pages[0].words, [](const fixture::TextItem& word) {
    return word.text == "Activity" || word.text == "details" || word.baseline == 500.0;
  });
  const WordDocument words = fixture::to_word_document(document);
  // The intact statement scores 1.0; without the header on page 1 a third of the score is lost.
  EXPECT_DOUBLE_EQ(READER.detect(words), 2.0 / 3.0);
  const Detection detection = detect(words, candidate_readers("text_layer"));
  // Two thirds is not enough to be chosen, and no other text layer reader takes the document
  // either, so detection returns no reader and gives a reason.
  EXPECT_EQ(detection.reader, nullptr);
  EXPECT_EQ(detection.reason, std::optional<std::string>("reader_not_available"));
}

}  // namespace
}  // namespace cw::eqbank_account
