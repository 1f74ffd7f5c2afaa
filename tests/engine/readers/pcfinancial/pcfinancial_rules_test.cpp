// The PC Financial reader's small rules on hand-built words: the posting date a row's
// date box prints, the page marker at the top right, and the printed period.
#include <gtest/gtest.h>

#include "engine/readers/dates.h"
#include "engine/readers/pcfinancial/internal/pcfinancial_card.h"

namespace cw::pcfinancial_card {
namespace {

// The width does not follow from the text: "Page 2 of 3" at 470 with the default width ends at
// 510. The running counter gives each word its own id, so that two words with equal text and place
// can still be told apart.
Word word(std::string text, double x0, double y0, double width = 40.0, std::string id = "w") {
  static int next = 0;
  return Word{.word_id = id + std::to_string(++next), .text = text, .page = 1, .source = WordSource::kOcr, .x0 = x0,
              .y0 = y0, .x1 = x0 + width, .y1 = y0 + 8.0, .confidence = 0.95};
}

// PrintedDate holds the month before the day, the reverse of the printed order: "12/03 14/03"
// gives month 3, day 14. The last date in the box wins, with or without a blank between the two.
TEST(PcFinancialRules, PrintedPostingDateIsTheLastDayMonth) {
  struct Case {
    std::string raw;
    std::optional<PrintedDate> expected;
  };
  // Only the shape is judged at this stage: "99/99" comes back as printed, leaving the range to a
  // later step, while "4/03" is refused because the day needs two digits.
  const std::vector<Case> cases = {
      {"12/03 14/03", PrintedDate{3, 14, std::nullopt}},
      {"12/0314/03", PrintedDate{3, 14, std::nullopt}},
      {"14/03", PrintedDate{3, 14, std::nullopt}},
      {"99/99", PrintedDate{99, 99, std::nullopt}},
      {"4/03", std::nullopt},
      {"Payment", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(printed_posting_date(c.raw), c.expected) << c.raw;
}

TEST(PcFinancialRules, PageMarkerReadOnlyAtTheTopRight) {
  struct Case {
    std::string name;
    std::vector<Word> words;
    Marker expected;
  };
  const std::string unreadable(PAGE_MARKER_UNREADABLE);
  // Three outcomes are kept apart: a page count, no marker at all (monostate), and a marker that
  // cannot be read. On a page 612 wide, 70 per cent is 428.4, so a word at 470 counts and one at
  // 300 does not. Two markers are unreadable, since choosing either would be a guess.
  const std::vector<Case> cases = {
      {"page 2 of 3", {word("Page 2 of 3", 470, 760)}, PageOf{2, 3}},
      {"capitals, no spaces", {word("PAGE2OF3", 470, 760)}, PageOf{2, 3}},
      {"at the foot", {word("Page 2 of 3", 470, 30)}, std::monostate{}},
      {"in the left 70 per cent", {word("Page 2 of 3", 300, 760)}, std::monostate{}},
      {"page 0", {word("Page 0 of 2", 470, 760)}, unreadable},
      {"three digits", {word("Page 123 of 4", 470, 760)}, unreadable},
      {"two lines", {word("Page 1 of 2", 470, 760), word("Page 2 of 2", 470, 740)}, unreadable},
      {"a sentence", {word("see next page", 470, 760)}, unreadable},
      {"page 4 of 3 is left to the completeness test", {word("Page 4 of 3", 470, 760)}, PageOf{4, 3}},
  };
  for (const Case& c : cases) {
    const PageWords page{.number = 1, .width = 612, .height = 792, .words = c.words};
    EXPECT_EQ(page_of(page), c.expected) << c.name;
  }
}

TEST(PcFinancialRules, PeriodReadFromTheWordsAfterItsCaption) {
  struct Case {
    std::vector<std::string> values;
    bool read;
  };
  // The refused cases each break one rule: an en dash in place of the hyphen, a two-digit year, a
  // day February lacks, an end before the start, and a further word after the period.
  const std::vector<Case> cases = {
      {{"Nov. 16,2023 - Dec. 15,2023"}, true},
      {{"Nov. 16.2023 - Dec. 15.2023"}, true},
      {{"Nov 16, 2023 - Dec 15, 2023"}, true},
      {{"Nov.", "16,2023", "-", "Dec.", "15,2023"}, true},
      {{"Nov. 16,2023 \u2013 Dec. 15,2023"}, false},
      {{"Nov. 16,23 - Dec. 15,23"}, false},
      {{"Feb. 30,2024 - Mar. 15,2024"}, false},
      {{"Dec. 15,2023 - Nov. 16,2023"}, false},
      {{"Nov. 16,2023 - Dec. 15,2023", "x"}, false},
  };
  for (const Case& c : cases) {
    // Caption and values share one line. The caption ends at 100, the first value starts at 130,
    // and each 20-point word is followed by a 10-point gap.
    std::vector<Word> words = {word("Statement period:", 40, 676, 60)};
    double x = 130;
    for (const std::string& text : c.values) {
      words.push_back(word(text, x, 676, 20));
      x += 30;
    }
    const ReadIdentity read = identity(PageWords{.number = 1, .width = 612, .height = 792, .words = words});
    SCOPED_TRACE(c.values.front());
    EXPECT_EQ(read.period_start.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(read.period_start->value(), *make_date(2023, 11, 16));
      EXPECT_EQ(read.period_end->value(), *make_date(2023, 12, 15));
      // The value keeps the boxes it was read from and leaves the caption out: a period in one box
      // gives 1, the same period in five boxes gives 5.
      EXPECT_EQ(read.period_start->words().size(), c.values.size());
    }
  }
}

// A digit is any script's decimal digit, read by its value, and every whitespace
// character is taken out where the rules compact a text: what a recogniser or a font
// prints as fullwidth digits or a no-break space reads as the ASCII form does.
TEST(PcFinancialRules, DigitsOfAnyScriptAndAnyWhitespace) {
  struct PostingCase {
    const char* why;
    std::string raw;
    std::optional<PrintedDate> expected;
  };
  const PostingCase postings[] = {
      {"a no-break space after the slash", "14/\u00a012", PrintedDate{12, 14, std::nullopt}},
      {"an ideographic space between the dates", "12/03\u300014/03", PrintedDate{3, 14, std::nullopt}},
      {"a fullwidth day", "1\uff14/03", PrintedDate{3, 14, std::nullopt}},
  };
  for (const PostingCase& c : postings) EXPECT_EQ(printed_posting_date(c.raw), c.expected) << c.why;

  struct PeriodCase {
    const char* why;
    std::string value;
    std::optional<Date> start;
  };
  // Fullwidth and ASCII digits are mixed within one period, and the dates must come out the same
  // as from ASCII alone.
  const PeriodCase periods[] = {
      {"a fullwidth year", "Nov. 16,\uff12\uff10\uff12\uff13 - Dec. 15,2023", make_date(2023, 11, 16)},
      {"a fullwidth day", "Nov. 1\uff16,2023 - Dec. 15,2023", make_date(2023, 11, 16)},
      {"a no-break space", "Nov.\u00a016,2023 - Dec. 15,2023", make_date(2023, 11, 16)},
  };
  for (const PeriodCase& c : periods) {
    SCOPED_TRACE(c.why);
    const ReadIdentity read = identity(PageWords{
        .number = 1, .width = 612, .height = 792,
        .words = {word("Statement period:", 40, 676, 60), word(c.value, 130, 676, 100)}});
    ASSERT_EQ(read.period_start.has_value(), c.start.has_value());
    if (c.start) {
      EXPECT_EQ(read.period_start->value(), *c.start);
      EXPECT_EQ(read.period_end->value(), *make_date(2023, 12, 15));
    }
  }

  // The transaction date beside a posting date: a day the month lacks is refused,
  // whatever digits print it.
  struct RowCase {
    const char* why;
    std::string transaction;
    std::optional<std::string> detail;  // none: the row is read
  };
  // The period runs from 16 January to 15 February 2024 and the row is posted on 1 February. 31
  // January fits and is read in either script; 31 February does not exist, so the finding names
  // the transaction date.
  const RowCase rows[] = {
      {"ASCII digits", "31/01", std::nullopt},
      {"a fullwidth day", "3\uff11/01", std::nullopt},
      {"the 31st of February", "3\uff11/02", "transaction_date"},
  };
  // The date columns are known by their left edges and the amount column by its right edge.
  // "$12.50" starts at 520 and is 40 wide, so it ends exactly at 560.
  const Columns columns{.trans_x0 = 40, .posting_x0 = 90, .amount_x1 = 560};
  ReadIdentity period{};
  const Word caption = word("Statement period:", 40, 676, 60);
  // The period is set by hand, because the printed dates have no year and need it to become full
  // dates. The caption word and the rule name merely fill the fields of a DateValue.
  period.period_start = DateValue::make({.value = *make_date(2024, 1, 16), .words = {caption}, .rule = "r"});
  period.period_end = DateValue::make({.value = *make_date(2024, 2, 15), .words = {caption}, .rule = "r"});
  for (const RowCase& c : rows) {
    SCOPED_TRACE(c.why);
    // The anchor is the posting date box the row is built around, and it also stands among the
    // page's words, as it would on a real page.
    const Word anchor = word("01/02", 90, 500, 30);
    const std::vector<Word> words = {anchor, word(c.transaction, 40, 500, 30), word("HARDWARE", 140, 500, 60),
                                     word("$12.50", 520, 500, 40)};
    const std::variant<ReadRow, ReadFinding> read = row(1, anchor, words, columns, period);
    if (c.detail) {
      ASSERT_TRUE(std::holds_alternative<ReadFinding>(read));
      EXPECT_EQ(std::get<ReadFinding>(read).reason, "row_date_unreadable");
      EXPECT_EQ(std::get<ReadFinding>(read).detail, c.detail);
    } else {
      // The message is evaluated just when the assertion fails, and the variant then holds a
      // ReadFinding, so std::get does not throw.
      ASSERT_TRUE(std::holds_alternative<ReadRow>(read)) << std::get<ReadFinding>(read).reason;
    }
  }
}

}  // namespace
}  // namespace cw::pcfinancial_card
