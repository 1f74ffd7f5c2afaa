// The BMO Mastercard steps at their edges, on hand-placed words: the "CR" gap, the first
// date's slack, a wrap line's slack, the amount caption on the line above, the panel's
// side, detection and completeness.
#include <gtest/gtest.h>

#include "engine/readers/bmo/bmo_card.h"
#include "tests/engine/readers/card_words.h"

namespace cw::bmo_card {
namespace {

using testing::card_word;
using testing::right_word;

// Date column at 40, description at 140, amount caption 520..560.
const Table TABLE{.date_x0 = 40, .description_x0 = 140, .amount_x0 = 520, .amount_x1 = 560};

// A printed row gives month and day only, so these bounds supply the year: "Sept. 9" becomes
// 2024-09-09. Both ends fall in 2024, so no row here has to choose between two years.
// Dereferencing make_date is valid only because both are real calendar dates.
const Date START = *make_date(2024, 9, 5);
const Date END = *make_date(2024, 10, 4);

// Runs row() on one line under the fixed table and period and hands back just the reasons of its
// findings. Rows are appended to the caller's vector, so a caller can pass the same vector on to
// continuation().
std::vector<std::string> row_reasons(const Line& line, std::vector<ReadRow>& rows) {
  std::vector<ReadFinding> findings;
  // The 2 is the page the row is read on. WrapLineSlack relies on it: a continuation on page 2 may
  // join this row, one on page 3 may not.
  row(line, TABLE, 2, START, END, rows, findings);
  std::vector<std::string> out;
  for (const ReadFinding& finding : findings) out.push_back(finding.reason);
  return out;
}

// Both slacks are inclusive at 8.0 points and tried again half a point further out. The CR
// distance runs from the figure's right edge at 560, the date distance from the date column at 40
// and to either side of it.
TEST(BmoCardRow, CrGapAndFirstDateSlack) {
  struct Case {
    const char* name;
    double first_date_x0;
    double cr_gap;  // < 0: no separate CR word
    const char* figure;
    std::vector<std::string> findings;
    // Compared only when no finding is expected; in the ambiguous cases its value is a filler.
    bool debit;
  };
  // A figure marked CR comes back with is_debit() true and a plain charge with false. Zero is the
  // exception: "0.00CR" stays on the credit side in spite of its marker. With a gap of 8.0 the
  // marker starts at 568 and still belongs to the figure; at 568.5 the row is refused instead of
  // being read without it.
  const Case cases[] = {
      {"CR 8.0 away", 40, 8.0, "250.00", {}, true},
      {"CR 8.5 away", 40, 8.5, "250.00", {"ambiguous_row"}, false},
      {"CR glued", 40, -1, "250.00CR", {}, true},
      {"CR in the box", 40, -1, "250.00 CR", {}, true},
      {"no CR", 40, -1, "250.00", {}, false},
      {"zero with CR is a credit", 40, -1, "0.00CR", {}, false},
      {"first date 8.0 right", 48, -1, "250.00", {}, false},
      {"first date 8.5 right", 48.5, -1, "250.00", {"ambiguous_row"}, false},
      {"first date 8.0 left", 32, -1, "250.00", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first date is split into month and day and both move together, so the case shifts the
    // whole date. The second date stays at 88 in one box, and the figure's right edge stays on the
    // amount caption's right edge.
    Line line = {card_word("Sept.", c.first_date_x0, 500, 18), card_word("6", c.first_date_x0 + 20, 500, 5),
                 card_word("Sept. 9", 88, 500, 25), card_word("PAYMENT", 140, 500, 40),
                 right_word(c.figure, 560, 500, 30)};
    // The gap is added to 560, the figure's right edge, so a gap of zero would still place a
    // marker touching the figure; only a negative value leaves it out.
    if (c.cr_gap >= 0) line.push_back(card_word("CR", 560 + c.cr_gap, 500, 10));
    std::vector<ReadRow> rows;
    EXPECT_EQ(row_reasons(line, rows), c.findings);
    if (c.findings.empty()) {
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows.front().is_debit(), c.debit);
      // A row carries its second date, Sept. 9, and not the Sept. 6 printed first.
      EXPECT_EQ(rows.front().date().value(), *make_date(2024, 9, 9));
      // The amount is compared without sign or marker: "250.00CR" and "250.00 CR" both have to
      // give 250.00, since the side is held by is_debit(). Testing the first character is enough
      // because the zero case is the one figure that starts with 0.
      EXPECT_EQ(rows.front().amount().value(), Decimal::from_text(c.figure[0] == '0' ? "0.00" : "250.00"));
    }
  }
}

// dates() has to give the same result however the words are boxed: two dates in one box, month and
// day in separate boxes, or the two glued as "Oct.4". A line that opens with another word gives no
// dates at all, even with a date standing at 88.
TEST(BmoCardRow, DatesInEveryPrintedForm) {
  struct Case {
    Line line;
    std::vector<std::string> texts;  // month+day of each date
  };
  const Case cases[] = {
      {{card_word("Jan. 5 Jan. 7", 40, 500, 40), card_word("X", 140, 500)}, {"Jan5", "Jan7"}},
      {{card_word("Sept.", 40, 500), card_word("6", 62, 500, 5), card_word("Sep 9", 88, 500)}, {"Sept6", "Sep9"}},
      {{card_word("Oct.4", 40, 500), card_word("Oct", 88, 500), card_word("5", 110, 500, 5)}, {"Oct4", "Oct5"}},
      {{card_word("STORE", 40, 500), card_word("Oct.4", 88, 500)}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // The month is returned as printed but without its full stop, so "Sept." and "Sep" remain
    // different texts here.
    for (const RowDate& date : dates(c.line)) got.push_back(date.month + date.day);
    EXPECT_EQ(got, c.texts);
  }
}

// A wrapped description may start up to 12 points either side of the description column at 140,
// ends included: 128 and 152 join, 127.5 and 152.5 do not.
TEST(BmoCardRow, WrapLineSlack) {
  struct Case {
    double x0;
    bool joins;
  };
  for (const Case& c : {Case{152, true}, Case{152.5, false}, Case{128, true}, Case{127.5, false}}) {
    SCOPED_TRACE(c.x0);
    std::vector<ReadRow> rows;
    // continuation() extends a row already read, so one complete row is read first; its
    // description is "AMAZON" alone. The size check that follows keeps front() valid if that row
    // were refused.
    row_reasons({card_word("Sept. 6", 40, 500, 25), card_word("Sept. 9", 88, 500, 25), card_word("AMAZON", 140, 500),
                 right_word("12.00", 560, 500)},
                rows);
    ASSERT_EQ(rows.size(), 1u);
    continuation({card_word("MKTP", c.x0, 490)}, TABLE, 2, rows);
    EXPECT_EQ(rows.front().description().value(), c.joins ? "AMAZON | MKTP" : "AMAZON");
    // Never across a page.
    continuation({card_word("MKTP", 140, 490, 20, 3)}, TABLE, 3, rows);
    // This word stands exactly on the column at 140, so the change of page is the one thing that
    // can keep it out. The description must be the same as before the call, whether or not the
    // first continuation joined.
    EXPECT_EQ(rows.front().description().value(), c.joins ? "AMAZON | MKTP" : "AMAZON");
  }
}

// The amount caption may come from a line up to 14.0 points higher. At 14.5 it is too far away,
// and at 0.0 the other line is not above at all, so no table results.
TEST(BmoCardCaptions, AmountCaptionFromTheLineAbove) {
  struct Case {
    double above_by;
    bool table;
  };
  for (const Case& c : {Case{14.0, true}, Case{14.5, false}, Case{0.0, false}}) {
    SCOPED_TRACE(c.above_by);
    // "DESCR1PTION" with a digit one and "AMOUNT (S)" with a letter S must still be taken as the
    // captions; an exact text match would lose the table.
    const Line caption = {card_word("DATE", 40, 600), card_word("DATE", 88, 600), card_word("DESCR1PTION", 140, 600)};
    const Line above = {card_word("TRANS", 40, 600 + c.above_by), right_word("AMOUNT (S)", 560, 600 + c.above_by, 40)};
    const std::optional<Table> table = captions(caption, above);
    EXPECT_EQ(table.has_value(), c.table);
    if (table) {
      // The table is put together from two lines: the amount column's edge comes from the line
      // above, the description column from the caption line itself.
      EXPECT_EQ(table->amount_x1, 560);
      EXPECT_EQ(table->description_x0, 140);
    }
  }
  // The description caption is never taken from above, and the line must open with DATE.
  EXPECT_FALSE(captions({card_word("DATE", 40, 600), right_word("AMOUNT($)", 560, 600)},
                        {card_word("DESCRIPTION", 140, 609)}));
  // Description and amount captions are both present on this line, so what refuses it is its first
  // word, TRANS instead of DATE.
  EXPECT_FALSE(captions({card_word("TRANS", 40, 600), card_word("DESCRIPTION", 140, 600),
                         right_word("AMOUNT($)", 560, 600)},
                        {}));
}

// The two readers test opposite edges. READER takes a word whose right edge is at most 0.6 of the
// page width, G2_ROUTE_READER one whose left edge is at least 0.58 of it. Half a point past the
// bound turns the word out in both.
TEST(BmoCardPanel, SideOfThePageByGeneration) {
  struct Case {
    const BmoMastercard& reader;
    double x0;
    double x1;
    bool inside;
  };
  // 0.6 of 612 is 367.2; 0.58 of 612 is 354.96.
  const Case cases[] = {{READER, 300, 367.2, true},   {READER, 300, 367.7, false},
                        {G2_ROUTE_READER, 354.96, 400, true}, {G2_ROUTE_READER, 354.46, 400, false}};
  for (const Case& c : cases) {
    // card_word sets a right edge from a width, so x1 is overwritten to place both edges exactly.
    Word word = card_word("1.00", c.x0, 500);
    word.x1 = c.x1;
    EXPECT_EQ(c.reader.in_panel(word, 612), c.inside) << c.reader.generation << " " << c.x0 << ".." << c.x1;
  }
}

// On a g2 page 1 a row printed level with a panel line counts the panel's figure too:
// the row is ambiguous, never read without it.
TEST(BmoCardPanel, G2RowLevelWithAPanelLineIsAmbiguous) {
  // The row and the "New Balance" line share height 600, while their figures end at 330 and 600.
  // The amount caption stands at 620, 9 points above the caption line at 611 and so within the 14
  // allowed, which means that the table itself is found and the refusal comes from the row.
  const std::vector<Word> words = {
      card_word("BMO", 40, 760),
      card_word("PERIOD COVERED BY THIS STATEMENT", 40, 700, 120),
      card_word("Sept. 5, 2024 - Oct. 4, 2024", 40, 690, 100),
      card_word("Previous total balance, Sept. 4, 2024", 362, 650, 120),
      right_word("100.00", 600, 650, 30),
      card_word("TRANS", 40, 620),
      right_word("AMOUNT (S)", 330, 620, 40),
      card_word("DATE", 40, 611),
      card_word("DESCRIPTION", 140, 611, 40),
      card_word("New Balance Oct. 4, 2024", 362, 600, 100),
      right_word("112.00", 600, 600, 30),
      card_word("Sept. 6 Sept. 9", 40, 600, 50),
      card_word("STORE", 140, 600),
      right_word("12.00", 330, 600, 30),
  };
  const PageWords page = testing::card_page(words);
  const ParsedStatement statement = G2_ROUTE_READER.read_pages({page}, "ocr_text_layer_refused");
  EXPECT_TRUE(statement.rows.empty());
  std::vector<std::string> reasons;
  for (const ReadFinding& finding : statement.read_findings) reasons.push_back(finding.reason);
  // The reason is looked for anywhere in the list because this sparse page may bring findings of
  // its own; it prints no "Page n of m" marker, for one.
  EXPECT_NE(std::find(reasons.begin(), reasons.end(), "ambiguous_row"), reasons.end());
}

// The full name counts at any height tried here, even at 100 near the foot, and in capitals split
// over three boxes. The bare word "BMO" counts only from the masthead band upward and only when it
// is the whole box once blanks are trimmed.
TEST(BmoCardDetect, InstitutionByNameOrMastheadWord) {
  struct Case {
    const char* name;
    std::vector<Word> words;
    std::optional<std::string> institution;
  };
  // The lowest height at which the logo word still counts, on a page 792 points high. The bound is
  // inclusive: a tenth of a point lower gives no institution.
  const double band = 792 * MASTHEAD_FRACTION;
  const Case cases[] = {
      {"name in capitals", {card_word("BANK", 40, 100), card_word("OF", 70, 100), card_word("MONTREAL", 95, 100)},
       "Bank of Montreal"},
      {"logo on the band", {card_word("BMO", 40, band)}, "BMO"},
      {"logo just below", {card_word("BMO", 40, band - 0.1)}, std::nullopt},
      {"logo with blanks", {card_word(" BMO ", 40, band + 5)}, "BMO"},
      {"logo box with brand", {card_word("BMO Mastercard", 40, band + 5)}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto found = institution(testing::card_page(c.words), "text_layer");
    EXPECT_EQ(found ? std::optional<std::string>(found->value()) : std::nullopt, c.institution) << c.name;
  }
}

TEST(BmoCardMarkers, CompletenessByPrintedNumbers) {
  // Builds a page with one marker per pair. The height drops by 40 before each marker is placed,
  // so the first stands at 660, clear of the opening line at 700; sharing a line with other words
  // would spoil the marker.
  const auto page = [](int number, std::vector<std::pair<int, int>> marks, bool opens) {
    std::vector<Word> words;
    double y = 700;
    if (opens) words.push_back(card_word("Transactions since your last statement", 40, y, 150, number));
    for (const auto& [n, m] : marks) {
      y -= 40;
      words.push_back(card_word("Page " + std::to_string(n) + " of " + std::to_string(m), 280, y, 40, number));
    }
    return testing::card_page(words, number);
  };
  struct Case {
    const char* name;
    std::vector<PageWords> pages;
    bool complete;
  };
  // A gap is accepted only where it cannot hide rows. With pages 1, 3 and 4 of 4, the missing page
  // 2 lies before the table if that opens on page 3, and the statement is complete; if the table
  // opens on page 1, page 2 may have held rows and it is not. A missing last page, differing
  // totals or no marker also make it incomplete.
  const Case cases[] = {
      {"all printed", {page(1, {{1, 3}}, false), page(2, {{2, 3}}, true), page(3, {{3, 3}}, false)}, true},
      {"notice page 2 missing, table from 3",
       {page(1, {{1, 4}}, false), page(3, {{3, 4}}, true), page(4, {{4, 4}}, false)}, true},
      {"page 2 missing, table from 1",
       {page(1, {{1, 4}}, true), page(3, {{3, 4}}, false), page(4, {{4, 4}}, false)}, false},
      {"last page missing", {page(1, {{1, 3}}, false), page(2, {{2, 3}}, true)}, false},
      {"counts disagree", {page(1, {{1, 3}}, false), page(2, {{2, 4}}, true)}, false},
      {"no marker", {page(1, {}, true)}, false},
      {"a marker twice on a page of a gapped statement",
       {page(1, {{1, 4}, {1, 4}}, false), page(3, {{3, 4}}, true), page(4, {{4, 4}}, false)}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(pages_complete(c.pages, "text_layer"), c.complete) << c.name;
}

// A digit is any script's decimal digit, read by its value, and a word's text is
// trimmed of any white space: what a recogniser or a font prints as fullwidth digits
// or a no-break space reads as the ASCII form does.
TEST(BmoCardDigits, AnyScriptReadByItsValue) {
  struct RowCase {
    const char* why;
    std::string posted;
    std::optional<Date> date;  // none: the row is refused
  };
  const RowCase rows[] = {
      {"ASCII digits", "Sep. 15", make_date(2024, 9, 15)},
      {"a fullwidth second digit", "Sep. 1\uff15", make_date(2024, 9, 15)},
      {"the 31st of September", "Sep. 3\uff11", std::nullopt},
      // A word's text is trimmed of every white space character.
      {"a no-break space after the day", "Sep. 15\u00a0", make_date(2024, 9, 15)},
  };
  for (const RowCase& c : rows) {
    SCOPED_TRACE(c.why);
    const Line line = {card_word("Sep. 14", 40, 500, 25), card_word(c.posted, 88, 500, 25),
                       card_word("PAYMENT", 140, 500, 40), right_word("250.00", 560, 500, 30)};
    std::vector<ReadRow> rows_read;
    const std::vector<std::string> reasons = row_reasons(line, rows_read);
    ASSERT_EQ(rows_read.size(), c.date ? 1u : 0u);
    if (c.date) {
      EXPECT_TRUE(reasons.empty());
      EXPECT_EQ(rows_read.front().date().value(), *c.date);
    } else {
      // A refused row must leave exactly one finding, so that the line does not vanish without
      // trace.
      EXPECT_EQ(reasons.size(), 1u);
    }
  }

  struct PeriodCase {
    const char* why;
    std::string printed;
  };
  // One date of each pair is in ASCII, and the other carries the fullwidth digits, once in the
  // year and once in the day. Both lines must give the same period.
  const PeriodCase periods[] = {
      {"a fullwidth year", "Sept. 5, \uff12\uff10\uff12\uff14 - Oct. 4, 2024"},
      {"a fullwidth day", "Sept. 5, 2024 - Oct. \uff14, 2024"},
  };
  for (const PeriodCase& c : periods) {
    SCOPED_TRACE(c.why);
    const ReadIdentity read = identity({testing::card_page({card_word(c.printed, 300, 700, 120)}, 1)}, "text_layer");
    ASSERT_TRUE(read.period_start.has_value());
    ASSERT_TRUE(read.period_end.has_value());
    EXPECT_EQ(read.period_start->value(), *make_date(2024, 9, 5));
    EXPECT_EQ(read.period_end->value(), *make_date(2024, 10, 4));
  }

  // The marker is the only source of the page count here, so completeness holds only if both
  // fullwidth ones are read as the number 1.
  const PageWords marked = testing::card_page({card_word("Transactions since your last statement", 40, 700, 150),
                                               card_word("Page \uff11 of \uff11", 280, 660, 40)},
                                              1);
  EXPECT_EQ(markers(marked, "text_layer"), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_TRUE(pages_complete({marked}, "text_layer"));
}

}  // namespace
}  // namespace cw::bmo_card
