/*
 * Tests the reading of subcontract pay stubs in layers: finding label lines, binding figures to
 * labels, reading a page into a record, and linking the stubs of a file through their year-to-date
 * figures. Input comes in two forms. Text-only lines, as from an office file, bind figures by
 * their order after the label, while words with positions bind by the nearest row and column.
 * Results are flattened into small comparable structs, so that a table of cases can state the
 * whole expected outcome, including what must be absent.
 */
#include "engine/documents/subcontract.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/documents/figures.h"
#include "tests/support/word_at.h"

namespace cw::documents::subcontract {
namespace {

using cw::testing::word_at;

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Lines of an office file: text only, no geometry.
std::vector<Line> printed(const std::vector<std::string>& texts, int page = 1) {
  // Lines are numbered from 0 in the order given, and the evidence of a value refers back to that
  // number.
  std::vector<Line> lines;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    lines.push_back(Line{page, static_cast<int>(i), texts[i], {}, DocSource::kXlsx});
  }
  return lines;
}

// Each inner list is one page. Pages count from 1 while line numbers start again at 0 on each
// page, so a line is identified by both together.
Acquired workbook(const std::vector<std::vector<std::string>>& pages) {
  Acquired acquired{.lines = {}, .mode = AcquisitionMode::kXlsx, .page_count = static_cast<int>(pages.size())};
  for (std::size_t page = 0; page < pages.size(); ++page) {
    // The vector returned by printed lives until the loop ends, which is why its lines can be
    // moved out one by one.
    for (Line& line : printed(pages[page], static_cast<int>(page) + 1)) acquired.lines.push_back(std::move(line));
  }
  return acquired;
}

// Hand-placed words grouped into lines as the text layer's route groups them.
std::vector<Line> placed(std::vector<Word> words) { return lines_of(cw::testing::word_document({std::move(words)})); }

// Holds the amount as text, so that a comparison also covers the sign and the number of decimals.
struct Bound {
  std::string name;
  std::string value;
  bool operator==(const Bound&) const = default;
};

// Only for lists of figures: std::get throws if a value holds text, as the payee and the dates of
// a full record do.
std::vector<Bound> bound(const std::vector<Value>& values) {
  std::vector<Bound> out;
  for (const Value& value : values) out.push_back({value.name, std::get<Decimal>(value.value).to_string()});
  return out;
}

// Leaves out the printed and computed amounts. Tests that care about those read them from the
// check itself or compare through Link.
struct CheckSeen {
  std::string id;
  std::string status;
  std::optional<std::string> reason;
  std::optional<std::string> detail;
  bool operator==(const CheckSeen&) const = default;
};

std::vector<CheckSeen> seen(const std::vector<DocCheck>& checks) {
  std::vector<CheckSeen> out;
  for (const DocCheck& c : checks) out.push_back({c.check_id, std::string(to_name(c.status)), c.reason, c.detail});
  return out;
}

TEST(SubcontractLabelsTest, EachLabelBindsItsFirstLineAndNoLineServesTwo) {
  const std::vector<Line> lines = printed({"Sub-Total 1.00", "sub - total 2.00", "HST 3.00", "TOTALS 4.00", "GSTR 5.00",
                                           "SUBTOTAL 6.00", "  Total 7.00", "total 8.00"});
  std::vector<std::string> found;
  for (const LabelLine& label : label_lines(lines))
    found.push_back(std::string(label.name) + "@" + std::to_string(label.line->index));
  EXPECT_EQ(found, (std::vector<std::string>{"subtotal@0", "gst@2", "total@6"}));
}

// Position alone gives the meaning here: the first figure after the label is the stub's own, the
// second is the year-to-date, and later ones are dropped. "GST CAD$ 32.50 | 250.00 | 7.00"
// therefore gives gst 32.50 and gst_ytd 250.00.
TEST(SubcontractPrintedOrderTest, FiguresAfterTheLabelOnItsOwnLine) {
  const struct Case {
    const char* why;
    std::vector<std::string> lines;
    std::vector<Bound> expected;
  } cases[] = {
      {"one figure: the stub's only", {"GST CAD$ 32.50"}, {{"gst", "32.50"}}},
      {"a third figure is ignored", {"GST CAD$ 32.50 | 250.00 | 7.00"}, {{"gst", "32.50"}, {"gst_ytd", "250.00"}}},
      {"a label without a figure binds nothing", {"GST", "TOTAL 10.00"}, {{"total", "10.00"}}},
      {"parentheses and a leading minus are negative",
       {"TOTAL (12.00) -3.00"},
       {{"total", "-12.00"}, {"total_ytd", "-3.00"}}},
      {"figures of other lines are never read",
       {"Contract work 2024-01-01 2024-01-31 CAD$ 1,000.00 CAD$ 1,000.00", "SUB TOTAL CAD$ 1,050.00"},
       {{"subtotal", "1050.00"}}},
      {"a label printed twice binds its first line",
       {"SUB TOTAL 1.00 2.00", "SUB TOTAL 3.00 4.00"},
       {{"subtotal", "1.00"}, {"subtotal_ytd", "2.00"}}},
      {"labels in line order",
       {"GST 5.00", "TOTAL 100.00 300.00"},
       {{"gst", "5.00"}, {"total", "100.00"}, {"total_ytd", "300.00"}}},
  };
  for (const Case& c : cases) {
    // Puts the case's own description into a failure message, since all the cases fail at the same
    // source line.
    SCOPED_TRACE(c.why);
    EXPECT_EQ(bound(by_printed_order(printed(c.lines))), c.expected);
  }
  const std::vector<Value> values = by_printed_order(printed({"GST CAD$ 32.50"}));
  // The evidence keeps the figure as printed, from the dollar sign on, while the bound value is
  // the bare 32.50.
  EXPECT_EQ(values.at(0).evidence.raw_text, "$ 32.50");
  EXPECT_EQ(values.at(0).evidence.line, 0);
}

// Headings Rate (centre 360) and YTD (centre 460), labels 8 points tall at the left.
std::vector<Word> columns_page(std::vector<Word> figures, bool with_labels = true) {
  // word_at takes the left and lower edges, and y grows upwards. A word is 20 wide unless told
  // otherwise, so Rate at 350 has its centre at 360. The tests of the limits depend on these
  // centres.
  std::vector<Word> words = {word_at("Pay", 54, 690), word_at("Period", 76, 690), word_at("Rate", 350, 690),
                             word_at("YTD", 450, 690), word_at("Amount", 472, 690, 30)};
  // The label rows lie 18 points apart, more than twice the label height of 8, so no figure can be
  // within one height of two labels.
  if (with_labels) {
    words.push_back(word_at("TOTAL", 54, 648, 28));
    words.push_back(word_at("GST", 54, 630));
    words.push_back(word_at("SUB", 54, 612));
    words.push_back(word_at("TOTAL", 76, 612, 28));
  }
  for (Word& figure : figures) words.push_back(std::move(figure));
  return words;
}

// A row accepts a figure up to one label height away. With TOTAL at 648 and 8 points tall, a
// figure at 640 binds, while one at 639.9 is 8.1 away and is passed over without a problem being
// raised.
TEST(SubcontractColumnsTest, FiguresBindByTheNearestRowAndColumn) {
  // Columns reach half the distance between the headings beyond each of them: centres 360 and 460
  // give 50. A figure at 300 has its centre at 310 and binds; at 299.9 or 500.1 it falls outside
  // 310 to 510. Midway, at centre 410, the tie goes to the stub's own column.
  const struct Case {
    const char* why;
    std::vector<Word> figures;
    std::vector<Bound> expected;
    // Two figures in reach of one cell leave that cell empty and raise one problem naming it. In
    // the last case 655 is 7 points above TOTAL, so it competes with the figure exactly level at
    // 648, and closeness does not settle it. The GST cell still binds.
    std::vector<CheckSeen> problems;
  } cases[] = {
      {"each figure in its cell",
       {word_at("1,000.00", 350, 648), word_at("3,000.00", 450, 648), word_at("50.00", 350, 630),
        word_at("150.00", 450, 630), word_at("1,050.00", 350, 612), word_at("3,150.00", 450, 612)},
       {{"total", "1000.00"},
        {"total_ytd", "3000.00"},
        {"gst", "50.00"},
        {"gst_ytd", "150.00"},
        {"subtotal", "1050.00"},
        {"subtotal_ytd", "3150.00"}},
       {}},
      {"exactly one label height below its label still binds", {word_at("1.00", 350, 640)}, {{"total", "1.00"}}, {}},
      {"a little beyond one label height is passed over", {word_at("1.00", 350, 639.9)}, {}, {}},
      {"midway between the headings binds to the stub column", {word_at("1.00", 400, 648)}, {{"total", "1.00"}}, {}},
      {"exactly half the headings' distance outside still binds", {word_at("1.00", 300, 648)}, {{"total", "1.00"}}, {}},
      {"further outside on the left is passed over", {word_at("1.00", 299.9, 648)}, {}, {}},
      {"further outside on the right is passed over", {word_at("1.00", 500.1, 648)}, {}, {}},
      {"a currency mark in the word", {word_at("CAD$575.39", 350, 630)}, {{"gst", "575.39"}}, {}},
      {"CAD and a lone dollar sign are no figures", {word_at("CAD", 350, 630), word_at("$", 450, 630)}, {}, {}},
      {"the pay-period row within a label's height of TOTAL",
       {word_at("1,000.00", 350, 655), word_at("3,000.00", 450, 655), word_at("1,000.00", 350, 648),
        word_at("3,000.00", 450, 648), word_at("50.00", 350, 630)},
       {{"gst", "50.00"}},
       {{"subcontract.figures", "NOT_RUN", "ambiguous", "total"},
        {"subcontract.figures", "NOT_RUN", "ambiguous", "total_ytd"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ColumnBinding binding = by_columns(placed(columns_page(c.figures)));
    EXPECT_EQ(bound(binding.values), c.expected);
    EXPECT_EQ(seen(binding.problems), c.problems);
  }
}

// Both headings are needed, each exactly once and as a whole word: "Rate:" and "Rates" do not
// count, while "(YTD)" does. A missing heading is reported ahead of a doubled one, as the case
// with two Rates and no YTD shows.
TEST(SubcontractColumnsTest, HeadingsThatNameNoColumnBindNothing) {
  const CheckSeen not_found{"subcontract.columns", "NOT_RUN", "column_header_not_found", std::nullopt};
  const CheckSeen ambiguous{"subcontract.columns", "NOT_RUN", "ambiguous", std::nullopt};
  const struct Case {
    const char* why;
    std::vector<Word> headings;
    CheckSeen problem;
  } cases[] = {
      {"no word reads rate", {word_at("YTD", 450, 690)}, not_found},
      {"a colon after Rate", {word_at("Rate:", 350, 690), word_at("YTD", 450, 690)}, not_found},
      {"Rates", {word_at("Rates", 350, 690), word_at("YTD", 450, 690)}, not_found},
      {"two year-to-date words beside one Rate",
       {word_at("Rate", 350, 690), word_at("YTD", 450, 690), word_at("(YTD)", 520, 690)},
       ambiguous},
      {"one heading missing and the other twice", {word_at("Rate", 350, 690), word_at("RATE", 420, 690)}, not_found},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> words = c.headings;
    // A label and a figure level with it are present in each case, so an empty result can only
    // come from the headings.
    words.push_back(word_at("TOTAL", 54, 648, 28));
    words.push_back(word_at("1.00", 350, 648));
    const ColumnBinding binding = by_columns(placed(words));
    EXPECT_TRUE(binding.values.empty());
    EXPECT_EQ(seen(binding.problems), std::vector<CheckSeen>{c.problem});
  }
}

TEST(SubcontractColumnsTest, EdgesOfTheGeometry) {
  // Set 4 points below its label, the figure is a line of its own and names it.
  const std::vector<Line> lines = placed(columns_page({word_at("1,000.00", 350, 644), word_at("3,000.00", 450, 644)}));
  const ColumnBinding low = by_columns(lines);
  ASSERT_EQ(bound(low.values), (std::vector<Bound>{{"total", "1000.00"}, {"total_ytd", "3000.00"}}));
  // With a single page, the line number in the evidence is also the position in this vector. It
  // leads to the line of the figure, not to that of the label it was bound to.
  const Line& own = lines.at(static_cast<std::size_t>(low.values[0].evidence.line));
  EXPECT_EQ(own.text, "1,000.00 3,000.00");
  EXPECT_EQ(low.values[0].evidence.raw_text, "1,000.00");
  // The box is the word's own, as left, bottom, right and top: 350 + 20 = 370 and 644 + 8 = 652.
  EXPECT_EQ(low.values[0].evidence.box, (BoundingBox{350, 644, 370, 652}));

  // Money but no label line: nothing binds and nothing is raised.
  const ColumnBinding unlabelled = by_columns(placed(columns_page({word_at("1.00", 350, 648)}, false)));
  EXPECT_TRUE(unlabelled.values.empty());
  EXPECT_TRUE(unlabelled.problems.empty());

  // Headings centred on one point: half is 0, so only a figure centred there binds.
  const std::vector<Word> stacked = {word_at("Rate", 350, 700), word_at("YTD", 350, 690), word_at("TOTAL", 54, 648, 28),
                                     word_at("1.00", 350, 648), word_at("2.00", 350.5, 648.5)};
  // The 2.00 is centred at 360.5, half a point off, and is passed over. The 1.00 is equally near
  // both headings and goes to total only, by the same tie rule as midway between two columns.
  EXPECT_EQ(bound(by_columns(placed(stacked)).values), (std::vector<Bound>{{"total", "1.00"}}));
}

// A stub as an office file prints it, one text per line.
struct Stub {
  // The defaults make a stub that adds up: 1,000.00 plus GST of 50.00 is 1,050.00. Its
  // year-to-date equals its own subtotal, as on the first stub of a year.
  std::string start = "2024-01-01";
  std::string end = "2024-01-31";
  std::string subtotal_ytd = "1,050.00";
  std::string total = "1,000.00";
  std::string subtotal = "1,050.00";
};

// Tests replace lines by position, so the order is fixed: 0 is the heading with the payee, 2 the
// period, 3 TOTAL, 4 GST and 5 SUB TOTAL.
std::vector<std::string> stub_lines(const Stub& stub) {
  return {"Sub Contract Pay Stub: Northgate Framing Ltd.",
          "Pay Period To From Rate YTD Amount",
          "Contract work " + stub.start + " " + stub.end + " CAD$ 1,000.00 CAD$ 1,000.00",
          "TOTAL CAD$ " + stub.total + " CAD$ " + stub.total,
          "GST CAD$ 50.00 CAD$ 50.00",
          "SUB TOTAL CAD$ " + stub.subtotal + " CAD$ " + stub.subtotal_ytd};
}

// Works on its own copy, so one base stub can serve a whole table of cases. An index past the end
// throws instead of writing elsewhere.
std::vector<std::string> replaced(std::vector<std::string> lines, std::size_t at, std::string text) {
  lines.at(at) = std::move(text);
  return lines;
}

TEST(SubcontractPageTest, OneStubReadsItsValuesAndProvesItsArithmetic) {
  const std::optional<Record> record = read_page(printed(stub_lines({})), 2);
  ASSERT_TRUE(record);
  // The index is the second argument handed to read_page, not something found on the page.
  EXPECT_EQ(record->index, 2);
  std::vector<std::string> names;
  for (const Value& value : record->values) names.push_back(value.name);
  EXPECT_EQ(names, (std::vector<std::string>{"payee", "period_start", "period_end", "total", "total_ytd", "gst",
                                             "gst_ytd", "subtotal", "subtotal_ytd"}));
  EXPECT_EQ(record->text("payee"), "Northgate Framing Ltd.");
  EXPECT_EQ(record->text("period_start"), "2024-01-01");
  EXPECT_EQ(record->text("period_end"), "2024-01-31");
  // A period date cites its whole line as evidence, unlike a figure, which cites only its own
  // text.
  EXPECT_EQ(record->get("period_start")->evidence.raw_text, stub_lines({})[2]);
  ASSERT_EQ(record->checks.size(), 1u);
  EXPECT_EQ(record->checks[0].status, CheckStatus::kPass);
  // Printed is the SUB TOTAL as read, and computed is TOTAL plus GST, 1000.00 + 50.00.
  EXPECT_EQ(record->checks[0].printed, dec("1050.00"));
  EXPECT_EQ(record->checks[0].computed, dec("1050.00"));
}

// A page with the stub heading gives a record even when parts of it cannot be read. An unread
// period or figure leaves a check that says why, whereas a missing payee leaves none.
TEST(SubcontractPageTest, WhatAPageCannotGive) {
  const std::vector<std::string> stub = stub_lines({});
  const struct Case {
    const char* why;
    std::vector<std::string> lines;
    // The order counts: the period check comes before the arithmetic. A difference of one cent,
    // 1050.01 against 1050.00, is already a FAIL, while a missing figure is NOT_RUN, with one
    // reason for a missing part and another for a missing SUB TOTAL.
    std::vector<CheckSeen> checks;
    bool payee;
    bool period;
  } cases[] = {
      {"dates printed end first",
       replaced(stub, 2, "Contract work 2024-01-31 2024-01-01 CAD$ 1,000.00"),
       {{"subcontract.period", "NOT_RUN", "period_dates_reversed", std::nullopt},
        {"subcontract.arithmetic", "PASS", std::nullopt, std::nullopt}},
       true,
       false},
      {"an ambiguous date leaves one date on the line",
       replaced(stub, 2, "Contract work 03/04/2024 03/18/2024"),
       {{"subcontract.period", "NOT_RUN", "period_not_read", std::nullopt},
        {"subcontract.arithmetic", "PASS", std::nullopt, std::nullopt}},
       true,
       false},
      {"a heading without a colon",
       replaced(stub, 0, "Sub Contract Pay Stub"),
       {{"subcontract.arithmetic", "PASS", std::nullopt, std::nullopt}},
       false,
       true},
      {"a heading with nothing after its colon",
       replaced(stub, 0, "SUBCONTRACTPAYSTUB:  "),
       {{"subcontract.arithmetic", "PASS", std::nullopt, std::nullopt}},
       false,
       true},
      {"one cent more in the SUB TOTAL",
       replaced(stub, 5, "SUB TOTAL CAD$ 1,050.01 CAD$ 1,050.01"),
       {{"subcontract.arithmetic", "FAIL", "difference", std::nullopt}},
       true,
       true},
      {"no GST figure: never worked out from the others",
       replaced(stub, 4, "GST"),
       {{"subcontract.arithmetic", "NOT_RUN", "parts_not_read", std::nullopt}},
       true,
       true},
      {"no SUB TOTAL",
       replaced(stub, 5, "Thank you"),
       {{"subcontract.arithmetic", "NOT_RUN", "printed_value_not_read", std::nullopt}},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<Record> record = read_page(printed(c.lines), 0);
    ASSERT_TRUE(record);
    EXPECT_EQ(seen(record->checks), c.checks);
    EXPECT_EQ(record->text("payee").has_value(), c.payee);
    // The two dates stand or fall together. With 03/04/2024, which can be read in two ways, the
    // clear 03/18/2024 is dropped as well, and reversed dates are not swapped.
    EXPECT_EQ(record->text("period_start").has_value(), c.period);
    EXPECT_EQ(record->text("period_end").has_value(), c.period);
  }
  // Labels and figures alone do not make a stub: without its heading the page gives no record.
  EXPECT_FALSE(read_page(printed({"TOTAL 1.00", "SUB TOTAL 1.00"}), 0));
}

TEST(SubcontractPageTest, APageWithWordsButNoHeadingsRaisesTheBindersProblem) {
  const std::vector<Line> lines =
      placed({word_at("Sub", 54, 740), word_at("Contract", 76, 740), word_at("Pay", 98, 740),
              word_at("Stub:", 120, 740), word_at("TOTAL", 54, 648, 28), word_at("1.00", 350, 648)});
  const std::optional<Record> record = read_page(lines, 0);
  ASSERT_TRUE(record);
  // These words have positions, so the figures go through the columns, and the binder's problem
  // joins the record's checks between the period and the arithmetic.
  EXPECT_EQ(seen(record->checks),
            (std::vector<CheckSeen>{{"subcontract.period", "NOT_RUN", "period_not_read", std::nullopt},
                                    {"subcontract.columns", "NOT_RUN", "column_header_not_found", std::nullopt},
                                    {"subcontract.arithmetic", "NOT_RUN", "printed_value_not_read", std::nullopt}}));
  const DocumentResult result =
      read(Acquired{.lines = lines, .mode = AcquisitionMode::kTextLayer, .page_count = 1}, "d");
  // Even a lone stub gets a chain check when its year-to-date was not read. One whose year-to-date
  // was read gets none, as there is nothing to compare it with.
  EXPECT_EQ(seen(result.checks),
            (std::vector<CheckSeen>{{"subcontract.ytd_chain", "NOT_RUN", "ytd_not_read", std::nullopt}}));
  // The record has three NOT_RUN checks of its own, yet the reason names the chain: checks of the
  // document are named ahead of those of its records.
  EXPECT_EQ(result.reason, "subcontract.ytd_chain:ytd_not_read");
}

// The month and last day are two-digit text pasted into the dates, so the caller must give a last
// day that exists, such as 29 for February 2024. The stub's own figures keep their defaults, so
// each stub adds 1,050.00 to the year.
Stub period(std::string month, std::string last_day, std::string ytd) {
  return Stub{
      .start = "2024-" + month + "-01", .end = "2024-" + month + "-" + last_day, .subtotal_ytd = std::move(ytd)};
}

// Carries no check id and adds the two amounts. On a failed link, printed is the rise in the
// year-to-date since the stub before, and computed is the stub's own subtotal.
struct Link {
  std::string status;
  std::optional<std::string> reason;
  std::optional<std::string> printed;
  std::optional<std::string> computed;
  std::optional<std::string> detail;
  bool operator==(const Link&) const = default;
};

// Reads the checks of the document only; those of the single stubs stay on their records.
std::vector<Link> links(const DocumentResult& result) {
  std::vector<Link> out;
  for (const DocCheck& c : result.checks) {
    out.push_back({std::string(to_name(c.status)), c.reason,
                   c.printed ? std::optional<std::string>(c.printed->to_string()) : std::nullopt,
                   c.computed ? std::optional<std::string>(c.computed->to_string()) : std::nullopt, c.detail});
  }
  return out;
}

// Each index is the stub's page position counted from 0, so the list shows how the chain sorted
// the pages.
std::vector<int> indexes(const DocumentResult& result) {
  std::vector<int> out;
  for (const Record& record : result.records) out.push_back(record.index);
  return out;
}

// Stubs are sorted by period and each is compared with the one before, so three readable stubs
// give two links. From 2,100.00 to 4,200.00 the rise is 2,100.00 against the stub's own 1,050.00,
// which fails and names page 3. A year-to-date that equals the stub's own subtotal passes instead
// as a reset, although 1,050.00 is less than the 9,450.00 before it.
TEST(SubcontractChainTest, TheYearToDateChainAcrossStubs) {
  const Link pass{"PASS", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  const Stub january = period("01", "31", "1,050.00");
  const Stub february = period("02", "29", "2,100.00");
  const Stub march = period("03", "31", "3,150.00");
  Stub unread_ytd = february;
  unread_ytd.subtotal_ytd = "";
  Stub undated = march;
  undated.start = "";
  const struct Case {
    const char* why;
    std::vector<Stub> pages;
    std::vector<int> indexes;  // of the records, in chain order
    // An unread year-to-date in the middle gives a single NOT_RUN. The stub after it gets no link,
    // because there is no figure to measure its rise from.
    std::vector<Link> links;
    // Empty exactly when the document is expected to pass. In the undated case the chain itself
    // holds, so the reason falls back to the stub's own period check.
    std::optional<std::string> reason;
  } cases[] = {
      {"in period order", {january, february, march}, {0, 1, 2}, {pass, pass}, std::nullopt},
      {"pages printed March, January, February", {march, january, february}, {1, 2, 0}, {pass, pass}, std::nullopt},
      {"a stub missing between the second and the third",
       {january, february, period("03", "31", "4,200.00")},
       {0, 1, 2},
       {pass, {"FAIL", "stub_missing_between", "2100.00", "1050.00", "page=3"}},
       "subcontract.ytd_chain:stub_missing_between"},
      {"the year rolled over: the year-to-date equals the stub's own",
       {period("11", "30", "9,450.00"), period("12", "31", "1,050.00")},
       {0, 1},
       {{"PASS", std::nullopt, std::nullopt, std::nullopt, "ytd_reset"}},
       std::nullopt},
      {"the same stub printed twice",
       {february, february},
       {0, 1},
       {{"FAIL", "stub_missing_between", "0.00", "1050.00", "page=2"}},
       "subcontract.ytd_chain:stub_missing_between"},
      {"an unread year-to-date breaks the chain and the next stub is compared with nothing",
       {january, unread_ytd, march},
       {0, 1, 2},
       {{"NOT_RUN", "ytd_not_read", std::nullopt, std::nullopt, std::nullopt}},
       "subcontract.ytd_chain:ytd_not_read"},
      {"an undated stub sorts first",
       {january, undated},
       {1, 0},
       {{"PASS", std::nullopt, std::nullopt, std::nullopt, "ytd_reset"}},
       "subcontract.period:period_not_read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::vector<std::string>> pages;
    for (const Stub& stub : c.pages) {
      std::vector<std::string> lines = stub_lines(stub);
      // Drops both dates, so the period counts as unread and the stub has no date to sort by.
      if (stub.start.empty()) lines[2] = "Contract work";
      // Leaves one figure after the label, which binds as the stub's own subtotal and leaves the
      // year-to-date unbound.
      if (stub.subtotal_ytd.empty()) lines[5] = "SUB TOTAL CAD$ " + stub.subtotal;
      pages.push_back(std::move(lines));
    }
    const DocumentResult result = read(workbook(pages), "doc");
    EXPECT_EQ(indexes(result), c.indexes);
    EXPECT_EQ(links(result), c.links);
    EXPECT_EQ(result.disposition, c.reason ? DocDisposition::kFailed : DocDisposition::kPass);
    EXPECT_EQ(result.reason, c.reason);
  }
}

// The figures are labelled and add up, so the missing heading is the only ground for refusing the
// file. The mode, page count and findings of the acquisition still reach the result, while records
// and checks stay empty.
TEST(SubcontractChainTest, WithoutAMarkedPageTheFileIsNotThisKind) {
  Acquired acquired = workbook({{"TOTAL 1,000.00", "GST 50.00", "SUB TOTAL 1,050.00"}});
  acquired.findings = {"from_acquisition"};
  const DocumentResult result = read(acquired, "doc");
  EXPECT_EQ(result.disposition, DocDisposition::kNotThisKind);
  EXPECT_EQ(result.reason, "subcontract_marker_not_found");
  EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kXlsx);
  EXPECT_EQ(result.page_count, 1);
  EXPECT_EQ(result.findings, std::vector<std::string>{"from_acquisition"});
  EXPECT_TRUE(result.records.empty());
  EXPECT_TRUE(result.checks.empty());
}

// A page gives at most one record, and each label binds its first line, so January's figures and
// dates are the ones kept. With one record there is no link to check, and the result passes on
// January alone.
TEST(SubcontractChainTest, AWordFileOfSeveralStubsIsOneRecord) {
  std::vector<std::string> lines = stub_lines(period("01", "31", "1,050.00"));
  for (const std::string& text : stub_lines(period("02", "29", "2,100.00"))) lines.push_back(text);
  const DocumentResult result = read(workbook({lines}), "doc");
  ASSERT_EQ(result.records.size(), 1u);
  EXPECT_EQ(result.records[0].text("period_start"), "2024-01-01");
  EXPECT_EQ(result.records[0].money("subtotal_ytd"), dec("1050.00"));
  EXPECT_TRUE(result.checks.empty());
  EXPECT_EQ(result.disposition, DocDisposition::kPass);
}

// The reader names the first failing stub in page order; the confirmation of figures
// that ends every reading derives afresh over the records as stored, in chain order.
TEST(SubcontractChainTest, TwoFailingStubsAreNamedByPageInTheReaderAndByChainAfterConfirmation) {
  // March is the first page but the last in the chain. Its TOTAL of 1,000.01 plus 50.00 makes
  // 1050.01 against a printed 1050.00, hence the difference.
  Stub march = period("03", "31", "3,150.00");
  march.total = "1,000.01";
  std::vector<std::string> january = stub_lines(period("01", "31", "1,050.00"));
  january[4] = "GST";
  // The year-to-dates still run 1,050.00, 2,100.00 and 3,150.00, so both links hold and the reason
  // has to come from a stub's own check.
  const Acquired acquired = workbook({stub_lines(march), january, stub_lines(period("02", "29", "2,100.00"))});
  const DocumentResult result = read(acquired, "doc");
  EXPECT_EQ(indexes(result), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(result.reason, "subcontract.arithmetic:difference");
  const DocumentResult confirmed = confirm_figures(result, acquired);
  EXPECT_EQ(confirmed.disposition, DocDisposition::kFailed);
  // January comes first in the chain, so its unread part is now named although the same two stubs
  // fail. Code that compares reasons must know which of the two stages it is looking at.
  EXPECT_EQ(confirmed.reason, "subcontract.arithmetic:parts_not_read");
}

}  // namespace
}  // namespace cw::documents::subcontract
