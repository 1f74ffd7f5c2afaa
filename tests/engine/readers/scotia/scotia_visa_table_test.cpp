// The Visa table: columns, rows with their side as printed, card tallies and
// continuation lines.
#include <gtest/gtest.h>

#include "engine/readers/grammar.h"
#include "engine/readers/scotia/internal/scotia_visa.h"
#include "tests/support/word_at.h"

namespace cw::scotia_visa {
namespace {

using testing::word_at;

// Columns: posting date at 118, details at 160, amounts ending at 330.
constexpr Table kTable{.amount_x1 = 330, .post_x0 = 118, .details_x0 = 160};
// The rows print "Jan 6" and "Jan 8" without a year, so dating them needs this period. The dates
// here must stay inside January 5 to February 4, as "Mar 8" is the case meant to fall outside.
const Date kStart = *make_date(2024, 1, 5);
const Date kEnd = *make_date(2024, 2, 4);

// Places a figure by its right edge, the edge the amount column is matched on: an `x1` of 330
// gives a box from 300 to 330.
Word ending(const std::string& text, double x1, double y) { return word_at(text, x1 - 30, y, 30); }

// Takes a copy, so the caller's word keeps its own source. Nothing but the source changes, which
// lets the same box be tried as a text-layer word and as a recognised one.
Word recognised(Word word) {
  word.source = WordSource::kOcr;
  return word;
}

// Tests edit the result by position: 0 reference, 1 transaction date, 2 posting date, 3
// description, 4 figure. `post_dx` and `figure_dx` each shift one word and leave the others on
// their columns.
std::vector<Word> row_line(double y, const std::string& figure, double post_dx = 0, double figure_dx = 0) {
  return {word_at("001", 48, y, 14), word_at("Jan 6", 78, y, 20), word_at("Jan 8", 118 + post_dx, y, 20),
          word_at("GROCERY", 160, y, 40), ending(figure, 330 + figure_dx, y)};
}

// `row` takes a line and its figures as separate arguments. Deriving the second from the first
// keeps the two in step when a test edits the line.
std::vector<Word> figures_of(const std::vector<Word>& line) {
  std::vector<Word> figures;
  for (const Word& word : line) {
    if (is_money_shaped(word.text)) figures.push_back(word);
  }
  return figures;
}

struct Read {
  State state;
  std::vector<Exclusion> excluded;
  std::vector<ReadFinding> findings;
};

// Starts from an empty state, so whatever is found afterwards came from this one line. With
// `period` false both ends are absent. The literal 1 is the number a finding is expected to carry.
Read read_one(const std::vector<Word>& line, bool period = true) {
  Read read;
  row(line, figures_of(line), kTable, 1, period ? std::optional(kStart) : std::nullopt,
      period ? std::optional(kEnd) : std::nullopt, read.state, read.excluded, read.findings);
  return read;
}

TEST(ScotiaVisaTable, CaptionLine) {
  struct Case {
    const char* why;
    std::vector<Word> header;
    // Doubles as the verdict: no value means `table_of` must refuse the header.
    std::optional<double> post_x0;
  };
  const Word amount = word_at("AMOUNT($)", 300, 660, 30);
  const Word details = word_at("DETAILS", 160, 660, 30);
  // A box of 34 characters over 142.8 points gives 4.2 a character. "POST DATE" starts at
  // character 17, so 46.6 + 71.4 = 118, and "DETAILS" at 27, so 46.6 + 113.4 = 160. With both
  // blanks lost, "POSTDATE" starts at character 11 of 19, about 120.9.
  const Case cases[] = {
      {"as printed", {word_at("REF.#", 48, 660), word_at("TRANS. DATE", 78, 660), word_at("POST DATE", 118, 660), details, amount}, 118},
      {"REF.# DATE as one box", {word_at("REF.# DATE", 48, 660), word_at("POST DATE", 118, 660), details, amount}, 118},
      {"one date caption", {word_at("POST DATE", 118, 660), details, amount}, std::nullopt},
      {"three date captions", {word_at("DATE", 48, 660), word_at("TRANS. DATE", 78, 660), word_at("POST DATE", 118, 660), details, amount},
       std::nullopt},
      {"no DETAILS", {word_at("TRANS. DATE", 78, 660), word_at("POST DATE", 118, 660), amount}, std::nullopt},
      // The first engine's boxes: captions run together, the blank after a point lost.
      // Pieces are placed by their share of the box's characters.
      {"four captions read as one box",
       {recognised(word_at("REF.# TRANS.DATE POST DATE DETAILS", 46.6, 660, 142.8)), recognised(amount)}, 118},
      {"two date captions read as one box",
       {recognised(word_at("TRANS.DATE POST DATE", 63, 660, 100)), recognised(details), recognised(amount)}, 118},
      // In lighter print the blank inside "POST DATE" is lost too.
      {"both blanks lost", {recognised(word_at("TRANS.DATE POSTDATE", 63, 660, 100)), recognised(details), recognised(amount)},
       63 + 100.0 * 11 / 19},
      {"a text-layer word is not taken apart",
       {word_at("TRANS. DATE POST DATE", 78, 660, 100), details, amount}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<Table> table = table_of(c.header);
    // Must be fatal: past this point a table that was found implies an expected `post_x0`, which
    // is dereferenced below.
    ASSERT_EQ(table.has_value(), c.post_x0.has_value());
    if (!table) continue;
    // A position worked out from a share of the box carries rounding error, hence the tolerance.
    // The amount caption stands in a box of its own, so its edge, 300 + 30, is compared exactly.
    EXPECT_NEAR(table->post_x0, *c.post_x0, 1e-9);
    EXPECT_EQ(table->amount_x1, 330);
    EXPECT_NEAR(table->details_x0, 160, 1e-9);
  }
}

TEST(ScotiaVisaTable, RowLines) {
  struct Case {
    const char* why;
    std::vector<Word> line;
    // "D 1.00" or "C 1.00", or the finding.
    std::string outcome;
    std::string description = "GROCERY";
    bool period = true;
  };
  // The figure ends at 330, so a minus starting at 332 leaves a gap of 2.0 and one at 332.5 a gap
  // of 2.5. The limit for a sign lies between them.
  std::vector<Word> sign_near = row_line(600, "1,234.56");
  sign_near.push_back(word_at("-", 332, 600, 3));
  std::vector<Word> sign_far = row_line(600, "1,234.56");
  sign_far.push_back(word_at("-", 332.5, 600, 3));
  std::vector<Word> double_minus = row_line(600, "1.00-");
  double_minus.push_back(word_at("-", 331, 600, 3));
  std::vector<Word> two_figures = row_line(600, "1.00");
  // Inserting before the last word keeps the line in left-to-right order, with the column figure
  // still at the end.
  two_figures.insert(two_figures.end() - 1, word_at("5.00", 220, 600, 20));
  std::vector<Word> no_description = row_line(600, "1.00");
  no_description.erase(no_description.begin() + 3);
  std::vector<Word> one_date = row_line(600, "1.00");
  // Leaves four words with the posting date at index 1. The date check further down relies on that
  // length.
  one_date.erase(one_date.begin() + 1);
  std::vector<Word> only_transaction_date = row_line(600, "1.00");
  only_transaction_date.erase(only_transaction_date.begin() + 2);
  std::vector<Word> two_digit_ref = row_line(600, "1.00");
  two_digit_ref[0].text = "01";
  std::vector<Word> late_ref = row_line(600, "1.00");
  late_ref.insert(late_ref.end() - 1, word_at("123", 210, 600, 14));
  std::vector<Word> date_in_details = row_line(600, "1.00");
  date_in_details.insert(date_in_details.end() - 1, word_at("Jan 9", 160.5, 590, 20));
  // The limits are pinned from both sides: a figure may end 4.0 from 330 but not 4.5, and a
  // posting date may start 6.0 from 118 but not 6.1. The recognised "12.00-" ends at 336, yet its
  // six characters take 4 points each, so without the minus the figure ends at 332, within the
  // limit.
  const Case cases[] = {
      {"a charge", row_line(600, "45.67"), "C 45.67"},
      {"a payment, minus in the word", row_line(600, "500.00-", 0, 2), "D 500.00"},
      {"a return, minus 2.0 after", sign_near, "D 1234.56"},
      {"a minus 2.5 after is no sign", sign_far, "C 1234.56", "GROCERY -"},
      {"a minus in the word and after it", double_minus, "row_figure_unreadable"},
      {"two figures", two_figures, "ambiguous_row"},
      {"the figure 4.5 from the edge", row_line(600, "1.00", 0, 4.5), "ambiguous_row"},
      {"the figure 4.0 from the edge", row_line(600, "1.00", 0, 4.0), "C 1.00"},
      // A minus printed after the figure, read into its box: the box ends a character past
      // the column, which is no figure off the edge.
      {"a recognised box holding its minus after", [] {
         std::vector<Word> line = row_line(600, "1.00");
         line.back() = recognised(word_at("12.00-", 312, 600, 24));
         return line;
       }(), "D 12.00"},
      {"a text-layer word the same is off the edge", [] {
         std::vector<Word> line = row_line(600, "1.00");
         line.back() = word_at("12.00-", 312, 600, 24);
         return line;
       }(), "ambiguous_row"},
      {"a recognised figure without a minus 6.0 past the edge", [] {
         std::vector<Word> line = row_line(600, "1.00");
         line.back() = recognised(word_at("12.00", 312, 600, 24));
         return line;
       }(), "ambiguous_row"},
      {"the posting date 6.0 off", row_line(600, "1.00", 6.0), "C 1.00"},
      {"the posting date 6.1 off", row_line(600, "1.00", 6.1), "ambiguous_row"},
      {"no description", no_description, "ambiguous_row"},
      {"one date, in the posting column", one_date, "C 1.00"},
      {"only the transaction date", only_transaction_date, "ambiguous_row"},
      {"a two-digit reference stays", two_digit_ref, "C 1.00", "01 GROCERY"},
      {"a later three-digit word stays", late_ref, "C 1.00", "GROCERY 123"},
      {"the period unread", row_line(600, "1.00"), "row_date_unreadable", "GROCERY", false},
      {"a posting date outside the period", [] {
         std::vector<Word> line = row_line(600, "1.00");
         line[2].text = "Mar 8";
         return line;
       }(), "row_date_outside_period"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Read read = read_one(c.line, c.period);
    // A side and an amount are written with a space between them and finding names have none, so
    // the space tells the two kinds of outcome apart.
    if (c.outcome.find(' ') == std::string::npos) {
      ASSERT_EQ(read.findings.size(), 1u);
      EXPECT_EQ(read.findings[0], (ReadFinding{c.outcome, 1}));
      // A refused line must leave no row behind, only its finding.
      EXPECT_TRUE(read.state.rows.empty());
      continue;
    }
    // The message indexes `findings` only when the assertion fails, which is when there is an
    // entry to show.
    ASSERT_TRUE(read.findings.empty()) << read.findings[0].reason;
    ASSERT_EQ(read.state.rows.size(), 1u);
    const ReadRow& got = read.state.rows[0];
    // The amount is held without its sign and the side carries it: "1,234.56" with a minus after
    // it becomes "D 1234.56".
    EXPECT_EQ(std::string(got.is_debit() ? "D " : "C ") + got.amount().value().to_string(), c.outcome);
    EXPECT_EQ(got.amount().rule(), "money.magnitude_sign_is_side");
    // The amount cites one word even where the minus stands in a word of its own. That minus is
    // still kept among the row's words, which must equal the whole line.
    EXPECT_EQ(got.amount().words().size(), 1u);
    EXPECT_EQ(got.description().value(), c.description);
    EXPECT_EQ(got.words(), c.line);
    // The row is dated by its posting date, normally the third word. In the four-word line that is
    // accepted, the transaction date is gone and the posting date has moved up to second.
    EXPECT_EQ(got.date().words().front().x0, c.line[c.line.size() == 4 ? 1 : 2].x0);
    EXPECT_EQ(read.state.card_of, std::vector<std::size_t>{0});
    EXPECT_EQ(read.state.cards[0].signed_rows, got.is_debit() ? 1 : 0);
  }
  // A date-shaped word right of the details column's left edge is description.
  const Read in_details = read_one(date_in_details);
  ASSERT_EQ(in_details.state.rows.size(), 1u);
  EXPECT_EQ(in_details.state.rows[0].description().value(), "GROCERY Jan 9");
}

TEST(ScotiaVisaTable, SubTotalsCloseCards) {
  State state;
  std::vector<Exclusion> excluded;
  std::vector<ReadFinding> findings;
  // One state runs through all the lines, because which card a row or sub-total belongs to depends
  // on what came before it.
  const auto feed = [&](std::vector<Word> line) {
    row(line, figures_of(line), kTable, 1, kStart, kEnd, state, excluded, findings);
  };
  feed(row_line(600, "500.00-", 0, 2));
  feed({word_at("SUB-TOTAL CREDITS", 160, 588, 80), ending("500.00-", 332, 588)});
  // The caption has lost its blank and must still count as the debits sub-total. After this pair,
  // what follows belongs to the next card.
  feed({word_at("SUB-TOTALDEBITS", 160, 576, 80), ending("0.00", 330, 576)});
  feed({word_at("SUB-TOTAL CREDITS", 160, 564, 80), ending("0.00", 330, 564)});
  feed({word_at("SUB-TOTAL DEBITS", 160, 552, 80), ending("0.00", 330, 552)});
  // "5.00CR" does not read as a sub-total: the third card keeps no credit figure, `credits_read`
  // stays false and one finding is raised. The row fed next still lands on that card.
  feed({word_at("SUB-TOTAL CREDITS", 160, 540, 80), ending("5.00CR", 330, 540)});
  feed(row_line(520, "9.00"));
  ASSERT_EQ(state.cards.size(), 3u);
  EXPECT_EQ(state.cards[0], (Card{.signed_rows = 1, .credit_subtotal = Decimal::from_text("-500.00"), .credits_read = true, .rows = 1}));
  EXPECT_EQ(state.cards[1], (Card{.signed_rows = 0, .credit_subtotal = Decimal::from_text("0.00"), .credits_read = true, .rows = 0}));
  EXPECT_EQ(state.cards[2], (Card{.signed_rows = 0, .credit_subtotal = std::nullopt, .credits_read = false, .rows = 1}));
  // The two rows sit on cards 0 and 2. Card 1 had sub-totals but no rows, and it keeps its place
  // in the count.
  EXPECT_EQ(state.card_of, (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(findings, (std::vector<ReadFinding>{ReadFinding{"card_subtotal_unreadable", 1}}));
  // Five sub-total lines give five exclusions, the unreadable one included.
  EXPECT_EQ(excluded.size(), 5u);
  for (const auto& [word, rule] : excluded) EXPECT_EQ(rule, "scotia_visa.card_subtotal");
}

TEST(ScotiaVisaTable, ContinuationLines) {
  struct Case {
    const char* why;
    double drop;
    double x0;
    std::string text;
    bool joined;
  };
  const Case cases[] = {
      {"12.0 below", 12.0, 160, "TORONTO ON", true},
      {"12.5 below", 12.5, 160, "TORONTO ON", false},
      {"level with the row", 0.0, 160, "TORONTO ON", false},
      {"outside the details column", 10.0, 167, "TORONTO ON", false},
      {"a card heading", 10.0, 160, "JOHN DOE - 4537 123 456 789 020", false},
      {"with a figure", 10.0, 160, "FEE 1.00", false},
  };
  const std::vector<Word> header = {word_at("DETAILS", 160, 660), word_at("AMOUNT($)", 300, 660, 30)};
  // `wraps` changes rows in place, so each case needs a fresh state with its own row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    State state;
    std::vector<Exclusion> excluded;
    std::vector<ReadFinding> findings;
    const std::vector<Word> line = row_line(600, "1.00");
    row(line, figures_of(line), kTable, 1, kStart, kEnd, state, excluded, findings);
    // Heights grow upwards, so a line printed lower has the smaller y: a drop of 12.0 puts it at
    // 588.
    const Word wrap = word_at(c.text, c.x0, 600 - c.drop, 60);
    wraps({header, line, {wrap}}, header, kTable, state, 1);
    const std::string joined = "GROCERY | " + c.text;
    EXPECT_EQ(state.rows[0].description().value() == joined, c.joined);
  }
  // The nearest row above takes it; two lines join in order.
  State state;
  std::vector<Exclusion> excluded;
  std::vector<ReadFinding> findings;
  // Both rows are read before `wraps` runs, since it attaches lines to rows already in the state.
  // The lines at 591 and 589 lie 9 and 11 points below the row at 600, but 29 and 31 below the one
  // at 620.
  for (double y : {620.0, 600.0}) {
    const std::vector<Word> line = row_line(y, "1.00");
    row(line, figures_of(line), kTable, 1, kStart, kEnd, state, excluded, findings);
  }
  wraps({header, {word_at("ONE", 160, 591)}, {word_at("TWO", 160, 589)}}, header, kTable, state, 1);
  EXPECT_EQ(state.rows[0].description().value(), "GROCERY");
  EXPECT_EQ(state.rows[1].description().value(), "GROCERY | ONE | TWO");
  // The five words of the row and the two joined ones: a continuation adds its words as well as
  // its text.
  EXPECT_EQ(state.rows[1].words().size(), 7u);
}

}  // namespace
}  // namespace cw::scotia_visa
