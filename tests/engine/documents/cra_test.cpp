/*
 * Lays out words at chosen page positions as printed account tables, runs them through lines_of,
 * columns_of and read, and compares what comes back. header and row build the words, joined merges
 * them into a page, and acquired_of turns a list of pages into the Acquired that read takes.
 * digest flattens a Record into one string, so a case can state a whole expected row and a
 * mismatch shows all of it. The column positions are shared by header and row, which keeps a
 * printed cell under its heading. Height matters too: a larger y is higher on the page, so rows at
 * 680 sit below a header at 700.
 */
#include "engine/documents/cra.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/word_at.h"

namespace cw::documents::cra {
namespace {

using cw::testing::word_at;

// Where the corporate and GST/HST form's columns start, in points.
constexpr double kEffective = 36;
constexpr double kPeriodEnd = 96;
constexpr double kDescription = 156;
constexpr double kPosted = 372;
constexpr double kAmount = 472;  // the Amount heading's left edge
// The heading starts at 472 and is 28 wide, so it ends at 500. row sets its figures against this
// edge, so a new heading width in header needs a new value here.
constexpr double kAmountRight = 500;
constexpr double kMarker = 512;

// The nine words share one y so that they come out as a single Line, since a heading row split
// over two lines is no header. Effective date, Transaction description and Date posted are two
// words each. The y is a parameter so that a second page can print its header at another height.
std::vector<Word> header(double y = 700) {
  return {word_at("Effective", kEffective, y, 31),
          word_at("date", 69, y, 16),
          word_at("Period-end", kPeriodEnd, y, 39),
          word_at("Transaction", kDescription, y, 44),
          word_at("description", 203, y, 42),
          word_at("Date", kPosted, y, 17),
          word_at("posted", 391, y, 24),
          word_at("Amount", kAmount, y, 28),
          word_at("CR/DR", kMarker, y, 22)};
}

// One printed row; empty texts are not printed. The amount ends at the heading's right.
struct Printed {
  // The defaults make a complete row, so a case names only the fields it changes. kPaymentRow is
  // the digest of these defaults, and the two must change together.
  std::string effective = "2024-01-31";
  std::string period_end = "2023-12-31";
  std::string description = "Payment";
  std::string posted = "2024-02-02";
  std::string amount = "1,250.00";
  std::string marker = "CR";
};

// Cells start at their heading's left edge, except the amount, which is placed from the right. A
// date cell is 41 wide whatever its text, so a posted cell holding two dates is still one word.
std::vector<Word> row(double y, const Printed& printed) {
  std::vector<Word> words;
  if (!printed.effective.empty()) words.push_back(word_at(printed.effective, kEffective, y, 41));
  if (!printed.period_end.empty()) words.push_back(word_at(printed.period_end, kPeriodEnd, y, 41));
  double x = kDescription;
  std::size_t from = 0;
  // Splits the description at its spaces and sets the pieces side by side, 4 points a character
  // with 2 between. "Arrears interest" gives Arrears at 156, 28 wide, then interest at 156 + 28 +
  // 2 = 186. Two spaces in a row would produce an empty word.
  while (from < printed.description.size()) {
    std::size_t end = printed.description.find(' ', from);
    // The last word has no space after it, so it runs to the end of the text; from then becomes
    // size + 1 and the loop stops.
    if (end == std::string::npos) end = printed.description.size();
    const double width = 4.0 * static_cast<double>(end - from);
    words.push_back(word_at(printed.description.substr(from, end - from), x, y, width));
    x += width + 2;
    from = end + 1;
  }
  if (!printed.posted.empty()) words.push_back(word_at(printed.posted, kPosted, y, 41));
  if (!printed.amount.empty()) {
    // At 4.5 points a character, 1,250.00 is 36 wide and starts at 464, left of its heading's 472.
    // A reader that went by left edges alone would put it under Date posted.
    const double width = 4.5 * static_cast<double>(printed.amount.size());
    words.push_back(word_at(printed.amount, kAmountRight - width, y, width));
  }
  if (!printed.marker.empty()) words.push_back(word_at(printed.marker, kMarker, y, 11));
  return words;
}

// Concatenates without sorting, so words stand in the order a case lists them, not in reading
// order: one case lists the footer at y 40 before the row at y 680.
std::vector<Word> joined(std::vector<std::vector<Word>> parts) {
  std::vector<Word> all;
  for (std::vector<Word>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Acquired acquired_of(std::vector<std::vector<Word>> pages) {
  // Taken before the pages are moved away below, because the size of a moved-from vector can't be
  // relied on.
  const int count = static_cast<int>(pages.size());
  return Acquired{.lines = lines_of(cw::testing::word_document(std::move(pages))),
                  .mode = AcquisitionMode::kTextLayer,
                  .page_count = count};
}

// A record as one line: its values, then its checks after a bar; the summary as its sums.
std::string digest(const Record& record) {
  std::string text;
  // Derived sums are what marks the summary record. The early return shows neither values nor
  // checks, so a test that cares whether a summary has them must look at the record itself. Index
  // and page are printed only here; for a row, digest doesn't compare them.
  if (!record.derived.empty()) {
    for (const Derived& sum : record.derived)
      text += (text.empty() ? "" : " ") + sum.name + "=" + sum.value.to_string();
    return "#" + std::to_string(record.index) + " p" + std::to_string(record.page) + " " + text;
  }
  for (const Value& value : record.values) {
    // std::get throws when the variant holds the other type, so is_money is asked first. Money is
    // shown without grouping: a printed 1,250.00 becomes amount=1250.00.
    const std::string shown =
        value.is_money() ? std::get<Decimal>(value.value).to_string() : std::get<std::string>(value.value);
    text += (text.empty() ? "" : " ") + value.name + "=" + shown;
  }
  text += " |";
  for (const DocCheck& check : record.checks) {
    // The reason follows a second colon only when the check has one: cra.amount:PASS, but
    // cra.amount:NOT_RUN:amount_not_single.
    text += " " + check.check_id + ":" + std::string(to_name(check.status)) + (check.reason ? ":" + *check.reason : "");
  }
  return text;
}

std::vector<std::string> digests(const DocumentResult& result) {
  std::vector<std::string> out;
  for (const Record& record : result.records) out.push_back(digest(record));
  return out;
}

// The digest of a default Printed. Its values run amount, marker, dates, description, which is not
// their order across the page. Digests are compared as whole strings, so a reader that returned
// the same values in another order would fail.
const std::string kPaymentRow =
    "amount=1250.00 marker=CR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 "
    "description=Payment | cra.amount:PASS";

TEST(CraColumnsTest, AHeaderLineNamesItsColumnsAtTheirFirstWords) {
  // A two-word heading takes the left edge of its first word: date_posted is at 372, where Date
  // stands, not at 391 with posted. Cutting x0 down to an int loses nothing, as these positions
  // are whole numbers.
  const std::vector<Line> corporate = lines_of(cw::testing::word_document({header()}));
  std::vector<std::string> names;
  for (const Column& column : columns_of(corporate.at(0))) {
    names.push_back(std::string(to_name(column.name)) + "@" + std::to_string(static_cast<int>(column.x0)));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"effective_date@36", "period_end@96", "description@156", "date_posted@372",
                                             "amount@472", "marker@512"}));

  // The payroll header words the same kinds of column differently: a colon after posted,
  // Transactions for the description, cr/dr in lower case. Date occurs twice, and the word after
  // it decides between date_posted and date_received. The dollar sign belongs to the amount
  // heading, so that column starts at 436 and not at Amount's 443.
  const std::vector<Line> payroll = lines_of(cw::testing::word_document(
      {{word_at("Date", 36, 700), word_at("posted:", 58, 700), word_at("Transactions", 110, 700, 48),
        word_at("Date", 330, 700), word_at("Received", 352, 700, 32), word_at("$", 436, 700, 5),
        word_at("Amount", 443, 700, 28), word_at("cr/dr", 482, 700, 22)}}));
  names.clear();
  for (const Column& column : columns_of(payroll.at(0))) {
    names.push_back(std::string(to_name(column.name)) + "@" + std::to_string(static_cast<int>(column.x0)));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"date_posted@36", "description@110", "date_received@330", "amount@436",
                                             "marker@482"}));

  // Period end as two words is read like Period-end. Amount($) as one word matches no heading, so
  // the line yields two columns and no amount, which read reports as amount_column_not_found.
  const std::vector<Line> glued = lines_of(
      cw::testing::word_document({{word_at("Period", 36, 700), word_at("end", 60, 700), word_at("Date", 100, 700),
                                   word_at("posted", 122, 700), word_at("Amount($)", 200, 700, 36)}}));
  names.clear();
  for (const Column& column : columns_of(glued.at(0))) names.push_back(std::string(to_name(column.name)));
  EXPECT_EQ(names, (std::vector<std::string>{"period_end", "date_posted"}));
}

TEST(CraReadTest, PagesRowsAndFindings) {
  const Printed payment;
  Printed wrapped = payment;
  wrapped.description = "Arrears interest";
  wrapped.marker = "DR";
  wrapped.amount = "12.48";
  // Expected to leave no trace: no value, no continued description, no finding. The Version line
  // on a second page shows the same for a footer with a figure in it, since its 12.00 raises no
  // page_without_header.
  const std::vector<Word> footer = {word_at("Screen", 36, 40), word_at("ID:", 58, 40), word_at("MBA-01", 80, 40, 30)};
  // Row records come first, then one summary whose index is the number of rows; without rows there
  // is no summary. The summary is on page 1 in these cases, even when the last row is on page 2.
  const struct Case {
    const char* why;
    // The boundary cases turn on about 3 points of slack left of a heading, measured from the
    // middle of a word. The star is 4 wide and starts at 36 - 3.1 - 2 = 30.9, so its middle is at
    // 32.9, 3.1 short of the first heading, and it lands in no column. The 2.9 and 3.1 cases
    // bracket the same limit at the Amount heading.
    std::vector<std::vector<Word>> pages;
    // A figure in the amount column opens a row. Description text on a line without one joins the
    // row above it on the same page. At the top of a page there is no such row yet, so the text
    // becomes a finding instead of being added to the previous page's last row.
    std::vector<std::string> records;
    // Repeats are kept: two title lines give text_before_first_row:p1 twice. A page without a
    // header is reported only if it prints money outside its footers, so Notes alone gives
    // nothing.
    std::vector<std::string> findings;
  } cases[] = {
      {"each page read with its own header",
       {joined({header(), row(680, payment)}), joined({header(720), row(700, wrapped)})},
       {kPaymentRow,
        "amount=12.48 marker=DR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 "
        "description=Arrears interest | cra.amount:PASS",
        "#2 p1 credits_total=1250.00 debits_total=12.48"},
       {}},
      {"a second page without its header is not read with the first page's columns",
       {joined({header(), row(680, payment)}), row(700, wrapped)},
       {kPaymentRow, "#1 p1 credits_total=1250.00 debits_total=0.00"},
       {"page_without_header:p2"}},
      {"a page without a header and without money gives nothing",
       {joined({header(), row(680, payment)}), {word_at("Notes", 36, 700, 30)}},
       {kPaymentRow, "#1 p1 credits_total=1250.00 debits_total=0.00"},
       {}},
      {"title lines above the header and footers anywhere are never read",
       {joined({{word_at("Account", 36, 760, 30), word_at("transactions", 70, 760, 48), word_at("5.00", 480, 760)},
                header(),
                footer,
                row(680, payment),
                {word_at("Date", 36, 660), word_at("modified:", 58, 660, 36), word_at("2024-04-11", 100, 660, 41)},
                {word_at("https://apps.example.ca/1.00", 36, 650, 100)}}),
        {word_at("Version", 36, 700, 30), word_at("12.00", 480, 700)}},
       {kPaymentRow, "#1 p1 credits_total=1250.00 debits_total=0.00"},
       {}},
      {"two title lines below the header, before the first amount",
       {joined({header(), {word_at("GST/HST", 36, 690, 30)}, {word_at("Program", 36, 680, 30)}, row(668, payment)})},
       {kPaymentRow, "#1 p1 credits_total=1250.00 debits_total=0.00"},
       {"text_before_first_row:p1", "text_before_first_row:p1"}},
      {"a wrapped description joins its row; its evidence is the anchor line's",
       {joined({header(),
                row(680, wrapped),
                {word_at("on", kDescription, 670, 8), word_at("overdue", 166, 670, 28)},
                row(656, payment)})},
       {"amount=12.48 marker=DR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 "
        "description=Arrears interest on overdue | cra.amount:PASS",
        kPaymentRow, "#2 p1 credits_total=1250.00 debits_total=12.48"},
       {}},
      {"a continuation at the top of the next page joins no row",
       {joined({header(), row(680, wrapped)}),
        joined({header(720), {word_at("overdue", kDescription, 700, 28)}, row(688, payment)})},
       {"amount=12.48 marker=DR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 "
        "description=Arrears interest | cra.amount:PASS",
        kPaymentRow, "#2 p1 credits_total=1250.00 debits_total=12.48"},
       {"text_before_first_row:p2"}},
      {"2.9 points left of the Amount heading is in the amount column",
       {joined({header(), {word_at("5.00", kAmount - 2.9 - 10, 680)}})},
       {"amount=5.00 | cra.amount:PASS", "#1 p1 credits_total=0.00 debits_total=0.00"},
       {}},
      {"3.1 points left is in the column to its left, so the line opens no row",
       {joined({header(), {word_at("5.00", kAmount - 3.1 - 10, 680)}})},
       {},
       {"text_before_first_row:p1"}},
      {"a word left of every heading is in no column",
       {joined({header(), {word_at("*", kEffective - 3.1 - 2, 680, 4)}, row(680, payment)})},
       {kPaymentRow, "#1 p1 credits_total=1250.00 debits_total=0.00"},
       {}},
      {"Amount($) names no amount column",
       {{word_at("Date", 36, 700), word_at("posted", 58, 700), word_at("Amount($)", 440, 700, 36),
         word_at("1.00", 450, 680)}},
       {},
       {"amount_column_not_found:p1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const DocumentResult result = read(acquired_of(c.pages), "doc");
    EXPECT_EQ(digests(result), c.records);
    EXPECT_EQ(result.findings, c.findings);
    // The same for each case, even where the rows pass: the tables print no total to hold the sums
    // against, so the control can't run and the document can't pass.
    EXPECT_EQ(result.disposition, DocDisposition::kFailed);
    EXPECT_EQ(result.reason, "cra.controls:no_printed_total");
  }
}

TEST(CraReadTest, WhatARowPrints) {
  // The sums show which rows count. A row adds to credits or debits only with one readable amount
  // and one marker, and the amount keeps its sign: -1,250.00 with CR gives credits_total=-1250.00.
  const struct Case {
    const char* why;
    // A second marker counts even when it agrees: CR in the marker column and CR beside the amount
    // is several_markers, and the row gets no marker. No marker at all leaves no check. A second
    // figure costs the row its amount, but the row and its other values stay.
    std::vector<Word> line;
    // 03/11/2021 could be 3 November or March 11, so it is not read and its check is NOT_RUN. The
    // empty period_end leaves neither value nor check, which keeps a blank cell apart from an
    // unreadable one.
    std::string record;
    std::string sums;
  } cases[] = {
      {"one word holding two figures in the amount column", row(680, {.amount = "1.00/2.00"}),
       "marker=CR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 description=Payment | "
       "cra.amount:NOT_RUN:amount_not_single",
       "credits_total=0.00 debits_total=0.00"},
      {"two figure words in the amount column", joined({row(680, {}), {word_at("2.00", 470, 680, 18)}}),
       "marker=CR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 description=Payment | "
       "cra.amount:NOT_RUN:amount_not_single",
       "credits_total=0.00 debits_total=0.00"},
      {"a marker in lower case with a full stop", row(680, Printed{.marker = "dr."}),
       "amount=1250.00 marker=DR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 "
       "description=Payment | cra.amount:PASS",
       "credits_total=0.00 debits_total=1250.00"},
      {"a mixed-case marker with a colon", row(680, Printed{.marker = "Cr:"}),
       "amount=1250.00 marker=CR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 "
       "description=Payment | cra.amount:PASS",
       "credits_total=1250.00 debits_total=0.00"},
      {"a marker as its own word in the amount column",
       joined({row(680, Printed{.marker = ""}), {word_at("DR", 488, 680, 10)}}),
       "amount=1250.00 marker=DR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 "
       "description=Payment | cra.amount:PASS",
       "credits_total=0.00 debits_total=1250.00"},
      {"a marker glued to the figure is no marker", row(680, Printed{.amount = "1,250.00CR", .marker = ""}),
       "amount=1250.00 effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 description=Payment | "
       "cra.amount:PASS",
       "credits_total=0.00 debits_total=0.00"},
      {"CR in the marker column and beside the amount", joined({row(680, Printed{}), {word_at("CR", 488, 680, 10)}}),
       "amount=1250.00 effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 description=Payment | "
       "cra.amount:PASS cra.marker:NOT_RUN:several_markers",
       "credits_total=0.00 debits_total=0.00"},
      {"no marker printed", row(680, Printed{.marker = ""}),
       "amount=1250.00 effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 description=Payment | "
       "cra.amount:PASS",
       "credits_total=0.00 debits_total=0.00"},
      {"a leading minus is negative", row(680, Printed{.amount = "-1,250.00"}),
       "amount=-1250.00 marker=CR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 "
       "description=Payment | cra.amount:PASS",
       "credits_total=-1250.00 debits_total=0.00"},
      {"parentheses are negative", row(680, Printed{.amount = "(12.00)", .marker = "DR"}),
       "amount=-12.00 marker=DR effective_date=2024-01-31 period_end=2023-12-31 date_posted=2024-02-02 "
       "description=Payment | cra.amount:PASS",
       "credits_total=0.00 debits_total=-12.00"},
      {"an ambiguous date and two dates are not read; an absent cell gives nothing",
       row(680, Printed{.effective = "03/11/2021", .period_end = "", .posted = "2024-02-02 2024-02-03"}),
       "amount=1250.00 marker=CR description=Payment | cra.amount:PASS cra.effective_date:NOT_RUN:date_not_read "
       "cra.date_posted:NOT_RUN:date_not_read",
       "credits_total=1250.00 debits_total=0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const DocumentResult result = read(acquired_of({joined({header(), c.line})}), "doc");
    // Ends the test here, remaining cases included, because indexing past the end of a shorter
    // vector is undefined.
    ASSERT_EQ(result.records.size(), 2u);
    EXPECT_EQ(digest(result.records[0]), c.record);
    EXPECT_EQ(digest(result.records[1]), "#1 p1 " + c.sums);
    EXPECT_EQ(result.reason, "cra.controls:no_printed_total");
  }
}

TEST(CraReadTest, ThreeRowsEndInTheirSumsAndNothingEverPasses) {
  const DocumentResult result = read(
      acquired_of({joined({header(), row(680, {.marker = ""}), row(668, {.marker = ""}), row(656, {.marker = ""})})}),
      "doc");
  ASSERT_EQ(result.records.size(), 4u);
  const Record& summary = result.records[3];
  // The rows take 0 to 2, so the summary is 3.
  EXPECT_EQ(summary.index, 3);
  EXPECT_EQ(summary.page, 1);
  EXPECT_TRUE(summary.values.empty());
  EXPECT_TRUE(summary.checks.empty());
  ASSERT_EQ(summary.derived.size(), 2u);
  // A sum with nothing to add is 0.00, not absent. Three amounts of 1,250.00 were read, but
  // without markers they belong to neither side.
  EXPECT_EQ(summary.derived[0], (Derived{"credits_total", Decimal::from_text("0.00"), "sum of CR rows", {"amount"}}));
  EXPECT_EQ(summary.derived[1], (Derived{"debits_total", Decimal::from_text("0.00"), "sum of DR rows", {"amount"}}));
  // The summary is not counted: four records, three rows.
  EXPECT_EQ(result.meta, (std::map<std::string, std::string>{{"rows", "3"}}));
  ASSERT_EQ(result.checks.size(), 1u);
  EXPECT_EQ(result.checks[0],
            (DocCheck{.check_id = "cra.controls", .status = CheckStatus::kNotRun, .reason = "no_printed_total"}));
  // The row's evidence is its anchor line's.
  const Value* amount = result.records[1].get("amount");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->evidence.line, 2);
  EXPECT_EQ(amount->evidence.raw_text, "1,250.00");
}

TEST(CraReadTest, DocumentsWithoutATableOrWithoutRows) {
  // Date posted and Amount on two lines are no header.
  Acquired split = acquired_of({{word_at("Date", 36, 700), word_at("posted", 58, 700), word_at("Amount", 472, 688, 28),
                                 word_at("5.00", 480, 660)}});
  // Shows that findings made before read are carried into its result even when the document is
  // turned away.
  split.findings = {"from_acquisition"};
  const DocumentResult none = read(split, "doc");
  EXPECT_EQ(none.disposition, DocDisposition::kNotThisKind);
  EXPECT_EQ(none.reason, "cra_transaction_table_not_found");
  EXPECT_EQ(none.findings, std::vector<std::string>{"from_acquisition"});
  EXPECT_TRUE(none.records.empty());
  EXPECT_TRUE(none.checks.empty());
  EXPECT_TRUE(none.meta.empty());

  // A header alone is enough for the table to be recognised, so the document fails instead of
  // being of another kind. It gets a row count of 0, where the document above has no meta at all,
  // and no summary record.
  const DocumentResult empty = read(acquired_of({header()}), "doc");
  EXPECT_EQ(empty.disposition, DocDisposition::kFailed);
  EXPECT_EQ(empty.reason, "cra.controls:no_printed_total");
  EXPECT_TRUE(empty.records.empty());
  EXPECT_EQ(empty.meta.at("rows"), "0");

  // A Word file's lines carry no words, so its header names no column.
  const Acquired docx{
      .lines = {Line{1, 0, "Date posted Transactions Date received $ Amount CR/DR", {}, DocSource::kDocx},
                Line{1, 1, "2024-02-15 Payment 2024-02-14 6,812.40 CR", {}, DocSource::kDocx}},
      .mode = AcquisitionMode::kDocx,
      .page_count = 1};
  // Columns come from word positions, and these lines have text but empty word lists. The header
  // is still recognised, hence a failure and not kNotThisKind, but without an amount column the
  // 6,812.40 line opens no row.
  const DocumentResult word = read(docx, "doc");
  EXPECT_EQ(word.findings, std::vector<std::string>{"amount_column_not_found:p1"});
  EXPECT_TRUE(word.records.empty());
  EXPECT_EQ(word.reason, "cra.controls:no_printed_total");
}

}  // namespace
}  // namespace cw::documents::cra
