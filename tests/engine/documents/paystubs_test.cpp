/*
 * Feeds made-up paystub pages through three stages: one page into a record, several pages into a
 * document result, and the stubs of such a result against a bank amount and its description. Most
 * page cases take one consistent page and alter a single line, so a changed outcome can be traced
 * to that line. The later stages rest on the earlier ones: a document's disposition has to agree
 * with the checks of its records, and stubs are taken from a document that was read. Check ids,
 * reasons and answer texts are compared word for word.
 */
#include "engine/documents/paystubs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents::paystubs {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Line numbers are positions in the list, counted from zero, so the evidence lines expected below
// can be checked by counting entries in the page.
std::vector<Line> page_of(const std::vector<std::string>& texts, int page = 1) {
  std::vector<Line> lines;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    lines.push_back(Line{page, static_cast<int>(i), texts[i], {}, DocSource::kDocx});
  }
  return lines;
}

// A page as the layout prints it, one text per printed line.
std::vector<std::string> paystub() {
  // The figures have to stay consistent: 2,000.00 less 500.00 is 1,500.00 and 24,000.00 less
  // 6,000.00 is 18,000.00, which is why both net pay checks pass. Other tests quote these lines in
  // full to change them, so an edit here has to be repeated there.
  return {"Employee Paystub",
          "Cheque number: 10045 Cheque Date: 01/19/2024",
          "Pay Period: 01/01/2024 - 01/15/2024",
          "Employee",
          "Jane Doe, 12 Main St, Toronto ON",
          "Earnings Hours Rate Current YTD Amount",
          "Regular Pay 80:00 25.00 2,000.00 24,000.00",
          "80:00 2,000.00 24,000.00",
          "Taxes and Deductions Current YTD",
          "Federal Income Tax -300.00 -3,600.00",
          "CPP -200.00 -2,400.00",
          "-500.00 -6,000.00",
          "Net Pay 1,500.00 18,000.00"};
}

// Compares whole lines, not parts of them. If nothing equals from, the page comes back unchanged
// and without any error, so a misquoted line shows up only as a failing expectation. The text in
// from should occur once on the page, because to is moved into the first match.
std::vector<std::string> replaced(std::vector<std::string> lines, std::string_view from, std::string to) {
  for (std::string& line : lines) {
    if (line == from) line = std::move(to);
  }
  return lines;
}

// The lines after the removed one move up, so their line numbers drop by one.
std::vector<std::string> without(std::vector<std::string> lines, std::string_view gone) {
  std::erase(lines, std::string(gone));
  return lines;
}

// The part of a check that the page tables compare. Figures and detail are left out, and the
// defaulted equality lets whole lists be compared in one expectation.
struct CheckSeen {
  std::string id;
  std::string status;
  std::optional<std::string> reason;
  bool operator==(const CheckSeen&) const = default;
};

std::vector<CheckSeen> seen(const Record& record) {
  std::vector<CheckSeen> checks;
  // The status goes through to_name, so the spellings "PASS", "FAIL" and "NOT_RUN" are tested
  // along with the status itself.
  for (const DocCheck& c : record.checks) checks.push_back({c.check_id, std::string(to_name(c.status)), c.reason});
  return checks;
}

// Current comes before year to date. Rows in which another check failed first list that check and
// then these two by index.
const std::vector<CheckSeen> kBothPass = {{"paystub.net_current", "PASS", std::nullopt},
                                          {"paystub.net_ytd", "PASS", std::nullopt}};

TEST(PaystubPageTest, AFullPageReadsEveryValueWithItsEvidence) {
  // The index is handed in by the caller and returned in the record; 4 is used so that it cannot
  // be mistaken for a default of zero.
  const std::optional<Record> record = read_page(page_of(paystub()), 4);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->index, 4);
  std::vector<std::string> names;
  for (const Value& v : record->values) names.push_back(v.name);
  // The order of the values is tested as well as their names, so adding a value to the reader or
  // moving one means changing this list.
  EXPECT_EQ(names, (std::vector<std::string>{"period_start", "period_end", "cheque_date", "cheque_number", "employee",
                                             "net_pay", "net_pay_ytd", "earnings_total", "earnings_total_ytd",
                                             "deductions_total", "deductions_total_ytd"}));
  EXPECT_EQ(record->text("period_start"), "2024-01-01");
  EXPECT_EQ(record->text("period_end"), "2024-01-15");
  EXPECT_EQ(record->text("cheque_date"), "2024-01-19");
  EXPECT_EQ(record->text("cheque_number"), "10045");
  EXPECT_EQ(record->text("employee"), "Jane Doe");
  // The name is taken from the line below the "Employee" heading, which is entry 3, and ends at
  // the first comma; the address after it is dropped.
  EXPECT_EQ(record->get("employee")->evidence.line, 4);
  EXPECT_EQ(record->money("net_pay"), dec("1500.00"));
  EXPECT_EQ(record->money("net_pay_ytd"), dec("18000.00"));
  // Evidence keeps the figure as printed, with its thousands comma, while the value itself is the
  // parsed 18000.00.
  EXPECT_EQ(record->get("net_pay_ytd")->evidence.raw_text, "18,000.00");
  EXPECT_EQ(record->money("deductions_total"), dec("-500.00"));
  EXPECT_EQ(record->money("earnings_total_ytd"), dec("24000.00"));
  // The period's evidence is the marker line, wherever it was printed.
  EXPECT_EQ(record->get("period_start")->evidence.line, 0);
  EXPECT_EQ(seen(*record), kBothPass);
}

// A missing period or employee adds a NOT_RUN check ahead of the others, and the arithmetic still
// runs. A missing net pay or total replaces the arithmetic, so neither paystub.net_current nor
// paystub.net_ytd appears. When net pay is not read, no total is reported as missing either, as
// the page with the marker alone shows.
TEST(PaystubPageTest, EdgeTable) {
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    // The complete list in order, so an unexpected extra check fails the row just as a missing one
    // does.
    std::vector<CheckSeen> checks;
  };
  // A total line must hold exactly two figures, and only amounts with two decimals count as
  // figures. "80:00" and "80" in front of the amounts are ignored, but "80.00" makes a third
  // figure and the line is refused. A word such as "Total" keeps the line from being found at all.
  // When only one heading above net pay names the columns, it is the earnings total that is
  // reported as not found.
  const std::vector<Case> cases = {
      {"cent more in net pay", replaced(paystub(), "Net Pay 1,500.00 18,000.00", "Net Pay 1,500.01 18,000.00"),
       {{"paystub.net_current", "FAIL", "difference"}, {"paystub.net_ytd", "PASS", std::nullopt}}},
      {"hours with two decimals", replaced(paystub(), "80:00 2,000.00 24,000.00", "80.00 2,000.00 24,000.00"),
       {{"paystub.earnings_total", "NOT_RUN", "total_line_not_two_figures"}}},
      {"a labelled total", replaced(paystub(), "-500.00 -6,000.00", "Total -500.00 -6,000.00"),
       {{"paystub.deductions_total", "NOT_RUN", "total_line_not_found"}}},
      {"parenthesised deductions", replaced(paystub(), "-500.00 -6,000.00", "(500.00) (6,000.00)"), kBothPass},
      {"hours as a plain number", replaced(paystub(), "80:00 2,000.00 24,000.00", "80 2,000.00 24,000.00"),
       kBothPass},
      {"net pay with one figure", replaced(paystub(), "Net Pay 1,500.00 18,000.00", "Net Pay 1,500.00"),
       {{"paystub.net_pay", "NOT_RUN", "net_pay_not_read"}}},
      {"net pay with three figures", replaced(paystub(), "Net Pay 1,500.00 18,000.00", "Net Pay 1.00 1,500.00 2.00"),
       {{"paystub.net_pay", "NOT_RUN", "net_pay_not_read"}}},
      {"only the earnings heading names the columns",
       replaced(paystub(), "Taxes and Deductions Current YTD", "Taxes and Deductions"),
       {{"paystub.earnings_total", "NOT_RUN", "total_line_not_found"}}},
      {"period day first", replaced(paystub(), "Pay Period: 01/01/2024 - 01/15/2024", "Pay Period: 13/01/2024 - 01/15/2024"),
       {{"paystub.period", "NOT_RUN", "period_not_read"}, kBothPass[0], kBothPass[1]}},
      {"address where the name belongs", replaced(paystub(), "Jane Doe, 12 Main St, Toronto ON", "12 Main St, Toronto"),
       {{"paystub.employee", "NOT_RUN", "employee_not_read"}, kBothPass[0], kBothPass[1]}},
      {"empty name", replaced(paystub(), "Jane Doe, 12 Main St, Toronto ON", " , Toronto"),
       {{"paystub.employee", "NOT_RUN", "employee_not_read"}, kBothPass[0], kBothPass[1]}},
      {"the marker alone", {"EMPLOYEE   PAYSTUB"},
       {{"paystub.period", "NOT_RUN", "period_not_read"},
        {"paystub.employee", "NOT_RUN", "employee_not_read"},
        {"paystub.net_pay", "NOT_RUN", "net_pay_not_read"}}},
      {"net pay on the first line", {"Net Pay 1,500.00 18,000.00 Employee Paystub"},
       {{"paystub.period", "NOT_RUN", "period_not_read"},
        {"paystub.employee", "NOT_RUN", "employee_not_read"},
        {"paystub.earnings_total", "NOT_RUN", "total_line_not_found"},
        {"paystub.deductions_total", "NOT_RUN", "total_line_not_found"}}},
      {"deductions heading on the first line only",
       {"Employee Paystub Current YTD", "-500.00 -6,000.00", "Net Pay 1,500.00 18,000.00"},
       {{"paystub.period", "NOT_RUN", "period_not_read"},
        {"paystub.employee", "NOT_RUN", "employee_not_read"},
        {"paystub.earnings_total", "NOT_RUN", "total_line_not_found"}}},
      {"heading is the last line", {"Employee Paystub", "Net Pay 1.00", "Employee"},
       {{"paystub.period", "NOT_RUN", "period_not_read"},
        {"paystub.employee", "NOT_RUN", "employee_not_read"},
        {"paystub.net_pay", "NOT_RUN", "net_pay_not_read"}}},
  };
  for (const Case& c : cases) {
    const std::optional<Record> record = read_page(page_of(c.lines), 0);
    // Stops the whole test at the first page without a record, since the next line dereferences
    // it.
    ASSERT_TRUE(record) << c.name;
    EXPECT_EQ(seen(*record), c.checks) << c.name;
  }
}

TEST(PaystubPageTest, ValuesOfChangedPages) {
  const auto cent = read_page(page_of(replaced(paystub(), "Net Pay 1,500.00 18,000.00", "Net Pay 1,500.01 18,000.00")), 0);
  // The first check is paystub.net_current. The printed side is what the page says, and the
  // computed side is 2,000.00 less 500.00, so the altered cent appears only in the printed figure.
  EXPECT_EQ(cent->checks[0].printed, dec("1500.01"));
  EXPECT_EQ(cent->checks[0].computed, dec("1500.00"));

  const auto one_line = read_page(
      page_of({"Employee Paystub", "Pay Period: 01/01/2024 - 01/15/2024, Cheque Date: 01/19/2024",
               "Cheque number: 10045-A", "Employee", "  Jane Doe  ", "Net Pay 1.00 2.00"}),
      0);
  EXPECT_EQ(one_line->text("period_end"), "2024-01-15");
  // The comma that follows the date on the page stays in the evidence, although it is dropped
  // before the date is parsed.
  EXPECT_EQ(one_line->get("period_end")->evidence.raw_text, "01/15/2024,");
  EXPECT_EQ(one_line->text("cheque_date"), "2024-01-19");
  // The cheque number is kept as text, so a suffix such as "-A" survives.
  EXPECT_EQ(one_line->text("cheque_number"), "10045-A");
  EXPECT_EQ(one_line->text("employee"), "Jane Doe");
  // The period's line comes before the marker's in reading order here: it is the evidence line.
  const auto period_first =
      read_page(page_of({"Pay Period: 2024-01-01 - 2024-01-15", "Employee Paystub", "Cheque Date: soon"}), 0);
  EXPECT_EQ(period_first->get("period_start")->evidence.line, 0);
  EXPECT_EQ(period_first->text("period_start"), "2024-01-01");
  // A label followed by something that is not a date gives no value, and the word "soon" is not
  // passed on as text.
  EXPECT_EQ(period_first->text("cheque_date"), std::nullopt);
  EXPECT_EQ(period_first->text("cheque_number"), std::nullopt);

  const auto parenthesised = read_page(page_of(replaced(paystub(), "-500.00 -6,000.00", "(500.00) (6,000.00)")), 0);
  // Parentheses mean a negative amount, so "(6,000.00)" reads the same as "-6,000.00" and the
  // arithmetic still agrees.
  EXPECT_EQ(parenthesised->money("deductions_total_ytd"), dec("-6000.00"));
  // Only one total read: its values stay, no arithmetic.
  const auto one_total = read_page(page_of(replaced(paystub(), "Taxes and Deductions Current YTD", "Deductions")), 0);
  EXPECT_EQ(one_total->money("deductions_total"), dec("-500.00"));
  EXPECT_EQ(one_total->money("earnings_total"), std::nullopt);
}

// The marker is two separate whole words: neither the plural nor the words run together will do,
// even when the rest of the page is intact. An empty page likewise gives no record.
TEST(PaystubPageTest, PagesWithoutTheMarkerGiveNoRecord) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, without(paystub(), "Employee Paystub"),
        replaced(paystub(), "Employee Paystub", "Employee Paystubs"),
        replaced(paystub(), "Employee Paystub", "EmployeePaystub")}) {
    EXPECT_FALSE(read_page(page_of(lines), 0).has_value());
  }
  // Letter case and the kind or amount of white space between the two words make no difference.
  EXPECT_TRUE(read_page(page_of(replaced(paystub(), "Employee Paystub", "employee \t paystub")), 0));
}

// Accepts year-month-day with dashes, or month/day/year with slashes and a four-digit year. The
// month is always first with slashes, so 03/04/2024 is 4 March and 13/01/2024 is refused, not
// swapped round. Days missing from the calendar, such as 02/30, are refused too. Outer spaces and
// commas directly after the date are dropped, but a comma set off by a space spoils it.
TEST(PaystubDateTest, Table) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"2024-01-15", "2024-01-15"}, {"03/04/2024", "2024-03-04"}, {" 1/5/2024,, ", "2024-01-05"},
      {"13/01/2024", std::nullopt}, {"02/30/2024", std::nullopt}, {"01/15/24", std::nullopt},
      {"01-15-2024", std::nullopt}, {"Jan 15 2024", std::nullopt}, {"on 01/15/2024", std::nullopt},
      {"01/15/2024 ,", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<Date> date = paystub_date(text);
    EXPECT_EQ(date ? std::optional<std::string>(iso(*date)) : std::nullopt, expected) << text;
  }
}

// Builds what acquisition would hand over. An empty entry adds no lines but still takes up a page
// number, which is how blank pages are made. The finding "f1" is there so that the tests can see
// it carried into the result.
Acquired document(const std::vector<std::vector<std::string>>& pages, int page_count) {
  Acquired acquired{.lines = {}, .mode = AcquisitionMode::kTextLayer, .page_count = page_count, .findings = {"f1"}};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (pages[p].empty()) continue;
    // Pages are numbered from 1, unlike lines and record indexes, which start at 0.
    for (const Line& line : page_of(pages[p], static_cast<int>(p) + 1)) acquired.lines.push_back(line);
  }
  return acquired;
}

// Once one page has the marker, every page with text but no marker adds a page_not_read check and
// fails the document. A page without text is only counted in a finding: 3 pages with text on 2
// gives pages_without_text=1. A page count lower than the pages with text adds no such finding. If
// no page has the marker, the document is kNotThisKind, and the count of pages without text is not
// reported.
TEST(PaystubDocumentTest, PagesAreAccountedFor) {
  struct Case {
    std::string name;
    std::vector<std::vector<std::string>> pages;
    int page_count;
    DocDisposition disposition;
    std::optional<std::string> reason;
    std::vector<int> record_pages;
    // The details of the document's own checks, one "page=N" for each page that has text but is
    // not a paystub.
    std::vector<std::string> details;
    std::vector<std::string> findings;
  };
  const std::vector<std::string> period_missing = without(paystub(), "Pay Period: 01/01/2024 - 01/15/2024");
  const std::vector<Case> cases = {
      {"two good pages", {paystub(), paystub()}, 2, DocDisposition::kPass, std::nullopt, {1, 2}, {}, {"f1"}},
      {"cover page", {{"Dear client"}, paystub(), paystub()}, 3, DocDisposition::kFailed,
       "paystub.pages:page_not_read", {2, 3}, {"page=1"}, {"f1"}},
      {"blank page between", {paystub(), {}, paystub()}, 3, DocDisposition::kPass, std::nullopt, {1, 3}, {},
       {"f1", "pages_without_text=1"}},
      {"two unread pages", {paystub(), {"x"}, paystub(), paystub(), {"y"}}, 5, DocDisposition::kFailed,
       "paystub.pages:page_not_read", {1, 3, 4}, {"page=2", "page=5"}, {"f1"}},
      {"second page without period", {paystub(), period_missing}, 2, DocDisposition::kFailed,
       "paystub.period:period_not_read", {1, 2}, {}, {"f1"}},
      {"page count below pages with text", {paystub(), paystub()}, 1, DocDisposition::kPass, std::nullopt, {1, 2},
       {}, {"f1"}},
      {"no marker", {{"Dear client"}}, 2, DocDisposition::kNotThisKind, "paystub_marker_not_found", {}, {}, {"f1"}},
      {"no lines at all", {}, 1, DocDisposition::kNotThisKind, "paystub_marker_not_found", {}, {}, {"f1"}},
  };
  for (const Case& c : cases) {
    const DocumentResult result = read(document(c.pages, c.page_count), "run");
    EXPECT_EQ(result.kind, DocumentKind::kPaystub);
    EXPECT_EQ(result.disposition, c.disposition) << c.name;
    EXPECT_EQ(result.reason, c.reason) << c.name;
    EXPECT_EQ(result.page_count, c.page_count) << c.name;
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer) << c.name;
    std::vector<int> pages;
    for (std::size_t i = 0; i < result.records.size(); ++i) {
      // Indexes run over the records and not the pages: behind a cover page, pages 2 and 3 hold
      // records 0 and 1.
      EXPECT_EQ(result.records[i].index, static_cast<int>(i)) << c.name;
      pages.push_back(result.records[i].page);
    }
    EXPECT_EQ(pages, c.record_pages) << c.name;
    std::vector<std::string> details;
    for (const DocCheck& check : result.checks) {
      EXPECT_EQ(check.check_id, "paystub.pages");
      EXPECT_EQ(check.reason, "page_not_read");
      // A missing detail becomes an empty string, which matches no expected entry and so fails the
      // row.
      details.push_back(check.detail.value_or(""));
    }
    EXPECT_EQ(details, c.details) << c.name;
    EXPECT_EQ(result.findings, c.findings) << c.name;
    // A document without records is left out because kNotThisKind is not derived from checks; an
    // empty list of checks would give kFailed with "no_printed_controls".
    if (!result.records.empty()) {
      EXPECT_EQ(disposition(result.all_checks()), (DispositionResult{result.disposition, result.reason})) << c.name;
    }
  }
}

// Returns an optional, as the period fields of Stub take one.
std::optional<Date> day(int y, unsigned m, unsigned d) { return make_date(y, m, d); }

TEST(PaymentMatchTest, DescriptionPeriods) {
  // A month name and a four-digit year are both needed, in either order, with something other than
  // a letter or digit between them. The first three letters of a word decide the month, so
  // "MARKETING 2024" gives March, but they must begin the word, so "xjan" gives nothing. Of two
  // months, as in "Jan-Feb 2024", the first is taken.
  const std::vector<std::pair<std::string, std::optional<std::pair<int, int>>>> cases = {
      {"Payroll Jan 2024", std::pair{2024, 1}},  {"PAY 2024 DEC", std::pair{2024, 12}},
      {"Sept. 2024", std::pair{2024, 9}},        {"2024-Sept", std::pair{2024, 9}},
      {"Jan-Feb 2024", std::pair{2024, 1}},      {"MARKETING 2024", std::pair{2024, 3}},
      {"MAYOR 2019", std::pair{2019, 5}},        {"period 12/2024", std::nullopt},
      {"xjan 2024", std::nullopt},               {"2024jan", std::nullopt},
      {"Payroll January", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(description_period(text), expected) << text;
}

TEST(PaymentMatchTest, DescriptionAdvances) {
  // The amount needs a space after "minus" and either no decimals or exactly two, so "1000.5" is
  // refused. Letter case is ignored, "Adv" may follow the amount directly, and "minus" may be
  // joined to the word before it. Commas without digits give nullopt and not zero.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"PAYROLL minus 1000 Adv", "1000"},   {"minus 1,000.00 ADV", "1000.00"}, {"MINUS 500Advance", "500"},
      {"minus 1000.5 Adv", std::nullopt},   {"minus1000 Adv", std::nullopt},   {"PAYROLLminus 250.00Adv", "250.00"},
      {"minus ,,, Adv", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<Decimal> advance = description_advance(text);
    EXPECT_EQ(advance, expected ? std::optional<Decimal>(dec(*expected)) : std::nullopt) << text;
  }
}

// Stubs whose net pay equals the amount are looked for first. If there are none, the advance in
// the description is added back: 1500.00 plus 1,000.00 finds the 2500.00 stub. If the stubs found
// belong to one person, that person is the answer, whatever period the description names. If they
// belong to several, the period has to leave just one; otherwise nobody is named.
TEST(PaymentMatchTest, Answers) {
  const Stub a_jan{"A", dec("1500.00"), day(2024, 1, 1), day(2024, 1, 15)};
  const Stub a_feb{"A", dec("1500.00"), day(2024, 2, 1), day(2024, 2, 15)};
  const Stub a_big{"A", dec("2500.00"), day(2024, 1, 1), day(2024, 1, 15)};
  const Stub b_dec{"B", dec("1500.00"), day(2023, 12, 16), day(2023, 12, 31)};
  // Written without decimals on purpose: it must still count as equal to 1500.00, or the row
  // pairing it with a_jan would name one person instead of reporting two.
  const Stub b_jan{"B", dec("1500"), day(2024, 1, 16), day(2024, 1, 31)};
  // Without dates it cannot fit a period in the description, so a dated stub of another person
  // wins over it.
  const Stub b_undated{"B", dec("1500.00"), std::nullopt, std::nullopt};
  // Differs from a_jan only in the case of the name, and the two count as different people.
  const Stub a_lower{"a", dec("1500.00"), day(2024, 1, 1), day(2024, 1, 15)};
  // Runs from 25 January to 7 February and fits a description naming either month, so touching the
  // month is enough.
  const Stub a_span{"A", dec("1500.00"), day(2024, 1, 25), day(2024, 2, 7)};
  const std::string shared = "2 people share this net pay; the bank line cannot tell them apart";
  struct Case {
    std::vector<Stub> stubs;
    std::string amount;
    std::string description;
    PaymentMatch answer;
  };
  const std::vector<Case> cases = {
      {{a_jan, a_feb}, "1500.00", "PAYROLL", {"A", "net pay agrees on 2 paystub(s)"}},
      {{a_big}, "1500.00", "PAYROLL minus 1,000.00 Adv",
       {"A", "net pay agrees on 1 paystub(s); matched with the advance printed in the description added back"}},
      {{a_big}, "2500.00", "PAYROLL minus 1,000.00 Adv", {"A", "net pay agrees on 1 paystub(s)"}},
      {{a_jan, b_dec}, "1500.00", "Payroll Jan 2024", {"A", "net pay and the pay period in the description"}},
      {{a_jan, b_jan}, "1500.00", "Payroll Jan 2024", {std::nullopt, shared}},
      {{a_jan, b_dec}, "1500.00", "Payroll January", {std::nullopt, shared}},
      {{a_jan}, "1200.00", "PAYROLL", {std::nullopt, "no paystub has this net pay"}},
      {{a_jan}, "-1500.00", "PAYROLL", {std::nullopt, "no paystub has this net pay"}},
      {{}, "1500.00", "", {std::nullopt, "no paystub has this net pay"}},
      {{a_big}, "1500.00", "PAYROLL minus ,, Adv", {std::nullopt, "no paystub has this net pay"}},
      {{a_span, b_dec}, "1500.00", "Payroll Feb 2024", {"A", "net pay and the pay period in the description"}},
      {{a_span, b_dec}, "1500.00", "Payroll Jan 2024", {"A", "net pay and the pay period in the description"}},
      {{b_undated, a_jan}, "1500.00", "Payroll Jan 2024", {"A", "net pay and the pay period in the description"}},
      {{b_undated, b_dec}, "1500.00", "Payroll Jan 2024", {"B", "net pay agrees on 2 paystub(s)"}},
      {{a_jan, a_lower}, "1500.00", "PAYROLL", {std::nullopt, shared}},
  };
  for (const Case& c : cases) {
    // The rows have no name of their own, so the description and amount identify the one that
    // failed.
    EXPECT_EQ(match_payment(c.stubs, dec(c.amount), c.description), c.answer) << c.description << " " << c.amount;
  }
}

TEST(PaymentMatchTest, StubsOfRecordsWithEmployeeAndNetPay) {
  // The second page has an address where the name belongs, so its record has no employee and
  // yields no stub. The third lacks only the period and yields a stub without dates. These gaps
  // fail the document as a whole, yet stubs_of still returns the stubs of its usable records, in
  // page order.
  const DocumentResult result = read(
      document({paystub(), replaced(paystub(), "Jane Doe, 12 Main St, Toronto ON", "9 Elm"),
                without(paystub(), "Pay Period: 01/01/2024 - 01/15/2024")},
               3),
      "run");
  EXPECT_EQ(stubs_of(result), (std::vector<Stub>{{"Jane Doe", dec("1500.00"), day(2024, 1, 1), day(2024, 1, 15)},
                                                 {"Jane Doe", dec("1500.00"), std::nullopt, std::nullopt}}));
}

}  // namespace
}  // namespace cw::documents::paystubs
