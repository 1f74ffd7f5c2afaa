/*
 * Runs small printed pages through lists of row-reading steps and compares what was read,
 * flattened to one string, with the expected text. Rows written as cells between bars become
 * positioned words, a classifier sorts a line's words into parts by column, and the steps of a
 * RowAssembly turn those parts into rows, controls and findings. Two assemblies are built: one
 * where a date heads a group and descriptions wait for their amount, one where rows print their
 * own date. PageRows holds the state of reading and Reading gathers the results, so a helper that
 * keeps PageRows over a page break tests something else than one that makes it anew.
 */
#include "engine/readers/kit/row_assembly.h"

#include <gtest/gtest.h>

#include "engine/readers/kit/money.h"
#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;

// A table of five columns by left edge: date, description, debit, credit, balance.
// A line is written "date|description|debit|credit|balance"; each filled cell is one
// word (a description cell's words stay one word).
constexpr double kColumns[] = {40, 100, 300, 380, 460};
const Regex& figure() {
  static const Regex pattern = money_word({.suffix = "OD|-"});
  return pattern;
}
const Regex& day_month() {
  // The anchors make the whole word match: "05 Jul" gives day 05 and month Jul, while "5 July"
  // fails on its fourth letter. The unreadable-date case relies on that.
  static const Regex pattern(R"(^(\d{1,2}) ([A-Z][a-z]{2})$)");
  return pattern;
}
// "05 Jul" can only fall in 2024 here and "05 Aug" lies past the end, which the out-of-period case
// needs. Both dates exist, so the optionals are filled when dereferenced.
const std::optional<Period> kPeriod = Period{*make_date(2024, 6, 28), *make_date(2024, 7, 31)};

std::vector<Line> page_lines(const std::vector<std::string>& rows, int page = 1) {
  std::vector<Line> lines;
  // Lines start at 700 and drop 12 points each, so a finding's y tells which row it came from: 700
  // is the first, 688 the second, 676 the third. Every page starts at 700 again.
  double y = 700;
  for (const std::string& row : rows) {
    Line line;
    std::size_t column = 0;
    std::size_t from = 0;
    while (column < 5) {
      const std::size_t bar = row.find('|', from);
      const std::string cell = row.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
      // An empty cell makes no word, so the word counts in the expected strings count filled cells
      // only. "05 Jul|COFFEE|4.50||" yields three words.
      if (!cell.empty()) line.push_back(word_at(cell, kColumns[column], y, 40, 8, page));
      ++column;
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    lines.push_back(std::move(line));
    y -= 12;
  }
  return lines;
}

// Dates and amounts are kept as pointers into the line, so the line must outlive the parts;
// description words are copied. The columns are tested from the right because a balance at 460
// would also pass the credit test at 380. A word right of the date column that is not money counts
// as description, wherever it stands.
LineParts classify(const Line& line, const PageRows&) {
  LineParts parts;
  for (const Word& word : line) {
    const bool money = figure().match(word.text).has_value();
    if (word.x0 < kColumns[1]) {
      parts.dates.push_back(&word);
    } else if (money && word.x0 >= kColumns[4]) {
      parts.balances.push_back(&word);
    } else if (money && word.x0 >= kColumns[3]) {
      parts.credits.push_back(&word);
    } else if (money && word.x0 >= kColumns[2]) {
      parts.debits.push_back(&word);
    } else {
      parts.description.push_back(word);
    }
  }
  parts.text = line_text(parts.description);
  // Only the start of the text counts, so "BALANCE FORWARD GARBLED" is still a balance-forward
  // line.
  parts.forward = parts.text.starts_with("BALANCE FORWARD");
  return parts;
}

// Gives nothing when the word has another shape or the month is not in the table. The day is not
// range-checked here: "45 Jul" comes back as day 45 and is left to the code that places the date.
// At most two digits reach stoi, so it cannot overflow.
std::optional<PrintedMonthDay> month_day(const Word& word) {
  const auto found = day_month().match(word.text);
  if (!found) return std::nullopt;
  const std::optional<int> month = MONTHS_TITLE.find(found->str(2));
  if (!month) return std::nullopt;
  return PrintedMonthDay{.month = *month, .day = std::stoi(found->str(1))};
}

// A date printed once per group, descriptions pending until their amount.
RowAssembly grouped() {
  // Reads the first date word alone and needs at least one. The reason given by date_in_period is
  // dropped, so a date outside the period ends in the same row_date_unreadable as a misprinted
  // one.
  const auto read_date = [](const std::vector<const Word*>& words, const PageRows& state) -> std::optional<DateValue> {
    const std::optional<PrintedMonthDay> printed = month_day(*words.front());
    if (!printed || !state.period) return std::nullopt;
    const auto [placed, reason] = date_in_period(printed->month, printed->day, state.period->first, state.period->second);
    if (!placed) return std::nullopt;
    return DateValue::make({.value = *placed, .words = {*words.front()}, .rule = "date.test"});
  };
  // Order matters: a line such as "05 Jul|COFFEE|4.50||" must set the group's date before
  // date_from_group takes it for the row. With period_required off, an amount read without a
  // period still gets as far as the date step, which then reports row_date_not_printed_on_page.
  return {.classify = classify,
          .steps = {date_group(read_date, "row_date_unreadable", "description_without_amount"),
                    pend_description("balance_without_row"), one_amount({.period_required = false}),
                    date_from_group("row_date_not_printed_on_page"),
                    close_row({.text_rule = "text.as_printed",
                               .words = printed_parts,
                               .without_description = "row_without_description"})}};
}

// Every row prints its date; lines of description alone continue the row above.
RowAssembly per_row(Continuation continuation, ForwardBalance pick = ForwardBalance::first) {
  // Calls front() on the dates, so it must stand after one_amount with date_required set: a row
  // like "|FEE|1.00||" is reported there as ambiguous_row and does not reach the empty list.
  const Step read_date = [](LineRead& read, PageRows& state, Reading& reading) {
    const std::optional<PrintedMonthDay> printed = month_day(*read.parts.dates.front());
    if (!printed) {
      record("row_date_unreadable", read.line, state, reading);
      return Next::line;
    }
    return place_row_date(*printed, *read.parts.dates.front(), "date.test", read, state, reading);
  };
  // The continuation is a copy, so callers set only the flags they test and their own object stays
  // as it was.
  continuation.text_rule = "text.as_printed";
  // Balance forward comes before continuation because "|BALANCE FORWARD|||" is description alone
  // and would otherwise be taken as a continuation line.
  return {.classify = classify,
          .steps = {read_balance_forward(pick), continue_or_report(continuation), one_amount({.date_required = true}),
                    read_date, close_row({.text_rule = "text.as_printed", .words = whole_line})}};
}

// Rows come first, then controls, then findings, whatever order they were read in. That is why the
// finding for an undated first line stands after the row read below it.
std::string dump(const Reading& reading) {
  std::vector<std::string> out;
  for (const ReadRow& row : reading.rows) {
    std::string text = iso(row.date().value()) + " '" + row.description().value() + "' " +
                       (row.is_debit() ? "-" : "+") + row.amount().value().to_string();
    if (row.balance()) text += " bal " + row.balance()->value().to_string();
    // The count covers the words the row rests on, not those on its line: "|LUNCH|12.00||" prints
    // two, but the group's date word makes it three.
    text += " words " + std::to_string(row.words().size()) + " p" + std::to_string(row.page());
    out.push_back(text);
  }
  for (const ReadControl& control : reading.controls) {
    // Expects a money control; std::get throws on another kind. A control without a page belongs
    // to the whole statement and is printed so.
    out.push_back(control.control_id + " " + std::get<MoneyValue>(control.value).value().to_string() +
                  (control.page ? " p" + std::to_string(*control.page) : std::string(" statement")));
  }
  for (const ReadFinding& finding : reading.findings) {
    out.push_back(finding.reason + (finding.detail ? " " + *finding.detail : std::string()));
  }
  std::string joined;
  for (const std::string& part : out) joined += (joined.empty() ? "" : "; ") + part;
  return joined;
}

std::string read_grouped(const std::vector<std::string>& rows, const std::optional<Period>& period = kPeriod) {
  Reading reading;
  // With locate set, findings expected from this helper carry a y; read_pages leaves it unset and
  // its findings have none.
  PageRows state{.page = 1, .period = period, .locate = true};
  assemble_page(page_lines(rows), grouped(), state, reading);
  // Words still waiting at the foot of the page are reported here, so leaving this call out would
  // lose the finding for "|TRAILING|||".
  end_page(state, reading, "description_without_amount");
  return dump(reading);
}

TEST(KitRowAssembly, DatePrintedOncePerGroupAndPendingDescriptions) {
  struct Case {
    const char* why;
    std::vector<std::string> rows;
    const char* expected;
  };
  // Expected counts can be traced by hand: the wrapped wire row has one date, three description
  // words and one amount, five in all, and its description pieces are joined by spaces.
  const Case cases[] = {
      {"three rows under one date, the day's balance on the last",
       {"05 Jul|COFFEE|4.50||", "|LUNCH|12.00||", "|REFUND||3.00|986.50"},
       "2024-07-05 'COFFEE' -4.50 words 3 p1; 2024-07-05 'LUNCH' -12.00 words 3 p1; "
       "2024-07-05 'REFUND' +3.00 bal 986.50 words 4 p1"},
      {"a description wrapped over three lines, the amount on the last",
       {"05 Jul|WIRE FROM|||", "|ACME LTD|||", "|INV 42||500.00|"},
       "2024-07-05 'WIRE FROM ACME LTD INV 42' +500.00 words 5 p1"},
      {"a new date while words are pending",
       {"05 Jul|ORPHAN|||", "06 Jul|FEE|1.00||"},
       "2024-07-06 'FEE' -1.00 words 3 p1; description_without_amount"},
      {"words pending when the page ends", {"05 Jul|FEE|1.00||", "|TRAILING|||"},
       "2024-07-05 'FEE' -1.00 words 3 p1; description_without_amount"},
      {"an amount before any date on the page", {"|FEE|1.00||", "05 Jul|FEE|2.00||"},
       "2024-07-05 'FEE' -2.00 words 3 p1; row_date_not_printed_on_page y=700"},
      {"a balance without an amount keeps nothing pending", {"05 Jul|NOTE|||7.00", "|FEE|1.00||"},
       "2024-07-05 'FEE' -1.00 words 3 p1; balance_without_row y=700"},
      {"two amounts drop the pending words, the group stays", {"05 Jul|WIRE|||", "|X|1.00|2.00|", "|FEE|3.00||"},
       "2024-07-05 'FEE' -3.00 words 3 p1; ambiguous_row y=688"},
      {"an unreadable date ends the group", {"05 Jul|FEE|1.00||", "5 July|FEE|2.00||", "|FEE|3.00||"},
       "2024-07-05 'FEE' -1.00 words 3 p1; row_date_unreadable y=688; row_date_not_printed_on_page y=676"},
      {"a date outside the period reads as no date", {"05 Aug|FEE|1.00||"}, "row_date_unreadable y=700"},
      {"an amount with no description anywhere", {"05 Jul||1.00||"}, "row_without_description y=700"},
      {"a balance too large to hold", {"05 Jul|FEE|1.00||" + std::string(45, '9') + ".00"},
       "row_figure_unreadable y=700"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    EXPECT_EQ(read_grouped(item.rows), item.expected);
  }
  // Without a printed period no date places, and a row under no date says so.
  EXPECT_EQ(read_grouped({"05 Jul|FEE|1.00||", "|FEE|2.00||"}, std::nullopt),
            "row_date_unreadable y=700; row_date_not_printed_on_page y=688");
}

// Two pages read with one state, turned at the break with what the layout carries.
std::string read_carrying(Carry carry, const std::vector<std::string>& first, const std::vector<std::string>& second) {
  Reading reading;
  PageRows state{.page = 1, .period = kPeriod, .first = true, .locate = true};
  assemble_page(page_lines(first, 1), grouped(), state, reading);
  // Must stand between the two pages: it moves the state to page 2 and applies the carry before
  // any line there is read.
  turn_page(state, 2, reading, carry);
  assemble_page(page_lines(second, 2), grouped(), state, reading);
  end_page(state, reading, "description_without_amount");
  return dump(reading);
}

TEST(KitRowAssembly, WhatAPageBreakCarries) {
  const std::vector<std::string> first = {"05 Jul|COFFEE|4.50||", "|WIRE FROM|||"};
  const std::vector<std::string> second = {"|ACME LTD||500.00|"};
  struct Case {
    const char* why;
    Carry carry;
    const char* expected;
  };
  // A row takes the page of its amount: the wire row begins on page 1 but is expected as p2.
  // Pending words that are not carried vanish without a finding, as the last two cases show.
  const Case cases[] = {
      {"group and pending words carried: the row closes on the next page",
       {.group = true, .pending = true},
       "2024-07-05 'COFFEE' -4.50 words 3 p1; 2024-07-05 'WIRE FROM ACME LTD' +500.00 words 4 p2"},
      {"nothing carried: no date on the new page, the words dropped",
       {},
       "2024-07-05 'COFFEE' -4.50 words 3 p1; row_date_not_printed_on_page y=700"},
      {"the group carried, the pending words not",
       {.group = true},
       "2024-07-05 'COFFEE' -4.50 words 3 p1; 2024-07-05 'ACME LTD' +500.00 words 3 p2"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    EXPECT_EQ(read_carrying(item.carry, first, second), item.expected);
  }
}

std::string read_pages(const RowAssembly& assembly, const std::vector<std::vector<std::string>>& pages,
                       const std::optional<Period>& period = kPeriod) {
  Reading reading;
  int number = 0;
  for (const std::vector<std::string>& rows : pages) {
    ++number;
    // State is new for each page while Reading is shared, so a continuation can reach an earlier
    // page only through the rows already read. When page 2 of the DEPOSIT case starts, rows_before
    // is 1. The first flag separates the statement's opening balance from a later page's.
    PageRows state{.page = number, .period = period, .first = number == 1, .rows_before = reading.rows.size()};
    assemble_page(page_lines(rows, number), assembly, state, reading);
  }
  return dump(reading);
}

TEST(KitRowAssembly, RowsPrintingTheirOwnDate) {
  struct Case {
    const char* why;
    std::vector<std::vector<std::string>> pages;
    bool across_pages;
    const char* expected;
  };
  // A continuation is joined with " | " rather than a space, adds its word to the row's count
  // (three become four), and leaves the row on its own page.
  const Case cases[] = {
      {"a continuation line joins the row above",
       {{"05 Jul|DEPOSIT||83.15|", "|BRANCH 123|||"}}, false,
       "2024-07-05 'DEPOSIT | BRANCH 123' +83.15 words 4 p1"},
      {"a continuation at the top of a page, of its own page only",
       {{"05 Jul|DEPOSIT||83.15|"}, {"|BRANCH 123|||"}}, false,
       "2024-07-05 'DEPOSIT' +83.15 words 3 p1; unreadable_line"},
      {"a continuation carried across the page break",
       {{"05 Jul|DEPOSIT||83.15|"}, {"|BRANCH 123|||"}}, true,
       "2024-07-05 'DEPOSIT | BRANCH 123' +83.15 words 4 p1"},
      {"balance forward: the statement's on the first page, the page's after",
       {{"|BALANCE FORWARD|||100.00"}, {"|BALANCE FORWARD|||95.50"}}, false,
       "opening_balance 100.00 statement; opening_balance 95.50 p2"},
      {"balance forward without a figure", {{"|BALANCE FORWARD|||"}}, false, "balance_forward_unreadable"},
      {"a row without its date", {{"|FEE|1.00||"}}, false, "ambiguous_row"},
      {"a line printing only a balance", {{"|||| 5.00"}}, false, "unreadable_line"},
      {"a line printing only a date is not read", {{"05 Jul||||"}}, false, ""},
      {"the balance printed once per day", {{"05 Jul|A|1.00||", "05 Jul|B|2.00||97.00"}}, false,
       "2024-07-05 'A' -1.00 words 3 p1; 2024-07-05 'B' -2.00 bal 97.00 words 4 p1"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.why);
    EXPECT_EQ(read_pages(per_row({.across_pages = item.across_pages}), item.pages), item.expected);
  }
  // Which of two balance-forward figures is read, by the reader's choice.
  EXPECT_EQ(read_pages(per_row({}, ForwardBalance::first),
                       {{"|BALANCE FORWARD|||100.00"}, {"|BALANCE FORWARD|||"}}),
            "opening_balance 100.00 statement; balance_forward_unreadable");
  // The same line gives no finding in the table above, where this flag is left unset.
  EXPECT_EQ(read_pages(per_row({.date_alone_unreadable = true}), {{"05 Jul||||"}}), "unreadable_line");
}

TEST(KitRowAssembly, TheClassifiersRefusalsStandWhereTheirStepsStand) {
  // Wraps the ordinary classifier and adds a refusal by a marker word, so one line can be a valid
  // balance forward and refused at once.
  const Classify refusing = [](const Line& line, const PageRows& state) {
    LineParts parts = classify(line, state);
    if (line_text(line).find("STRADDLE") != std::string::npos) parts.stop = AMBIGUOUS_ROW;
    if (line_text(line).find("GARBLED") != std::string::npos) parts.unread = ROW_FIGURE_UNREADABLE;
    return parts;
  };
  RowAssembly assembly = per_row({});
  assembly.classify = refusing;
  assembly.steps.insert(assembly.steps.begin() + 1, stop_on_unread());
  // Inserted second on purpose: the list becomes stop, balance forward, unread, then the rest.
  // Done the other way round, begin() + 1 would put the unread step before balance forward.
  // begin() is taken afresh because the first insert may invalidate iterators.
  assembly.steps.insert(assembly.steps.begin(), stop_on_refusal());
  // `unread` stands after the balance-forward step, `stop` before it.
  EXPECT_EQ(read_pages(assembly, {{"|BALANCE FORWARD GARBLED|||100.00"}}), "opening_balance 100.00 statement");
  EXPECT_EQ(read_pages(assembly, {{"|BALANCE FORWARD STRADDLE|||100.00"}}), "ambiguous_row");
  // This line is no balance forward, so it passes that step and is stopped before it can become a
  // row.
  EXPECT_EQ(read_pages(assembly, {{"05 Jul|FEE GARBLED|1.00||"}}), "row_figure_unreadable");
}

}  // namespace
}  // namespace cw::reader_kit
