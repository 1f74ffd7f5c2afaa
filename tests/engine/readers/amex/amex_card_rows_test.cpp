// Row dates and transaction rows: the two leading dates in either text generation, the
// posting date placed in the printed period, one line at a time through the rows
// record with its payments section, and the joining of a line of dates alone.
#include <gtest/gtest.h>

#include "engine/readers/amex/internal/amex_card.h"
#include "tests/engine/readers/phrase_words.h"

namespace cw::amex_card {
namespace {

using testing::add;
using testing::figure_at;
using testing::one_word;
using testing::word_at;
using testing::words_of;

// Figures are placed by their right end and words by their left, so kEdge is a right-hand x and
// kDetails a left-hand one. The limit cases below are offsets from these two: 5.0 points from
// kEdge for an amount, 6.0 from kDetails for a continuation line.
constexpr double kEdge = 560.0;
constexpr double kDetails = 140.0;

// The optional from make_date is dereferenced unchecked, so pass only dates that exist, as with
// February 29 in 2024.
Date day(int year, unsigned month, unsigned day_of_month) { return *make_date(year, month, day_of_month); }

std::vector<std::string> texts(const std::vector<Word>& words) {
  std::vector<std::string> out;
  for (const Word& word : words) out.push_back(word.text);
  return out;
}

std::vector<std::string> texts(const ValueWords& words) { return texts(words.copies()); }

// A row line: the dates word by word from x 40, the details from 140, the figure
// ending `from_edge` points left of the amount column's edge.
Line row_line(const char* dates, const char* details, const char* figure, double y = 600, double from_edge = 2.0,
              int page = 1) {
  // Words go in reading order: dates, details, figure. Tests that insert by index rely on it.
  // Empty details or an empty figure add no word, so "Jan 5 Jan 7" with both empty is a line of
  // four words.
  Line line = words_of(dates, 40, y, page);
  if (*details) add(line, words_of(details, kDetails, y, page));
  if (*figure) line.push_back(figure_at(figure, kEdge - from_edge, y, page));
  return line;
}

TEST(AmexCardRowsTest, DateWordsInEitherGeneration) {
  struct Case {
    const char* why;
    Line line;
    std::optional<std::tuple<std::string, std::string, std::size_t, std::size_t>> expected;  // month, day, width, transaction words
  };
  // Both dates must come in the same form, either four words or two boxes, and must open the line.
  // Width counts the words the two dates take together and ignores what follows: "Jan 5 Jan 07
  // ACME 12.00" gives 4, two boxes give 2. The day is kept as printed, so "07" keeps its zero,
  // while blanks around a box are dropped.
  const std::vector<Case> cases = {
      {"four words", words_of("Jan 5 Jan 07 ACME 12.00", 40, 600), std::tuple{"Jan", "07", 4u, 2u}},
      {"capitals", words_of("JAN 5 JAN 7 ACME", 40, 600), std::nullopt},
      {"longer months", words_of("Sept 5 Sept 7 ACME", 40, 600), std::nullopt},
      {"two boxes, the second padded", {one_word("Jan 5", 40, 600), one_word(" Jan 7 ", 80, 600)}, std::tuple{"Jan", "7", 2u, 1u}},
      {"two blanks inside a box", {one_word("Jan  5", 40, 600), one_word("Jan 7", 80, 600)}, std::nullopt},
      {"no blank inside a box", {one_word("Jan5", 40, 600), one_word("Jan7", 80, 600)}, std::nullopt},
      {"words then a box", {one_word("Jan", 40, 600), one_word("5", 60, 600), one_word("Jan 7", 80, 600)}, std::nullopt},
      {"something before the dates", words_of("* Jan 5 Jan 7", 40, 600), std::nullopt},
      {"one word", words_of("Jan", 40, 600), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<Dates> found = date_words(c.line);
    // This has to be an ASSERT: the expected tuple is dereferenced below as soon as something was
    // found.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) continue;
    const auto& [month, day_text, width, transaction] = *c.expected;
    EXPECT_EQ(found->posting_month, month);
    EXPECT_EQ(found->posting_day, day_text);
    EXPECT_EQ(found->width, width);
    EXPECT_EQ(found->transaction_words.size(), transaction);
    // The two dates share the width evenly, 2 + 2 for words or 1 + 1 for boxes, so one expected
    // count serves both.
    EXPECT_EQ(found->posting_words.size(), transaction);
  }
}

TEST(AmexCardRowsTest, PostingDatePlacedInThePrintedPeriod) {
  struct Case {
    const char* month;
    const char* day_text;
    Date start;
    Date end;
    std::optional<Date> date;
    std::string_view reason;
  };
  // Rows print no year, so the year is the one that puts the date inside the period. For December
  // 3, 2023 to January 2, 2024, "Dec 28" can only be 2023 and "Jan 2" only 2024; the last day
  // still counts, the day after does not. A period longer than a year can hold the same day twice:
  // January 15 fits both 2023 and 2024, so neither is chosen. A day missing from the calendar,
  // such as February 29, 2023 or January 00, counts as outside the period.
  const Case cases[] = {
      {"Dec", "28", day(2023, 12, 3), day(2024, 1, 2), day(2023, 12, 28), ""},
      {"Jan", "2", day(2023, 12, 3), day(2024, 1, 2), day(2024, 1, 2), ""},
      {"Jan", "3", day(2023, 12, 3), day(2024, 1, 2), std::nullopt, "row_date_outside_period"},
      {"Dec", "2", day(2023, 12, 3), day(2024, 1, 2), std::nullopt, "row_date_outside_period"},
      {"Feb", "29", day(2024, 2, 1), day(2024, 3, 1), day(2024, 2, 29), ""},
      {"Feb", "29", day(2023, 2, 1), day(2023, 2, 28), std::nullopt, "row_date_outside_period"},
      {"Jan", "15", day(2023, 1, 1), day(2024, 1, 31), std::nullopt, "row_year_ambiguous"},
      {"Jan", "05", day(2024, 1, 1), day(2024, 1, 31), day(2024, 1, 5), ""},
      {"Jan", "00", day(2024, 1, 1), day(2024, 1, 31), std::nullopt, "row_date_outside_period"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.month) + " " + c.day_text);
    const auto [date, reason] = row_date(c.month, c.day_text, c.start, c.end);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(reason, c.reason);
  }
}

// The rows record is returned along with what was read, because the section flags and counters can
// be checked only there.
struct Outcome {
  std::vector<ReadRow> rows;
  std::vector<std::string> findings;
  Rows state;
  std::vector<Exclusion> excluded;
};

// One rows record takes the lines in order, so a line can depend on those before it: a heading
// opens the section, a row can be continued. The default period is January 2024, which makes "Jan
// 7" January 7, 2024.
Outcome feed(const std::vector<Line>& lines, bool in_payments = false, std::optional<Date> start = day(2024, 1, 1),
             std::optional<Date> end = day(2024, 1, 31)) {
  Outcome out{.rows = {}, .findings = {}, .state = Rows{.start = start, .end = end, .in_payments = in_payments}, .excluded = {}};
  reader_kit::Reading reading;
  // The page is taken from the line's first word, so no line may be empty.
  for (const Line& line : lines) out.state.line(line, line.front().page, kEdge, kDetails, reading);
  // Copied after the last line, since a continuation line still changes the row above it.
  out.rows = reading.rows;
  for (const ReadFinding& finding : reading.findings) out.findings.push_back(finding.reason);
  out.excluded = reading.excluded;
  return out;
}

TEST(AmexCardRowsTest, OneDatedLine) {
  struct Case {
    const char* why;
    Line line;
    bool in_payments;
    // "debit 45.00", "credit 45.00", or the finding.
    std::string outcome;
  };
  Line boxed_minus = row_line("Jan 5 Jan 7", "ACME", "");
  // The figure ends exactly at the column's edge, so only the blank after the minus can make it
  // unreadable.
  boxed_minus.push_back(figure_at("- 45.00", kEdge, 600));
  Line foreign = row_line("Jan 5 Jan 7", "ACME USD", "45.00");
  // Four date words, ACME and USD come first, so index 6 puts the second figure between the
  // details and the amount.
  foreign.insert(foreign.begin() + 6, one_word("33.10", 200, 600));
  // The side comes from the sign alone: an unsigned amount is a credit even inside the payments
  // section. Position is judged apart from spelling. A figure ending at 555.0 is the amount, one
  // ending at 554.99 is not and leaves the row ambiguous, while a figure at the column in an
  // unsupported form is reported as unreadable.
  const std::vector<Case> cases = {
      {"a minus is a debit", row_line("Jan 5 Jan 7", "ACME STORE", "-45.00"), false, "debit 45.00"},
      {"no sign is a credit to the card", row_line("Jan 5 Jan 7", "ACME STORE", "45.00"), true, "credit 45.00"},
      {"a trailing minus is a debit", row_line("Jan 5 Jan 7", "ACME STORE", "45.00-"), false, "debit 45.00"},
      {"zero is a credit", row_line("Jan 5 Jan 7", "ACME STORE", "0.00"), false, "credit 0.00"},
      {"5.0 from the edge stands at the column", row_line("Jan 5 Jan 7", "ACME", "45.00", 600, 5.0), false, "credit 45.00"},
      {"5.01 from it does not", row_line("Jan 5 Jan 7", "ACME", "45.00", 600, 5.01), false, "ambiguous_row"},
      {"a second figure in the details", foreign, false, "ambiguous_row"},
      {"parentheses", row_line("Jan 5 Jan 7", "ACME", "(45.00)"), false, "row_figure_unreadable"},
      {"a CR suffix", row_line("Jan 5 Jan 7", "ACME", "45.00CR"), false, "row_figure_unreadable"},
      {"a comma before the cents", row_line("Jan 5 Jan 7", "ACME", "45,00"), false, "row_figure_unreadable"},
      {"a box with its minus apart", boxed_minus, false, "row_figure_unreadable"},
      {"no figure", row_line("Jan 5 Jan 7", "ACME", ""), false, "ambiguous_row"},
      {"dates alone", row_line("Jan 5 Jan 7", "", ""), false, "ambiguous_row"},
      {"a posting date outside the period", row_line("Jan 5 Feb 7", "ACME", "45.00"), false, "row_date_outside_period"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome out = feed({c.line}, c.in_payments);
    if (out.rows.empty()) {
      EXPECT_EQ(out.findings, std::vector<std::string>{c.outcome});
      // A refused line must leave both counters at zero, or a row that was never read would
      // influence whether the Payments figure is taken as the debit total.
      EXPECT_EQ(out.state.payment_section_credits + out.state.debits_outside_payments, 0);
      continue;
    }
    ASSERT_EQ(out.rows.size(), 1u);
    EXPECT_TRUE(out.findings.empty());
    const ReadRow& row = out.rows.front();
    EXPECT_EQ((row.is_debit() ? "debit " : "credit ") + row.amount().value().plain(), c.outcome);
    EXPECT_EQ(row.amount().rule(), "money.magnitude_sign_is_side");
    // The row is dated by its second date, the posting date: January 7, not January 5.
    EXPECT_EQ(row.date().value(), day(2024, 1, 7));
    EXPECT_EQ(row.date().rule(), "date.amex_posting_mmm_d_in_period");
    EXPECT_EQ(texts(row.date().words()), (std::vector<std::string>{"Jan", "7"}));
    // The transaction date is not lost: its words are kept with the description's words, although
    // the description's text leaves them out.
    EXPECT_EQ(texts(row.description().words()).front(), "Jan");
    EXPECT_EQ(row.words().size(), c.line.size());
    // Credits inside the section and debits outside it are the two kinds of row that break the
    // match between the payments section and the debits, so just these are counted. A debit inside
    // or a credit outside changes neither counter.
    EXPECT_EQ(out.state.payment_section_credits, c.in_payments && !row.is_debit() ? 1 : 0);
    EXPECT_EQ(out.state.debits_outside_payments, !c.in_payments && row.is_debit() ? 1 : 0);
  }
  // Without a period start the year cannot be settled, so even a well-formed row is refused.
  EXPECT_EQ(feed({row_line("Jan 5 Jan 7", "ACME", "45.00")}, false, std::nullopt).findings,
            std::vector<std::string>{"row_date_unreadable"});
}

TEST(AmexCardRowsTest, ContinuationLines) {
  // The figure in "USD 10.00" ends away from the amount column, so under a row it is description
  // text and raises no finding.
  const Outcome wrapped = feed({row_line("Jan 5 Jan 7", "ACME", "-45.00", 600), words_of("Reference 123", kDetails, 590),
                                words_of("USD 10.00", kDetails, 580)});
  ASSERT_EQ(wrapped.rows.size(), 1u);
  EXPECT_EQ(wrapped.rows.front().description().value(), "ACME | Reference 123 | USD 10.00");
  EXPECT_EQ(texts(wrapped.rows.front().description().words()),
            (std::vector<std::string>{"Jan", "5", "ACME", "Reference", "123", "USD", "10.00"}));
  // The ten words are the seven of the description, the two of the posting date and the amount.
  EXPECT_EQ(wrapped.rows.front().words().size(), 10u);
  EXPECT_TRUE(wrapped.findings.empty());

  struct Case {
    const char* why;
    std::vector<Line> lines;
    std::string description;
    std::vector<std::string> findings;
  };
  // A line continues the row above when it starts no further left than 134.0 (140 less 6.0), is on
  // the same page and has no figure at the column. A line that fails this is passed over silently
  // if it holds only words, but gives "unreadable_line" if it holds a figure, so no amount
  // disappears unnoticed.
  const std::vector<Case> cases = {
      {"6.0 left of Details continues", {row_line("Jan 5 Jan 7", "ACME", "1.00"), words_of("MORE", kDetails - 6.0, 590)},
       "ACME | MORE", {}},
      {"6.1 left of it does not", {row_line("Jan 5 Jan 7", "ACME", "1.00"), words_of("MORE", kDetails - 6.1, 590)}, "ACME",
       {}},
      {"a figure off the column with no row to continue is unreadable",
       {row_line("Jan 5 Jan 7", "ACME", "1.00"), words_of("FEE 3.00", 40, 590)}, "ACME", {"unreadable_line"}},
      {"a figure at the column without dates",
       {row_line("Jan 5 Jan 7", "ACME", "1.00"), {one_word("MORE", kDetails, 590), figure_at("3.00", kEdge, 590)}}, "ACME",
       {"unreadable_line"}},
      {"never onto another page", {row_line("Jan 5 Jan 7", "ACME", "1.00"), words_of("MORE", kDetails, 700, 2)}, "ACME",
       {}},
      {"never onto another page, a figure there unreadable",
       {row_line("Jan 5 Jan 7", "ACME", "1.00"), words_of("USD 10.00", kDetails, 700, 2)}, "ACME", {"unreadable_line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome out = feed(c.lines);
    ASSERT_EQ(out.rows.size(), 1u);
    EXPECT_EQ(out.rows.front().description().value(), c.description);
    EXPECT_EQ(out.findings, c.findings);
  }
  // With no row above, only the second line is reported: "123" is a number without cents and does
  // not count as a figure.
  const Outcome top = feed({words_of("Reference 123", kDetails, 700), words_of("USD 10.00", kDetails, 690)});
  EXPECT_TRUE(top.rows.empty());
  EXPECT_EQ(top.findings, std::vector<std::string>{"unreadable_line"});
}

TEST(AmexCardRowsTest, PaymentsSectionAndSubtotals) {
  struct Case {
    const char* why;
    std::vector<Line> lines;
    bool in_payments;
    bool closed;
    std::optional<std::string> total;
    std::size_t excluded;
  };
  // Label and figure are separate words so that the variants below can change one by its index.
  const Line total = {one_word("Total", 140, 500), one_word("of", 170, 500), one_word("Payment", 185, 500),
                      one_word("Activity", 230, 500), figure_at("-1,234.56", kEdge, 500)};
  Line capitals = total;
  for (Word& word : capitals) word.text = word.text == "of" ? "OF" : word.text;
  capitals[2].text = "PAYMENT";
  capitals[3].text = "ACTIVITY";
  Line two = total;
  two.insert(two.begin() + 4, figure_at("1,234.56", 480, 500));
  // The heading must match exactly in case and wording, while the total's label also matches in
  // capitals. Closed means that the total line was met inside the section; the next heading ends
  // the section without setting it. The total is kept as a magnitude, so "-1,234.56" becomes
  // 1234.56. With two figures on the line neither is chosen, yet the section closes and both are
  // excluded.
  const std::vector<Case> cases = {
      {"the heading opens the section", {words_of("New Payments", 40, 600)}, true, false, std::nullopt, 0},
      {"in capitals it does not", {words_of("NEW PAYMENTS", 40, 600)}, false, false, std::nullopt, 0},
      {"with more words it does not", {words_of("New Payments Summary", 40, 600)}, false, false, std::nullopt, 0},
      {"the next section's heading closes it", {words_of("New Payments", 40, 600), words_of("New Transactions for JANE", 40, 580)},
       false, false, std::nullopt, 0},
      {"its total closes it", {words_of("New Payments", 40, 600), total}, false, true, "1234.56", 1},
      {"its total in capitals", {words_of("New Payments", 40, 600), capitals}, false, true, "1234.56", 1},
      {"its total outside the section is only excluded", {total}, false, false, std::nullopt, 1},
      {"two figures on its total", {words_of("New Payments", 40, 600), two}, false, true, std::nullopt, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome out = feed(c.lines);
    EXPECT_EQ(out.state.in_payments, c.in_payments);
    EXPECT_EQ(out.state.payments_closed, c.closed);
    EXPECT_EQ(out.state.payments_total ? std::optional(out.state.payments_total->value().plain()) : std::nullopt, c.total);
    EXPECT_EQ(out.excluded.size(), c.excluded);
    for (const auto& [word, rule] : out.excluded) EXPECT_EQ(rule, "amex.section_subtotal");
    EXPECT_TRUE(out.findings.empty());
    EXPECT_TRUE(out.rows.empty());
  }
}

TEST(AmexCardRowsTest, DateLinesJoinTheFigureLineAbove) {
  const Line figure_line = {one_word("RETURNED PAYMENT", kDetails, 600), figure_at("800.00", kEdge, 600)};
  struct Case {
    const char* why;
    std::vector<Line> lines;
    std::size_t out_lines;
  };
  // Dates join the line above only if they are at most 6.0 points lower, stand alone on their
  // line, and the upper line has a figure at the column and no dates of its own. The figure ending
  // 6 points short of the edge fails because it is beyond the 5.0 allowed for an amount.
  const std::vector<Case> cases = {
      {"4.0 below", {figure_line, words_of("Jan 5 Jan 7", 40, 596)}, 1},
      {"6.0 below", {figure_line, words_of("Jan 5 Jan 7", 40, 594)}, 1},
      {"two boxes", {figure_line, {one_word("Jan 5", 40, 596), one_word("Jan 7", 80, 596)}}, 1},
      {"6.5 below", {figure_line, words_of("Jan 5 Jan 7", 40, 593.5)}, 2},
      {"above", {figure_line, words_of("Jan 5 Jan 7", 40, 604)}, 2},
      {"under a figure off the column",
       {{one_word("RETURNED PAYMENT", kDetails, 600), figure_at("800.00", kEdge - 6, 600)}, words_of("Jan 5 Jan 7", 40, 596)}, 2},
      {"under a line with dates of its own", {row_line("Jan 5 Jan 7", "ACME", "1.00"), words_of("Jan 5 Jan 7", 40, 596)}, 2},
      {"dates with more words", {figure_line, words_of("Jan 5 Jan 7 X", 40, 596)}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<Line> joined = join_date_lines(c.lines, kEdge);
    ASSERT_EQ(joined.size(), c.out_lines);
    // date_words accepts dates only at the start of a line, so this also shows that they were
    // placed ahead of the description.
    if (c.out_lines == 1) { EXPECT_TRUE(date_words(joined.front()).has_value()); }
  }
  // The joined line reads as one row; the date line alone, as "ambiguous_row".
  const Outcome near = feed(join_date_lines({figure_line, words_of("Jan 5 Jan 7", 40, 596)}, kEdge), true);
  ASSERT_EQ(near.rows.size(), 1u);
  EXPECT_EQ(near.state.payment_section_credits, 1);
  const Outcome far = feed(join_date_lines({figure_line, words_of("Jan 5 Jan 7", 40, 593.5)}, kEdge), true);
  // Left apart, the two lines fail separately and in order: a figure at the column without dates,
  // then dates without a figure.
  EXPECT_EQ(far.findings, (std::vector<std::string>{"unreadable_line", "ambiguous_row"}));
}

TEST(AmexCardRowsTest, FiguresInPieces) {
  // The gap runs from the right end of the first piece to the left end of the second; a negative
  // gap makes them overlap.
  const auto pair = [](const char* a, const char* b, double gap) {
    const Word first = one_word(a, 100, 600);
    return std::vector<Word>{first, one_word(b, first.x1 + gap, 600)};
  };
  // "1,2" and "34.56" together spell 1,234.56. Pieces count as one figure when the joined text is
  // a figure and the gap is small: 3.0 passes, 3.5 does not, and a slight overlap is accepted.
  EXPECT_TRUE(split_figure(pair("1,2", "34.56", 1.0)));
  EXPECT_TRUE(split_figure(pair("1,2", "34.56", 3.0)));
  EXPECT_TRUE(split_figure(pair("1,234.", "56", -0.5)));
  EXPECT_FALSE(split_figure(pair("1,2", "34.56", 3.5)));
  EXPECT_FALSE(split_figure(pair("Ref", "34.56", 1.0)));
  EXPECT_FALSE(split_figure({}));

  Line line = words_of("Total of Payment Activity", 140, 600);
  add(line, pair("1,2", "34.56", 1.0));
  // The pieces come back as separate words, not joined, and words without digits are dropped. The
  // second argument lists word ids to leave out.
  EXPECT_EQ(texts(digit_words(line)), (std::vector<std::string>{"1,2", "34.56"}));
  EXPECT_EQ(texts(digit_words(line, {line.back().word_id})), std::vector<std::string>{"1,2"});
}

}  // namespace
}  // namespace cw::amex_card
