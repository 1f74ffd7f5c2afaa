// The card statement's transaction tables on hand-placed words, read through the
// reader: page 1 prints the period, page 2 the lines below. The caption's lower line
// at y0 600 calibrates the transaction date at 62, descriptions from 147 and amounts
// ending at 570.
#include <gtest/gtest.h>

#include "engine/readers/cibc/cibc_card.h"
#include "tests/engine/readers/cibc/cibc_words.h"
#include "tests/support/fixture_emitters.h"

namespace cw::cibc_card {
namespace {

using testing::append;
using testing::at;
using testing::ending;
using testing::Line;

// The period reads December 16 to January 15, 2024, with a year on the closing date alone. The
// tests rely on that: a row posted "Dec 21" must come out as 2023-12-21 and one posted "Jan 4" as
// 2024-01-04.
Line period_page() {
  return {at("January", 410, 700, 30), at("statement", 442, 700, 36), at("period", 480, 700, 24),
          at("December", 410, 688, 34), at("16", 446, 688, 8),       at("to", 456, 688, 8),
          at("January", 466, 688, 30), at("15,", 498, 688, 12),     at("2024", 512, 688, 18)};
}

// The third word may hold several printed words in one box, as "charges and credits" does.
Line title(std::string_view first, std::string_view second, double y0) {
  return {at("Your", 62, y0, 20), at(first, 84, y0, 40), at(second, 126, y0, 40)};
}

Line caption(double y0 = 600, std::string_view amount = "Amount($)") {
  return {at("Trans", 62, y0 + 10, 20), at("Post", 106, y0 + 10, 18), at("date", 62, y0, 14),
          at("date", 106, y0, 14),      at("Description", 150, y0, 40), ending(amount, 570, y0, 35)};
}

// Baseline of the nth line under the caption at 600, 13 points a step: n = 1 gives 587. A negative
// n goes above it: -2 gives 626, between a title at 630 and the caption's upper line at 610.
double y_of(int n) { return 600 - 13.0 * n; }

// Each date is one word, placed under its own caption word at 62 and 106. A positive `offset`
// pushes the figure's right edge past the caption's 570; an empty figure leaves the line without
// an amount.
Line row(int n, std::string_view trans, std::string_view post, std::string_view description, std::string_view figure,
         double offset = 0.0) {
  const double y0 = y_of(n);
  Line line = {at(trans, 62, y0, 22), at(post, 106, y0, 22), at(description, 150, y0, 60)};
  if (!figure.empty()) line.push_back(ending(figure, 570 + offset, y0));
  return line;
}

// The lines are flattened into one word list, so the reader has to find them again from the words'
// positions. `front()` needs the reader to return at least one statement.
ParsedStatement read_page_two(const std::vector<Line>& lines, std::string acquisition = "text_layer") {
  Line page;
  for (const Line& line : lines) append(page, line);
  // Any acquisition other than "text_layer" goes to the OCR reader.
  const Reader& reader = acquisition == "text_layer" ? READER : OCR_READER;
  return reader.read(testing::word_document({period_page(), page}, acquisition)).front();
}

// Side, amount and date of each row in reading order, as in "D25.00@2023-12-21", so one string
// comparison also catches a missing or an extra row. No rows gives an empty text.
std::string rows_text(const ParsedStatement& statement) {
  std::string text;
  for (const ReadRow& row : statement.rows) {
    if (!text.empty()) text += ", ";
    text += (row.is_debit() ? "D" : "C") + row.amount().value().to_string() + "@" + iso(row.date().value());
  }
  return text;
}

TEST(CibcCardTable, LinesReadAsThePartsSay) {
  const Line payments = title("payments", "", 630);
  const Line charges = title("new", "charges and credits", 630);
  Line interest = {at("Your", 62, 630, 20), at("interest", 84, 630, 30)};
  Line margin = row(1, "Dec 20", "Dec 21", "PAYMENT", "25.00");
  // 58 is exactly 4.0 points left of the date caption at 62, the furthest that still reads.
  margin.front().x0 = 58;
  Line beyond = row(1, "Dec 20", "Dec 21", "PAYMENT", "25.00");
  // 57.9 is 4.1 points left, just past that limit.
  beyond.front().x0 = 57.9;
  Line three_dates = row(1, "Dec 20", "Dec 21", "PAYMENT", "25.00");
  // Index 2 puts the letter between the posting date, which ends at 128, and the description at
  // 150. At 130 it is still left of 147, where descriptions begin, so it counts with the dates and
  // spoils the row's shape.
  three_dates.insert(three_dates.begin() + 2, at("A", 130, y_of(1), 5));
  Line subtotal = {at("Total", 150, y_of(2), 20), at("payments", 172, y_of(2), 30), ending("$25.00", 570, y_of(2))};
  Line two_figures = subtotal;
  // The second figure ends at 500, well short of the amount column's edge at 570.
  two_figures.push_back(ending("1.00", 500, y_of(2)));
  // The whole note is a single word here, while `split_note` spreads it over four and prints a
  // shorter rate without the stars. Only the first is recognised as a note.
  const Line note = {at("45.00 USD @ 1.360000**", 150, y_of(2), 80)};
  const Line split_note = {at("45.00", 150, y_of(2), 20), at("USD", 172, y_of(2), 16), at("@", 190, y_of(2), 8),
                           at("1.3600", 200, y_of(2), 24)};
  const Line spend_caption = {at("Spend", 62, y_of(3), 20), at("Categories", 84, y_of(3), 40),
                              at("Transactions", 300, y_of(3), 50)};
  // A spend line opens with a category name and carries a count before its amount. `digits_only`
  // has the same amount but no name, and so is not taken for one.
  const Line spend_line = {at("Restaurants", 62, y_of(4), 40), at("1", 320, y_of(4), 5), ending("$25.00", 570, y_of(4))};
  const Line digits_only = {at("12", 62, y_of(4), 10), ending("$25.00", 570, y_of(4))};
  struct Case {
    const char* why;
    std::vector<Line> lines;
    const char* rows;
    // Findings as `finding_list` joins them, with a detail after a colon. `excluded` counts lines
    // the reader recognised and set aside without making a row.
    const char* findings;
    std::size_t excluded;
  };
  // The title decides the side: an unsigned figure is a debit under payments and a credit under
  // charges or interest, and a minus flips it. The date expected is the posting date, the second
  // of the two. The edge cases come in pairs around a limit: a figure ending at 580.0 is read, one
  // at 580.5 is not. Without a caption, lines give neither rows nor findings.
  const Case cases[] = {
      {"a payment is a debit", {payments, caption(), row(1, "Dec 20", "Dec 21", "PAYMENT", "25.00")},
       "D25.00@2023-12-21", "", 0},
      {"a minus in the payments table is a credit", {payments, caption(), row(1, "Dec 20", "Dec 21", "REVERSAL", "-25.00")},
       "C25.00@2023-12-21", "", 0},
      {"a charge is a credit", {charges, caption(), row(1, "Jan 3", "Jan 4", "STAPLES", "25.00")}, "C25.00@2024-01-04",
       "", 0},
      {"a refund is a debit", {charges, caption(), row(1, "Jan 3", "Jan 4", "STAPLES", "-25.00")}, "D25.00@2024-01-04",
       "", 0},
      {"interest is a credit", {interest, caption(), row(1, "Jan 15", "Jan 15", "INTEREST", "25.00")},
       "C25.00@2024-01-15", "", 0},
      {"zero", {charges, caption(), row(1, "Jan 3", "Jan 4", "FEE", "0.00")}, "", "row_figure_unreadable:grammar", 0},
      {"a row before any title", {caption(), row(1, "Jan 3", "Jan 4", "STAPLES", "25.00")}, "", "row_outside_a_table",
       0},
      {"a line above the caption is passed over", {charges, row(-2, "Jan 3", "Jan 4", "STAPLES", "25.00"), caption()},
       "", "", 0},
      {"a word 4.0 points left of the date caption is read", {payments, caption(), margin}, "D25.00@2023-12-21", "", 0},
      {"further left it is dropped", {payments, caption(), beyond}, "", "unreadable_line", 0},
      {"an amount 10.0 points off the caption's edge",
       {payments, caption(), row(1, "Dec 20", "Dec 21", "PAYMENT", "25.00", 10.0)}, "D25.00@2023-12-21", "", 0},
      {"10.5 points off", {payments, caption(), row(1, "Dec 20", "Dec 21", "PAYMENT", "25.00", 10.5)}, "",
       "row_figure_unreadable:row_shape", 0},
      {"a marker letter in the date zone", {payments, caption(), three_dates}, "", "row_figure_unreadable:row_shape",
       0},
      {"a date outside the period", {payments, caption(), row(1, "Mar 2", "Mar 3", "PAYMENT", "25.00")}, "",
       "row_date_outside_period", 0},
      {"a subtotal is excluded", {payments, caption(), subtotal}, "", "", 1},
      {"a subtotal with two figures", {payments, caption(), two_figures}, "", "unreadable_line", 0},
      {"a foreign-currency note is excluded", {charges, caption(), note}, "", "", 1},
      {"a note split into words", {charges, caption(), split_note}, "", "unreadable_line", 0},
      {"a spend line is excluded", {charges, caption(), spend_caption, spend_line}, "", "", 1},
      {"digits alone end the spend report", {charges, caption(), spend_caption, digits_only}, "", "unreadable_line", 0},
      {"a dollar sign read as S is no caption on a text layer",
       {payments, caption(600, "Amount(S)"), row(1, "Dec 20", "Dec 21", "PAYMENT", "25.00")}, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement statement = read_page_two(c.lines);
    EXPECT_EQ(rows_text(statement), c.rows);
    // The missing-pages finding is left out, so a case lists only what its own lines cause.
    EXPECT_EQ(testing::finding_list(statement, "statement_pages_missing"), c.findings);
    EXPECT_EQ(statement.excluded.size(), c.excluded);
  }
}

TEST(CibcCardTable, RowCarriesThePostingDateAndItsWords) {
  const ParsedStatement statement =
      read_page_two({title("payments", "", 630), caption(), row(1, "Dec 20", "Dec 21", "PAYMENT", "25.00")});
  // Asserted, because `front()` on an empty list is undefined.
  ASSERT_EQ(statement.rows.size(), 1u);
  const ReadRow& row = statement.rows.front();
  // The raw text is the posting date, not the "Dec 20" printed before it.
  EXPECT_EQ(row.date().raw_text(), "Dec 21");
  EXPECT_EQ(row.date().rule(), "date.cibc_card_post_date_in_period");
  EXPECT_EQ(row.description().value(), "PAYMENT");
  EXPECT_EQ(row.debit()->rule(), "money.magnitude_sign_is_side");
  // Two dates, the description and the figure: each date was placed as one word.
  EXPECT_EQ(row.words().size(), 4u);
  // Pages count from 1, so the second page of the document is 2.
  EXPECT_EQ(statement.transaction_pages, std::vector<int>{2});
}

// A caption OCR split over two lines, the amount caption read as "Amount(S)" on the upper
// one: the OCR routes calibrate on it, the text route does not.
// A card's subtotal as the first engine may read its mask, a star short: excluded as
// the subtotal it is on OCR; a text layer prints the mask whole.
TEST(CibcCardTable, CardSubtotalWithTheMaskAStarShort) {
  const Line charges = title("new", "charges and credits", 630);
  // The card number stands in three words, and only the middle one changes between cases.
  const auto subtotal = [](std::string_view mask) {
    return Line{at("Total", 150, y_of(2), 20), at("for", 172, y_of(2), 12), at("4500", 186, y_of(2), 18),
                at(mask, 206, y_of(2), 30), at("3456", 238, y_of(2), 18), ending("$25.00", 570, y_of(2))};
  };
  struct Case {
    const char* mask;
    const char* acquisition;
    std::size_t excluded;
  };
  // On OCR a mask with five or four stars still makes a subtotal, and one with three does not. The
  // text layer refuses even five.
  const Case cases[] = {{"12*****", "ocr", 1}, {"12****", "ocr", 1}, {"12*****", "text_layer", 0},
                        {"12***", "ocr", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.acquisition);
    const ParsedStatement statement = read_page_two({charges, caption(), subtotal(c.mask)}, c.acquisition);
    EXPECT_EQ(statement.excluded.size(), c.excluded);
    // The line is either excluded or reported as unreadable, so it cannot vanish without a trace.
    EXPECT_EQ(testing::finding_list(statement, "statement_pages_missing"), c.excluded == 1 ? "" : "unreadable_line");
  }
}

TEST(CibcCardTable, SplitCaptionCalibratesOnOcrOnly) {
  struct Case {
    double rise;
    bool calibrates;
  };
  // The upper line may stand up to 12.0 points over the lower one; 12.5 is too far.
  for (const Case c : {Case{10.0, true}, Case{12.0, true}, Case{12.5, false}, Case{0.0, false}}) {
    SCOPED_TRACE(c.rise);
    const Line upper = {at("Trans", 62, 600 + c.rise, 20), at("Post", 106, 600 + c.rise, 18),
                        ending("Amount(S)", 570, 600 + c.rise, 35)};
    const Line lower = {at("date", 62, 600, 14), at("date", 106, 600, 14), at("Description", 150, 600, 40)};
    const std::vector<Line> lines = {title("payments", "", 640), upper, lower,
                                     row(1, "Dec 20", "Dec 21", "PAYMENT", "25.00")};
    // OCR boxes as a recogniser gives them: a little off their printed places.
    Line page;
    for (const Line& line : lines) append(page, line);
    WordDocument ocr = testing::word_document({period_page(), page}, "ocr");
    // Only page 2 is altered. Its words all shift by the same amounts, so a box grows from 8 to
    // 8.7 points tall while the rise between the caption's lines stays what the case says.
    for (Word& word : ocr.pages[1].words) {
      word.y0 -= 0.3;
      word.y1 += 0.4;
      word.source = WordSource::kOcr;
    }
    const ParsedStatement recognised = OCR_READER.read(ocr).front();
    // The row's own line stands 13 points under the caption: 0.0 rise joins the caption
    // lines into one line, which is no caption either.
    EXPECT_EQ(recognised.rows.size(), c.calibrates ? 1u : 0u) << testing::finding_list(recognised);
    // The same lines through the text reader give no row at any rise, including those OCR accepts.
    EXPECT_EQ(read_page_two(lines).rows.size(), 0u);
  }
}

}  // namespace
}  // namespace cw::cibc_card
