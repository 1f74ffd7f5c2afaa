// The reader's frame on hand-placed pages: the header that calibrates a page, the
// three detection marks, the identity and summary panel of page 1, and what a page
// without a table may print.
#include <gtest/gtest.h>

#include "engine/readers/eqbank/internal/eqbank_account.h"
#include "tests/engine/readers/eqbank/eqbank_words.h"

namespace cw::eqbank_account {
namespace {

using testing::eq_ending_at;
using testing::eq_header;
using testing::eq_row;
using testing::eq_words;
using testing::kBal;
using testing::kIn;
using testing::kOut;
using testing::word_at;
using testing::word_document;

// Words stay in the order the lines are passed, with nothing sorted by height, so a test must list
// its lines in the order it wants them on the page. The result is one flat page; splitting it back
// into lines is left to the reader.
std::vector<Word> joined(std::vector<std::vector<Word>> lines) {
  std::vector<Word> words;
  for (auto& line : lines) words.insert(words.end(), line.begin(), line.end());
  return words;
}

// It starts at x 330, the same left edge as the right panel in summarise, and counts as one of the
// three detection marks. The "#" is a word of its own, so the line has four words.
std::vector<Word> account_line(double y0 = 720) { return eq_words(y0, 330, {"HISA", "Account", "#", "123-456-789"}); }
// Seven words, 14 points under the account line so that the two do not merge into one. Tests that
// expect rows include it because a printed row date has no year: without a period, "Jan 9" cannot
// be dated.
std::vector<Word> period_line(double y0 = 706) {
  return eq_words(y0, 330, {"January", "1,", "2025", "to", "January", "31,", "2025"});
}
// A detection mark only while these three words are the whole line. Its default height of 640
// keeps it clear of the default table header at 600.
std::vector<Word> heading(double y0 = 640) { return eq_words(y0, 50, {"Your", "activity", "summary"}); }

// The expected numbers follow from eq_header: "Description" starts at 110, and "Withdrawals" is 40
// wide and ends at 400, so it starts at 360 and the amount zone begins 20 points left of that, at
// 340. The three column positions are the captions' right edges, and header_y is their y0.
TEST(EqBankFrame, HeaderCalibratesOnlyTheFiveCaptions) {
  const std::optional<Columns> columns = header(eq_header(600));
  ASSERT_TRUE(columns.has_value());
  EXPECT_EQ(*columns, (Columns{.description_x0 = 110,
                               .amount_zone_x0 = 340,
                               .out_x1 = kOut,
                               .in_x1 = kIn,
                               .balance_x1 = kBal,
                               .header_y = 600}));
  // The ">" after "Balance" is optional as long as it is part of the same word; both spellings
  // must give identical columns.
  EXPECT_EQ(header(eq_header(600, "Balance")), columns);
  std::vector<Word> split = eq_header(600, "Balance");
  // As a word of its own the ">" makes a sixth word on the line, and that alone refuses the
  // header.
  split.push_back(word_at(">", 565, 600, 5));
  std::vector<Word> reordered = eq_header(600);
  // Only the texts are swapped and the positions stay, so this line fails on caption order and not
  // on geometry.
  std::swap(reordered[2].text, reordered[3].text);
  std::vector<Word> extra = eq_header(600);
  extra.insert(extra.begin() + 2, word_at("Cheque", 200, 600));
  for (const auto& line : {split, reordered, extra}) EXPECT_EQ(header(line), std::nullopt);
}

// The marks are the account line, the heading and the table header, each worth a third. The
// acquisition route is a gate over them: a page with all three still scores 0 when its text came
// by a route the reader does not take.
TEST(EqBankFrame, DetectionCountsThreeMarksOnPageOne) {
  struct Case {
    std::string name;
    std::vector<std::vector<Word>> pages;
    std::string acquisition;
    double score;
  };
  // The extra word shares the heading's y0 of 640, so the line has four words and is no longer the
  // heading. Its case leaves out the header as well, which leaves the account line alone and a
  // score of 1/3.
  std::vector<Word> crowded = heading();
  crowded.push_back(word_at("today", 200, 640));
  const std::vector<Case> cases = {
      {"all three marks", {joined({account_line(), heading(), eq_header()})}, "text_layer", 1.0},
      {"the confirmed text route", {joined({account_line(), heading(), eq_header()})}, "text_layer_ocr_confirmed", 1.0},
      {"no header", {joined({account_line(), heading()})}, "text_layer", 2.0 / 3.0},
      {"the heading line prints more", {joined({account_line(), crowded})}, "text_layer", 1.0 / 3.0},
      {"marks on page 2 count for nothing", {joined({account_line(), heading()}), eq_header()}, "text_layer", 2.0 / 3.0},
      {"acquired by OCR", {joined({account_line(), heading(), eq_header()})}, "ocr", 0.0},
      {"on the refused text route", {joined({account_line(), heading(), eq_header()})}, "ocr_text_layer_refused", 0.0},
      {"no pages", {}, "text_layer", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Thirds have no exact binary form, so the scores are compared with a few units of rounding
    // allowed.
    EXPECT_DOUBLE_EQ(detect(word_document(c.pages, c.acquisition)), c.score);
  }
}

// The page holds decoys. "Equitable Bank" stands at 760 and again at 40, and the upper one must
// win. The period line at 700 looks right but names February 30, so it has to be passed over for
// the one at 690.
TEST(EqBankFrame, IdentityFromTheTopmostLinesOfPageOne) {
  const std::vector<Word> page = joined({
      eq_words(760, 50, {"Equitable", "Bank"}),
      eq_words(720, 50, {"My", "HISA", "Account", "#", "123-456-789"}),
      eq_words(700, 50, {"February", "30,", "2025", "to", "March", "29,", "2025"}),
      eq_words(690, 50, {"January", "1,", "2025", "to", "January", "31,", "2025"}),
      eq_words(40, 50, {"Equitable", "Bank"}),
  });
  const ReadIdentity read = identity(word_document({page}));
  // Fatal on failure, because the lines below dereference these optionals.
  ASSERT_TRUE(read.institution && read.product && read.account_label && read.period_start && read.period_end);
  EXPECT_EQ(read.institution->value(), "Equitable Bank");
  EXPECT_EQ(read.institution->words().front().y0, 760);
  EXPECT_EQ(read.product->value(), "My HISA Account");
  EXPECT_EQ(read.account_label->value(), "123-456-789");
  // The value stops before the "#", but the evidence is the whole line: "My", "HISA", "Account",
  // "#" and the number make five words.
  EXPECT_EQ(read.product->words().size(), 5u);
  EXPECT_EQ(read.period_start->value(), *make_date(2025, 1, 1));
  EXPECT_EQ(read.period_end->value(), *make_date(2025, 1, 31));
  EXPECT_EQ(read.period_start->rule(), "date.eqbank_month_d_yyyy");
  // Start and end are read from one line, and the start keeps all seven words of it as its
  // evidence, not just its own three.
  EXPECT_EQ(read.period_start->words().size(), 7u);
  // No line of this page names a currency, and the reader must leave the field empty rather than
  // assume one.
  EXPECT_FALSE(read.currency.has_value());
}

// Near misses: the account number has a fourth digit in its last group, "1,2025" is glued so the
// line has six words instead of seven, and "Jan" is not the full month name. The bank's name
// stands only on page 2, which identity does not use. Any field filled here breaks the comparison
// with an empty ReadIdentity.
TEST(EqBankFrame, IdentityLinesThatDoNotRead) {
  const std::vector<Word> page = joined({
      eq_words(720, 50, {"HISA", "Account", "#", "123-456-7890"}),
      eq_words(700, 50, {"January", "1,2025", "to", "January", "31,", "2025"}),
      eq_words(690, 50, {"Jan", "1,", "2025", "to", "Jan", "31,", "2025"}),
  });
  const std::vector<Word> later = joined({eq_words(40, 50, {"Equitable", "Bank"})});
  const ReadIdentity read = identity(word_document({page, later}));
  EXPECT_EQ(read, ReadIdentity{});
}

// The reader's results flattened to strings so that a case can list them: controls as "id=amount",
// findings as "reason:detail", exclusions as "text:reason".
struct SummaryOutcome {
  std::vector<std::string> controls;
  std::vector<std::string> findings;
  std::vector<std::string> excluded;
};

// One label line of the left panel (label word at 50, figure words ending at 280) and,
// where given, a right panel from 330.
SummaryOutcome summarise(const std::vector<std::vector<std::string>>& left, const std::vector<std::string>& right = {}) {
  std::vector<Word> line;
  // The figures are laid from right to left. The last one ends at 280 and each one before it 45
  // points further left, which leaves a gap of 5 between words 40 wide. For "Closing balance",
  // "=", "$9.99" the figure spans 240 to 280 and the "=" 195 to 235.
  double x1 = 280;
  for (auto it = left.rbegin(); it != left.rend(); ++it) {
    // The last step of the reverse walk is the first entry, the label. It is pinned at 50 whatever
    // the number of figures; inserting at the front keeps the line in left-to-right order.
    if (it + 1 == left.rend()) {
      line.insert(line.begin(), word_at((*it)[0], 50, 600, 90));
    } else {
      line.insert(line.begin(), eq_ending_at((*it)[0], x1, 600));
      x1 -= 45;
    }
  }
  double x0 = 330;
  for (const std::string& text : right) {
    line.push_back(word_at(text, x0, 600, 60));
    x0 += 65;
  }
  std::vector<Exclusion> excluded;
  std::vector<ReadFinding> findings;
  SummaryOutcome outcome;
  // The call fills excluded and findings as it builds the controls, so both are turned into
  // strings only after this loop.
  for (const ReadControl& control : summary({line}, excluded, findings, 1)) {
    // std::get throws if the control holds something other than money, so a wrong kind of value
    // fails the test too.
    outcome.controls.push_back(control.control_id + "=" + std::get<MoneyValue>(control.value).value().to_string());
    // A label such as "Total deposits" is a single word with a space inside it, hence one label
    // word and not two.
    EXPECT_EQ(control.label_words.size(), 1u);
    EXPECT_FALSE(control.page.has_value());
  }
  // A finding without detail keeps its colon, which is why some expected strings end in ":".
  for (const ReadFinding& finding : findings) outcome.findings.push_back(finding.reason + ":" + finding.detail.value_or(""));
  for (const Exclusion& pair : excluded) outcome.excluded.push_back(pair.first.text + ":" + pair.second);
  return outcome;
}

// Three outcomes are kept apart. A known label with a readable figure gives a control; a known
// label with a bad figure gives a finding that names the control and no control; an unknown label
// gives neither. The operator must suit the label: "+" or nothing for deposits, "-" for
// withdrawals. The total is stored without it, so "- $12.34" becomes 12.34.
TEST(EqBankFrame, SummaryLabelsGiveTheirControls) {
  struct Case {
    std::string name;
    std::vector<std::vector<std::string>> left;
    std::vector<std::string> controls;
    std::vector<std::string> findings;
  };
  // The operator must share the figure's word: "= $9.99" reads, while "=" and "$9.99" as two words
  // do not. "Opening" and "balance" as two words match no label, so that case is silent.
  const std::vector<Case> cases = {
      {"deposits with their operator", {{"Total deposits"}, {"+ $1,234.56"}}, {"printed_credit_total=1234.56"}, {}},
      {"deposits without it", {{"Total deposits"}, {"$1,234.56"}}, {"printed_credit_total=1234.56"}, {}},
      {"deposits with a minus", {{"Total deposits"}, {"- $1,234.56"}}, {}, {"summary_figure_unreadable:printed_credit_total"}},
      {"withdrawals spaced", {{"Total withdrawals"}, {"- $12.34"}}, {"printed_debit_total=12.34"}, {}},
      {"withdrawals glued", {{"Total withdrawals"}, {"-$12.34"}}, {"printed_debit_total=12.34"}, {}},
      {"withdrawals with a plus", {{"Total withdrawals"}, {"+ $12.34"}}, {}, {"summary_figure_unreadable:printed_debit_total"}},
      {"closing", {{"Closing balance"}, {"= $9.99"}}, {"closing_balance=9.99"}, {}},
      {"opening", {{"Opening balance"}, {"$5,000.00"}}, {"opening_balance=5000.00"}, {}},
      {"a negative opening", {{"Opening balance"}, {"-$5.00"}}, {}, {"summary_figure_unreadable:opening_balance"}},
      {"an operator as its own word", {{"Closing balance"}, {"="}, {"$9.99"}}, {}, {"summary_figure_unreadable:closing_balance"}},
      {"no dollar sign", {{"Closing balance"}, {"9.99"}}, {}, {"summary_figure_unreadable:closing_balance"}},
      {"one decimal", {{"Closing balance"}, {"$9.9"}}, {}, {"summary_figure_unreadable:closing_balance"}},
      {"three decimals", {{"Closing balance"}, {"$9.999"}}, {}, {"summary_figure_unreadable:closing_balance"}},
      {"a label split in two words", {{"Opening"}, {"balance"}}, {}, {}},
      {"a table line", {{"Jan 9"}, {"$1.00"}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SummaryOutcome outcome = summarise(c.left);
    EXPECT_EQ(outcome.controls, c.controls);
    EXPECT_EQ(outcome.findings, c.findings);
  }
}

TEST(EqBankFrame, AWordBeyondThePanelEdgeMakesNoControl) {
  // The figure spans 261 to 301 instead of the 240 to 280 that summarise uses. That takes it out
  // of the left panel, and the label left behind raises no finding either.
  const std::vector<Word> line = {word_at("Closing balance", 50, 600, 90), eq_ending_at("= $9.99", 301, 600)};
  std::vector<Exclusion> excluded;
  std::vector<ReadFinding> findings;
  EXPECT_TRUE(summary({line}, excluded, findings, 1).empty());
  EXPECT_TRUE(findings.empty());
}

// The interest figure is never a control. When exactly one money figure follows the label it is
// recorded as an exclusion, so that it is accounted for; anything more or other than that is
// reported as ambiguous.
TEST(EqBankFrame, TotalInterestIsSetApartOnlyWhenItsFigureStandsAlone) {
  struct Case {
    std::string name;
    std::vector<std::string> right;
    std::vector<std::string> excluded;
    std::vector<std::string> findings;
  };
  // With nothing after the label, or with the figure glued to it, there is no separate word to
  // judge, so neither an exclusion nor a finding results.
  const std::vector<Case> cases = {
      {"one figure", {"Total interest", "$1.23"}, {"$1.23:eqbank.total_interest_panel"}, {}},
      {"a figure and a year", {"Total interest", "$1.23", "2025"}, {}, {"interest_panel_ambiguous:"}},
      {"a rate and no figure", {"Total interest", "2.5%"}, {}, {"interest_panel_ambiguous:"}},
      {"nothing after the label", {"Total interest"}, {}, {}},
      {"label and figure glued", {"Total interest $1.23"}, {}, {}},
      {"another right panel line", {"Call", "1-844-437-2265"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case keeps a good left panel on the same line, which shows that whatever the right
    // panel prints, the opening balance is still read.
    const SummaryOutcome outcome = summarise({{"Opening balance"}, {"$5.00"}}, c.right);
    EXPECT_EQ(outcome.controls, std::vector<std::string>{"opening_balance=5.00"});
    EXPECT_EQ(outcome.excluded, c.excluded);
    EXPECT_EQ(outcome.findings, c.findings);
  }
}

// A finding tied to a page gets "@" and its number; one about the whole document, such as
// no_transaction_page, has no suffix.
std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings)
    out.push_back(finding.reason + (finding.page ? "@" + std::to_string(*finding.page) : ""));
  return out;
}

// No pages still gives one statement carrying a finding, not an empty list.
TEST(EqBankFrame, ADocumentWithoutPagesIsOneEmptyStatement) {
  const std::vector<ParsedStatement> parsed = read(word_document({}));
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0].identity, ReadIdentity{});
  EXPECT_TRUE(parsed[0].pages.empty());
  EXPECT_EQ(reasons(parsed[0]), std::vector<std::string>{"no_transaction_page"});
}

// Page 1 with the summary and a table; page 2 what a page without a header prints.
TEST(EqBankFrame, APageWithoutATablePrintsNothingUnread) {
  // The phone number is there on purpose: it holds digits but must not count as an unread figure.
  // The period line is needed to date the row.
  const std::vector<Word> first = joined({
      account_line(),
      period_line(),
      heading(),
      {word_at("Opening balance", 50, 620, 90), eq_ending_at("$100.00", 280, 620)},
      {word_at("Call", 330, 620, 20), word_at("1-844-437-2265", 360, 620, 60)},
      eq_header(560),
      eq_row(530, "Jan 9", {"Deposit"}, {{"$1.00", kIn}, {"$101.00", kBal}}),
  });
  struct Case {
    std::string name;
    std::vector<Word> later;
    std::vector<std::string> findings;
  };
  // Words at y0 40 lie in the footer band and those at 300 above it. In the footer a plain number
  // like the page count passes but a money figure does not; above it, even "2.50%" or "2025" marks
  // the page as unread. The second panel fails because a summary is taken from page 1 only.
  const std::vector<Case> cases = {
      {"only the page number in the footer band", eq_words(40, 500, {"Page", "2", "of", "2"}), {}},
      {"a rate above the footer band", eq_words(300, 50, {"Rate", "2.50%"}), {"page_not_read@2"}},
      {"a date above the footer band", eq_words(300, 50, {"Updated", "2025"}), {"page_not_read@2"}},
      {"a figure in the footer band", eq_words(40, 50, {"Fee", "$5.00"}), {"page_not_read@2"}},
      {"a second summary panel", joined({heading(700), {word_at("Opening balance", 50, 680, 90),
                                                       eq_ending_at("$100.00", 280, 680)}}),
       {"page_not_read@2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copied into a value because front() refers into a temporary vector that is gone after this
    // statement.
    const ParsedStatement statement = read(word_document({first, c.later})).front();
    EXPECT_EQ(reasons(statement), c.findings);
    // Page 2 still belongs to the statement although it has no table, and a finding on it does not
    // cost the row read on page 1.
    EXPECT_EQ(statement.pages, (std::vector<int>{1, 2}));
    EXPECT_EQ(statement.transaction_pages, std::vector<int>{1});
    EXPECT_EQ(statement.rows.size(), 1u);
  }
}

TEST(EqBankFrame, PageOneWithoutATableMayPrintContactNumbersButNoStrayFigure) {
  // Each figure here has an owner: the opening balance is a control, the interest is an exclusion
  // and the phone number is contact text in the right panel.
  const std::vector<Word> summary_only = joined({
      account_line(),
      heading(),
      {word_at("Opening balance", 50, 620, 90), eq_ending_at("$100.00", 280, 620)},
      {word_at("Call", 330, 620, 20), word_at("1-844-437-2265", 360, 620, 60)},
      {word_at("Total interest", 330, 600, 60), word_at("$0.12", 400, 600, 30)},
  });
  const ParsedStatement clean = read(word_document({summary_only})).front();
  EXPECT_EQ(reasons(clean), std::vector<std::string>{"no_transaction_page"});
  EXPECT_TRUE(clean.transaction_pages.empty());
  EXPECT_EQ(clean.pages, std::vector<int>{1});

  std::vector<Word> stray = summary_only;
  // At x 50 and y0 300 this figure belongs to no label, so the page gains a finding, listed ahead
  // of the one about the document.
  stray.push_back(word_at("$7.00", 50, 300, 30));
  const ParsedStatement refused = read(word_document({stray})).front();
  EXPECT_EQ(reasons(refused), (std::vector<std::string>{"page_not_read@1", "no_transaction_page"}));
}

TEST(EqBankFrame, TheTableRunsFromUnderTheHeaderToTheFooterBand) {
  // The "Date" caption's bottom edge at 560.
  const auto rows_read = [](double y0) {
    const std::vector<Word> page = joined({
        account_line(),
        period_line(),
        eq_header(560),
        eq_row(y0, "Jan 9", {"Deposit"}, {{"$1.00", kIn}, {"$101.00", kBal}}),
    });
    return read(word_document({page})).front().rows.size();
  };
  // The four heights bracket both limits. At the top, y0 must be less than 558, two points under
  // the caption's edge: 558.0 is out and 557.99 in. At the bottom 60 itself still belongs to the
  // table and 59.99 is footer.
  EXPECT_EQ(rows_read(558.0), 0u);
  EXPECT_EQ(rows_read(557.99), 1u);
  EXPECT_EQ(rows_read(60.0), 1u);
  EXPECT_EQ(rows_read(59.99), 0u);
}

TEST(EqBankFrame, TheFirstOfTwoHeaderLinesCalibratesThePage) {
  // The second header line sits 20 points right; a figure at the first header's edge reads.
  std::vector<Word> second = eq_header(500);
  // Both edges move together so the widths hold. Calibrated on this line, the columns would end at
  // 500 and 580, and the row's figures at 480 and 560 would miss them by 20 points.
  for (Word& word : second) {
    word.x0 += 20;
    word.x1 += 20;
  }
  const std::vector<Word> page = joined({account_line(), period_line(), eq_header(560), second,
                                         eq_row(530, "Jan 9", {"Deposit"}, {{"$1.00", kIn}, {"$101.00", kBal}})});
  const ParsedStatement statement = read(word_document({page})).front();
  EXPECT_EQ(statement.rows.size(), 1u);
  // The second header is an ordinary table line: its "Date" stands in the date zone,
  // and its captions in the amount zone are no figures.
  ASSERT_EQ(statement.read_findings.size(), 1u);
  // "Date" is no date either, but a row reports only its first failure and the figure test comes
  // before the date test.
  EXPECT_EQ(statement.read_findings[0].reason, "row_figure_unreadable");
  EXPECT_EQ(statement.read_findings[0].detail, std::optional<std::string>("not_a_whole_figure"));
}

// Pins the values the reader is registered with, so a change to any of them has to be made here
// too. The two acquisitions are the routes on which detection gives a score above zero.
TEST(EqBankFrame, RegisteredDeclarations) {
  EXPECT_EQ(READER.id, "eqbank-account-statement-g1");
  EXPECT_EQ(READER.institution, "eqbank");
  EXPECT_EQ(READER.status, SupportStatus::kSupported);
  EXPECT_EQ(READER.acquisitions, (std::set<Acquisition>{Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed}));
  EXPECT_EQ(READER.period_tail_days, std::optional<int>(1));
  EXPECT_EQ(READER.period_join, PeriodJoin::kNextDay);
  EXPECT_FALSE(READER.page_controls);
  EXPECT_FALSE(READER.masthead_ocr);
  EXPECT_FALSE(READER.detect_pages.has_value());
  // The same rule name that the table tests expect on the date of a row they read.
  EXPECT_EQ(READER.row_dates->rule, "date.eqbank_mmm_d_nearest_period");
}

}  // namespace
}  // namespace cw::eqbank_account
