/*
 * Tests the checks that hold a reading against the words of its document: values must rederive
 * from their words, figure words must not be used twice, money words must not be left over, and
 * pages, word confirmation and row dates must be consistent. Tests build a StatementSheet, often
 * edit its statement directly to break one rule, and call a single check. Several checks take the
 * list that values() collects from the statement, so it has to be collected after such edits.
 * tail_rows yields the row indexes that dates_check admits after the period end, and the final
 * test runs everything through integrity.
 */
#include "engine/checks/integrity.h"

#include <gtest/gtest.h>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::test_reader;
using checks_test::ymd;

// Values are collected anew on each call, so a test can change a control between two calls and see
// the effect in the second.
CheckResult run_provenance(StatementSheet& sheet, const Reader& reader) {
  return provenance_check(values(sheet.statement()), sheet.statement(), reader);
}
CheckResult run_injectivity(StatementSheet& sheet) {
  return injectivity_check(values(sheet.statement()), sheet.statement());
}

// Word, figure and rule are chosen separately, which lets a test record a figure that its word
// does not give.
MoneyValue money_on(const Word& word, std::string_view value, std::string_view rule = MONEY_SIGNED_SUFFIX) {
  return MoneyValue::make({.value = Decimal::from_text(value), .words = {word}, .rule = std::string(rule)});
}

// --- provenance ---

TEST(Provenance, EverythingRederivesPasses) {
  StatementSheet sheet;
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "10.00", "90.00");
  sheet.add_count("printed_debit_count", 1);
  EXPECT_EQ(run_provenance(sheet, test_reader()),
            (CheckResult{.check_id = "integrity.provenance_completeness", .status = "PASS"}));
}

TEST(Provenance, UnknownRuleIsAFailingValue) {
  StatementSheet sheet;
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "10.00");
  sheet.add_control("closing_balance", "10.00");
  auto& control = sheet.statement().controls.back();
  // Word and figure stay as they were and only the rule name changes. A rule that cannot be found
  // is counted as a value that does not rederive, next to the row's values, which still pass.
  control.value = money_on(std::get<MoneyValue>(control.value).words().front(), "10.00", "money.no_such_rule");
  EXPECT_EQ(run_provenance(sheet, test_reader()), (CheckResult{.check_id = "integrity.provenance_completeness",
                                                               .status = "FAIL",
                                                               .reason = "value_does_not_rederive",
                                                               .detail = "values=1;dates=0"}));
}

TEST(Provenance, FiguresAreComparedAsNumbers) {
  struct Case {
    const char* why;
    const char* printed;
    const char* recorded;
    const char* rule;
    const char* detail;  // none: passes
  };
  // 1,234.50 and 1234.5 are the same number and pass, while 1234.05 is not. The third figure
  // equals its text, yet fails because the grammar does not accept 12.5. The fourth shows that
  // rule names are matched with their case.
  const Case cases[] = {
      {"1,234.50 recorded as 1234.5", "1,234.50", "1234.5", "money.signed_suffix", nullptr},
      {"a different figure", "1,234.50", "1234.05", "money.signed_suffix", "values=1;dates=0"},
      {"the grammar refuses the text", "12.5", "12.5", "money.signed_suffix", "values=1;dates=0"},
      {"the rule name differs in case", "1.00", "1.00", "Money.Signed_Suffix", "values=1;dates=0"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    StatementSheet sheet;
    sheet.add_control("closing_balance", "1.00");
    auto& control = sheet.statement().controls.back();
    // The control added above only provides a slot. Its value is replaced by one that points at a
    // new word carrying the case's text.
    control.value = money_on(sheet.line_word(entry.printed, 1), entry.recorded, entry.rule);
    const CheckResult result = run_provenance(sheet, test_reader());
    if (entry.detail == nullptr) {
      EXPECT_EQ(result.status, "PASS");
    } else {
      EXPECT_EQ(result.detail, entry.detail);
    }
  }
}

TEST(Provenance, CountRederivesUnderItsGrammar) {
  StatementSheet sheet;
  sheet.add_count("printed_credit_count", 12);
  EXPECT_EQ(run_provenance(sheet, test_reader()).status, "PASS");
  auto& control = sheet.statement().controls.back();
  // The words are copied out of the value being replaced, so only the figure changes: the printed
  // 12 no longer gives the recorded 13.
  control.value =
      CountValue::make({.value = 13, .words = std::get<CountValue>(control.value).words().copies(), .rule = "count.integer"});
  EXPECT_EQ(run_provenance(sheet, test_reader()).detail, "values=1;dates=0");
}

TEST(Provenance, RowDatesMustRederive) {
  struct Case {
    const char* why;
    bool declares_row_dates;
    const char* printed;
    Date recorded;
    const char* detail;
  };
  // The first case fails although text and date agree, because the reader declares no row dates to
  // rederive them with. April has 30 days, so the 31st is refused and not moved to the recorded
  // 30th. A printed year must match the recorded one, and a date without a year takes it from the
  // period, here 01-05 in January 2026.
  const Case cases[] = {
      {"no declared row dates", false, "2026-01-05", ymd(2026, 1, 5), "values=0;dates=3"},
      {"an impossible printed day", true, "2026-04-31", ymd(2026, 4, 30), "values=0;dates=3"},
      {"printed year and recorded date differ", true, "2025-01-05", ymd(2026, 1, 5), "values=0;dates=3"},
      {"a year-less date placed in the period", true, "01-05", ymd(2026, 1, 5), nullptr},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    StatementSheet sheet;
    // The printed period is what supplies the year for the case whose date has none.
    sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31));
    // Three equal rows show that dates are counted per row: one bad date pattern gives dates=3,
    // while the amounts still rederive and leave values=0.
    for (int index = 0; index < 3; ++index) sheet.add_row(entry.printed, entry.recorded, true, "1.00");
    const CheckResult result = run_provenance(sheet, test_reader({.declares_row_dates = entry.declares_row_dates}));
    if (entry.detail == nullptr) {
      EXPECT_EQ(result.status, "PASS");
    } else {
      EXPECT_EQ(result.status, "FAIL");
      EXPECT_EQ(result.detail, entry.detail);
    }
  }
}

// --- injectivity ---

TEST(Injectivity, FinalBalanceRowSharingIsAllowedOnce) {
  StatementSheet sheet;
  const ReadRow& last = sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "10.00", "90.00");
  // The last row's balance word is reused for the closing balance below, as on a statement whose
  // closing figure is simply its final row balance.
  const Word balance_word = last.balance()->words().front();
  sheet.statement().controls.push_back(ReadControl{.control_id = "closing_balance",
                                                   .value = money_on(balance_word, "90.00"),
                                                   .locator = std::string(LOCATOR_FINAL_BALANCE_ROW)});
  EXPECT_EQ(run_injectivity(sheet), (CheckResult{.check_id = "integrity.injectivity", .status = "PASS"}));

  // A second located control on the same word is a second use.
  sheet.statement().controls.push_back(sheet.statement().controls.back());
  // The detail counts words, not uses: the row balance and two controls on one word still make
  // words=1.
  EXPECT_EQ(run_injectivity(sheet).detail, "words=1");
  sheet.statement().controls.pop_back();
  // One control on the same word now fails where it passed before, so the allowance depends on the
  // locator and not on the control's id or the word's place in the last row.
  sheet.statement().controls.back().locator = std::nullopt;
  EXPECT_EQ(
      run_injectivity(sheet),
      (CheckResult{
          .check_id = "integrity.injectivity", .status = "FAIL", .reason = "word_used_twice", .detail = "words=1"}));
}

TEST(Injectivity, CountsDistinctSharedWords) {
  StatementSheet sheet;
  const ReadRow& first = sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "10.00");
  // The word is copied before the next add_row, since growing the list of rows may invalidate the
  // reference to the first one.
  const Word one = first.amount().words().front();
  const ReadRow& second = sheet.add_row("2026-01-03", ymd(2026, 1, 3), true, "5.00");
  const Word two = second.amount().words().front();
  // This control points at the first row's amount word and has no locator to excuse the sharing.
  sheet.statement().controls.push_back(
      ReadControl{.control_id = "printed_debit_total", .value = money_on(one, "10.00")});
  EXPECT_EQ(run_injectivity(sheet).detail, "words=1");
  // Repeating the control id does not matter here, because this check looks only at words;
  // reader_contract_check is the one that reports a repeated id.
  sheet.statement().controls.push_back(
      ReadControl{.control_id = "printed_debit_total", .value = money_on(two, "5.00")});
  EXPECT_EQ(run_injectivity(sheet).detail, "words=2");
}

TEST(Injectivity, DatesAndDescriptionsMayShareAFigureWord) {
  StatementSheet sheet;
  const Word shared = sheet.line_word("10.00", 1);
  // One word serves as date, description and debit, but only the debit counts as a use of a
  // figure. Nothing is rederived in this test, so a date recorded on the text 10.00 does no harm.
  sheet.statement().rows.push_back(ReadRow::make(
      {.page = 1,
       .date =
           DateValue::make({.value = ymd(2026, 1, 2), .words = {shared}, .rule = std::string(checks_test::kDateRule)}),
       .description = TextValue::make({.value = "10.00", .words = {shared}, .rule = "text.as_printed"}),
       .debit = money_on(shared, "10.00"),
       .credit = std::nullopt}));
  EXPECT_EQ(run_injectivity(sheet).status, "PASS");
}

// --- coverage ---

TEST(Coverage, UnaccountedWordsByPageInAscendingOrder) {
  StatementSheet sheet;
  // These rows cause pages 1 and 4 to be claimed, and coverage looks for leftovers on claimed
  // pages only. The rows' own amounts are accounted for.
  for (int page : {1, 4}) sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "1.00", std::nullopt, page);
  // Page 4 gets a leftover before page 1 does, so the expected order 3.00, 2.00, 4.00 shows
  // sorting by page first, then the order in which words were put on the page. Page 4 is listed
  // once although it has two leftovers.
  sheet.line_word("2.00", 4);
  sheet.line_word("3.00", 1);
  sheet.line_word("4.00", 4);
  sheet.line_word("9.99", 2);  // page 2 is not claimed: never looked at
  const Coverage coverage = coverage_check(values(sheet.statement()), sheet.statement(), sheet.document());
  EXPECT_EQ(coverage.check, (CheckResult{.check_id = "integrity.coverage",
                                         .status = "FAIL",
                                         .reason = "unaccounted_money_words",
                                         .detail = "words=3;pages=1,4"}));
  std::vector<std::string> found;
  for (const Word& word : coverage.unaccounted) found.push_back(word.text);
  EXPECT_EQ(found, (std::vector<std::string>{"3.00", "2.00", "4.00"}));
}

TEST(Coverage, RowWordsLabelsAndExclusionsAccount) {
  StatementSheet sheet;
  sheet.add_control("closing_balance", "1.00");
  const Word in_row = sheet.line_word("5.00", 1);
  // Each money word on this sheet is accounted for by a different route: 1.00 as a control value,
  // 7.00 as the debit, 5.00 only through the row's word list, 8.00 as a control's label word and
  // 6.00 as an exclusion. Losing any one route would leave a word over and fail the check.
  sheet.statement().rows.push_back(ReadRow::make({.page = 1,
                                                  .date = sheet.date("2026-01-02", ymd(2026, 1, 2)),
                                                  .description = sheet.text("Fee"),
                                                  .debit = money_on(sheet.line_word("7.00", 1), "7.00"),
                                                  .credit = std::nullopt,
                                                  .words = {in_row}}));
  sheet.statement().controls.back().label_words.push_back(sheet.line_word("8.00", 1));
  sheet.statement().excluded.emplace_back(sheet.line_word("6.00", 1), "test.footer_average");
  const Coverage coverage = coverage_check(values(sheet.statement()), sheet.statement(), sheet.document());
  EXPECT_EQ(coverage.check.status, "PASS");
  EXPECT_EQ(coverage.check.detail, std::nullopt);
}

// A reader may read a recognised box as the words between its blanks: the box is
// accounted for by its pieces only when every figure among them is.
TEST(Coverage, BoxReadInPiecesByItsFigures) {
  struct Case {
    const char* why;
    std::vector<int> pieces_held;
    bool box_held;
    const char* status;
  };
  // The numbers are piece positions counted from zero, so the figures are pieces 1 and 2 and the
  // label is piece 0. Holding 0 and 2 fails although two pieces are held, because 12.00 is still
  // unread.
  const Case cases[] = {
      {"both figures read, the label not", {1, 2}, false, "PASS"},
      {"one figure read, the other left over", {1}, false, "FAIL"},
      {"the label and one figure read", {0, 2}, false, "FAIL"},
      {"nothing read", {}, false, "FAIL"},
      {"the box read whole", {}, true, "PASS"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    StatementSheet sheet("ocr");
    // The row gets page 1 claimed; without a claimed page the box would not be looked at and no
    // case could fail.
    sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "1.00");
    // Pieces 0, 1, 2: "REF", "12.00", "13.00".
    const Word box = sheet.put("REF 12.00 13.00", 1, 50, 300, 90, WordSource::kOcr);
    for (const int piece : item.pieces_held) {
      Word held = box;
      // A piece's id is the box's id, a dot and its position counted from one, so piece 1 ends in
      // ".2". The copy keeps the full text of the box, which means that only the id tells the
      // pieces apart.
      held.word_id = std::string(box.word_id) + "." + std::to_string(piece + 1);
      sheet.statement().excluded.emplace_back(held, "test.piece");
    }
    if (item.box_held) sheet.statement().excluded.emplace_back(box, "test.box");
    const Coverage coverage = coverage_check(values(sheet.statement()), sheet.statement(), sheet.document());
    EXPECT_EQ(coverage.check.status, item.status);
  }
}

// A word is accounted for by its id's text, whichever copy of the word a reading holds:
// a copy whose id was built anew from the same text counts, a near one does not.
TEST(Coverage, AnIdCountsByItsTextWhateverCopyHoldsIt) {
  struct Case {
    const char* why;
    const char* suffix;
    const char* status;
  };
  // An added "x" makes an id that belongs to no word on the page, so 5.00 is left over.
  const Case cases[] = {
      {"the same text held apart", "", "PASS"},
      {"one character more", "x", "FAIL"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    StatementSheet sheet;
    sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "1.00");
    Word held = sheet.line_word("5.00", 1);
    // The id is rebuilt from a fresh string, so the first case can match only by comparing text,
    // not by sharing the original id object.
    held.word_id = SharedText(std::string(held.word_id) + item.suffix);
    sheet.statement().excluded.emplace_back(held, "test.footer_average");
    EXPECT_EQ(coverage_check(values(sheet.statement()), sheet.statement(), sheet.document()).check.status,
              item.status);
  }
}

TEST(Coverage, ClaimedPageMissingFromTheDocumentIsSkipped) {
  StatementSheet sheet;
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "1.00");
  // Coverage passes over a claimed page that the document lacks; reader_contract_check reports
  // that situation as page_outside_document.
  sheet.statement().pages.push_back(9);
  EXPECT_EQ(coverage_check(values(sheet.statement()), sheet.statement(), sheet.document()).check.status, "PASS");
}

// --- route confirmation ---

TEST(Route, UnconfirmedWordsByWhatTheyFeed) {
  struct Case {
    const char* why;
    const char* acquisition;
    bool description_unconfirmed;
    bool amount_unconfirmed;
    CheckResult expected;
  };
  // An unconfirmed description word does not fail the check, but it is still counted in the
  // detail. An unconfirmed amount word fails, and the acquisition selects the reason: both OCR
  // routes give ocr_passes_disagree, the confirmed text layer gives route_unconfirmed_value. Once
  // there is a detail it carries both counts, even when one is zero.
  const Case cases[] = {
      {"all confirmed", "text_layer", false, false, {.check_id = "integrity.route_confirmation", .status = "PASS"}},
      {"only a description word",
       "text_layer",
       true,
       false,
       {.check_id = "integrity.route_confirmation", .status = "PASS", .detail = "words=0;description_words=1"}},
      {"an amount word on OCR",
       "ocr",
       false,
       true,
       {.check_id = "integrity.route_confirmation",
        .status = "FAIL",
        .reason = "ocr_passes_disagree",
        .detail = "words=1;description_words=0"}},
      {"an amount word on the declared OCR route",
       "ocr_text_layer_refused",
       false,
       true,
       {.check_id = "integrity.route_confirmation",
        .status = "FAIL",
        .reason = "ocr_passes_disagree",
        .detail = "words=1;description_words=0"}},
      {"an amount word on a confirmed text layer",
       "text_layer_ocr_confirmed",
       true,
       true,
       {.check_id = "integrity.route_confirmation",
        .status = "FAIL",
        .reason = "route_unconfirmed_value",
        .detail = "words=1;description_words=1"}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    StatementSheet sheet(entry.acquisition);
    // The last argument of put says that the word is confirmed, hence the negation of the case's
    // flag.
    const Word description =
        sheet.put("Coffee", 1, 120.0, 600.0, 30.0, WordSource::kText, !entry.description_unconfirmed);
    const Word amount = sheet.put("4.00", 1, 300.0, 600.0, 30.0, WordSource::kText, !entry.amount_unconfirmed);
    // The description lists its word twice while the cases expect description_words=1, so a word
    // is counted once however often a value holds it.
    sheet.statement().rows.push_back(ReadRow::make(
        {.page = 1,
         .date = sheet.date("2026-01-02", ymd(2026, 1, 2)),
         .description =
             TextValue::make({.value = "Coffee", .words = {description, description}, .rule = "text.as_printed"}),
         .debit = money_on(amount, "4.00"),
         .credit = std::nullopt}));
    EXPECT_EQ(route_check(values(sheet.statement()), sheet.statement(), sheet.document()), entry.expected);
  }
}

// --- reader contract ---

TEST(ReaderContract, ViolationsSortedAndDistinct) {
  StatementSheet sheet;
  sheet.add_control("closing_balance", "1.00");
  sheet.add_control("closing_balance", "1.00");
  // This box sits on page 3, which the page list set below does not include.
  sheet.add_count("printed_debit_count", 0, 3);
  // The lists are assigned after the adds so that they replace whatever pages the sheet recorded
  // while it was being filled.
  sheet.statement().pages = {1};
  sheet.statement().transaction_pages = {1};
  // The two closing balances form one violation and the page-3 box the other. They are joined in
  // alphabetical order, not in the order in which they were added.
  EXPECT_EQ(reader_contract_check(sheet.statement(), sheet.document()),
            (CheckResult{.check_id = "integrity.reader_contract",
                         .status = "FAIL",
                         .reason = "reader_contract_violated",
                         .detail = "control_outside_statement;duplicate_control=closing_balance"}));
}

TEST(ReaderContract, EachElementTest) {
  struct Case {
    const char* why;
    std::vector<int> pages;
    std::vector<int> transaction_pages;
    const char* detail;  // none: passes
  };
  // The sheet prints a row on page 1 and a page-2 box; the document has pages 1 and 2.
  const Case cases[] = {
      {"a claimed page the document lacks", {1, 2, 5}, {1}, "page_outside_document"},
      {"a transaction page not claimed", {2}, {1}, "transaction_page_not_claimed"},
      {"a row off the transaction pages", {1, 2}, {2}, "row_outside_transaction_pages"},
      {"a box on an unclaimed page", {1}, {1}, "control_outside_statement"},
      {"all held", {1, 2}, {1}, nullptr},
  };
  // The sheet is the same for each case and only the page lists change, which isolates one
  // violation at a time. With pages {2} and transaction pages {1}, for example, the row on page 1
  // and the box on page 2 are both in place, and only the unclaimed transaction page is wrong. The
  // closing balance has no page, so it is never outside the statement.
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    StatementSheet sheet;
    sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "1.00", std::nullopt, 1);
    sheet.add_count("printed_debit_count", 0, 2);
    sheet.add_control("closing_balance", "1.00");
    sheet.statement().pages = entry.pages;
    sheet.statement().transaction_pages = entry.transaction_pages;
    const CheckResult result = reader_contract_check(sheet.statement(), sheet.document());
    if (entry.detail == nullptr) {
      EXPECT_EQ(result, (CheckResult{.check_id = "integrity.reader_contract", .status = "PASS"}));
    } else {
      EXPECT_EQ(result.detail, entry.detail);
    }
  }
}

TEST(ReaderContract, DuplicatesArePerIdAndPage) {
  StatementSheet sheet;
  // Three boxes share an id but sit on page 1, on page 2 and on no page, so no id and page pair
  // repeats.
  sheet.add_control("printed_debit_total", "1.00", 1);
  sheet.add_control("printed_debit_total", "1.00", 2);
  sheet.add_control("printed_debit_total", "1.00");
  EXPECT_EQ(reader_contract_check(sheet.statement(), sheet.document()).status, "PASS");
  // Now both the page-1 and the page-2 box are repeated, yet the detail names the id once because
  // equal violations are merged.
  sheet.add_control("printed_debit_total", "1.00", 1);
  sheet.add_control("printed_debit_total", "1.00", 2);
  EXPECT_EQ(reader_contract_check(sheet.statement(), sheet.document()).detail, "duplicate_control=printed_debit_total");
}

TEST(ReaderContract, EmptyStatementHolds) {
  StatementSheet sheet;
  EXPECT_EQ(reader_contract_check(sheet.statement(), sheet.document()).status, "PASS");
}

// --- dates in period and the tail ---

StatementSheet january_with_rows(std::initializer_list<Date> dates) {
  StatementSheet sheet;
  sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31));
  // Rows are added in the order of the list, so a row's index is the position of its date; the
  // tail tests rely on this.
  for (const Date& date : dates) sheet.add_row(iso(date), date, true, "1.00");
  return sheet;
}

TEST(Dates, BoundsAreInsideAndTheTailIsAdmitted) {
  StatementSheet sheet = january_with_rows({ymd(2026, 1, 1), ymd(2026, 1, 31), ymd(2026, 2, 1)});
  // The first two rows lie exactly on the bounds and count as inside. With an empty tail only the
  // row of February 1 is outside, which gives rows=1.
  EXPECT_EQ(dates_check(sheet.statement(), {}).detail, "rows=1");
  // The tail holds row indexes counted from zero, so 2 is the February 1 row. Admitting it turns
  // the result into a pass, but the detail still reports it.
  const std::vector<int> tail = {2};
  EXPECT_EQ(
      dates_check(sheet.statement(), tail),
      (CheckResult{.check_id = "integrity.dates_in_period", .status = "PASS", .detail = "row_dated_after_period=1"}));
}

TEST(Dates, RowBeforeTheStartIsOutside) {
  // The day before the start fails just as a day after the end does when no tail is given.
  StatementSheet sheet = january_with_rows({ymd(2025, 12, 31)});
  EXPECT_EQ(dates_check(sheet.statement(), {}), (CheckResult{.check_id = "integrity.dates_in_period",
                                                             .status = "FAIL",
                                                             .reason = "row_date_outside_period",
                                                             .detail = "rows=1"}));
}

TEST(Dates, PeriodNotReadOrReversed) {
  StatementSheet unread;
  unread.add_row("2026-01-02", ymd(2026, 1, 2), true, "1.00");
  // The row's date cannot be judged without a period, so the check does not run at all instead of
  // passing or failing.
  EXPECT_EQ(dates_check(unread.statement(), {}),
            (CheckResult{.check_id = "integrity.dates_in_period", .status = "NOT_RUN", .reason = "period_not_read"}));
  StatementSheet reversed;
  reversed.print_identity(ymd(2026, 2, 1), ymd(2026, 1, 31));
  // This sheet has no rows, so the failure comes from the period itself.
  EXPECT_EQ(dates_check(reversed.statement(), {}),
            (CheckResult{
                .check_id = "integrity.dates_in_period", .status = "FAIL", .reason = "period_start_after_period_end"}));
  EXPECT_TRUE(tail_rows(reversed.statement(), 1).empty());
}

TEST(TailRows, OnlyTheDeclaredDaysAfterTheEnd) {
  StatementSheet sheet = january_with_rows({ymd(2026, 1, 31), ymd(2026, 2, 1), ymd(2026, 2, 2), ymd(2026, 2, 1)});
  // The period ends on January 31, so a tail of one day covers February 1 only. Rows 1 and 3
  // qualify and are returned in row order, row 0 is still inside the period, and February 2 comes
  // too late.
  EXPECT_EQ(tail_rows(sheet.statement(), 1), (std::vector<int>{1, 3}));
  // Zero declared days admit no row, even one dated the day after the end.
  EXPECT_TRUE(tail_rows(sheet.statement(), 0).empty());
  StatementSheet no_period;
  no_period.add_row("2026-02-01", ymd(2026, 2, 1), true, "1.00");
  // Without a period end there is nothing to count the tail from, so the result is empty.
  EXPECT_TRUE(tail_rows(no_period.statement(), 1).empty());
}

// --- the report ---

TEST(Integrity, SixChecksInOrderWithExclusions) {
  StatementSheet sheet;
  // No row is added here, so the page is claimed by hand; coverage would otherwise skip it and
  // never find 12.34.
  sheet.statement().pages = {1};
  sheet.add_page(1);
  const Word footer = sheet.line_word("Average", 1);
  sheet.statement().excluded.emplace_back(footer, "test.footer_average");
  // This word is neither read nor excluded, so it is the one the report must list as unaccounted.
  sheet.line_word("12.34", 1);
  const IntegrityReport report = integrity(sheet.statement(), sheet.document(), test_reader(), {});
  std::vector<std::string> ids;
  for (const CheckResult& check : report.checks) ids.push_back(check.check_id);
  // The order is part of what is tested, and a check is listed even if it could not run: no period
  // was printed, yet dates_in_period is still there.
  EXPECT_EQ(ids, (std::vector<std::string>{"integrity.provenance_completeness", "integrity.injectivity",
                                           "integrity.coverage", "integrity.route_confirmation",
                                           "integrity.reader_contract", "integrity.dates_in_period"}));
  ASSERT_EQ(report.unaccounted.size(), 1u);
  // The shape writes each digit as 9 and keeps the point, so 12.34 becomes 99.99.
  EXPECT_EQ(report.unaccounted[0].shape, "99.99");
  // An exclusion is reported as the word's id with the reason it was excluded under.
  EXPECT_EQ(report.exclusions,
            (std::vector<std::pair<std::string, std::string>>{{std::string(footer.word_id), "test.footer_average"}}));
  // Exclusions made in the statement do not show up as exclusion decisions; the two lists are
  // separate.
  EXPECT_TRUE(report.exclusion_decisions.empty());
}

}  // namespace
}  // namespace cw::statement_checks
