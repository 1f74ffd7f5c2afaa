// The identity of page 1: each value by its own printed shape, the first line from the
// top winning, its evidence exactly the words the shape covers.
#include <gtest/gtest.h>

#include "engine/readers/amex/internal/amex_card.h"
#include "tests/engine/readers/phrase_words.h"

namespace cw::amex_card {
namespace {

using testing::add;
using testing::one_word;
using testing::word_document;
using testing::words_of;

// Reduces words to their text, so that evidence can be compared without positions or ids.
std::vector<std::string> texts(const std::vector<Word>& words) {
  std::vector<std::string> out;
  for (const Word& word : words) out.push_back(word.text);
  return out;
}

std::vector<std::string> texts(const ValueWords& words) { return texts(words.copies()); }

// Gives an absent date a printable form, so that a case can expect "none" in the same column as a
// real date.
std::string iso_of(const std::optional<DateValue>& value) { return value ? iso(value->value()) : "none"; }

TEST(AmexCardIdentityTest, ReadsEachValueFromTheFirstLineThatPrintsIt) {
  std::vector<Word> page;
  add(page, words_of("Amex Bank of Canada", 40, 760));
  add(page, words_of("American Express", 40, 740));
  add(page, words_of("The Business Gold Rewards Card", 40, 720));
  add(page, words_of("Account Number XXXX XXXXX1 23456", 300, 700));
  add(page, words_of("Jan 5, 2024 - Feb 4, 2024", 300, 680));
  const ReadIdentity read = identity(word_document({page}), LINE_TOLERANCE);
  // Stops the test here if a value is missing, because the lines below dereference these
  // optionals.
  ASSERT_TRUE(read.institution && read.product && read.account_label);
  // The value is the one common name whichever form is printed, while the evidence keeps the words
  // found. The line at 760 wins over the one at 740, so the evidence is "Amex Bank of Canada"
  // although the value reads "American Express".
  EXPECT_EQ(read.institution->value(), "American Express");
  EXPECT_EQ(texts(read.institution->words()), (std::vector<std::string>{"Amex", "Bank", "of", "Canada"}));
  EXPECT_EQ(read.product->value(), "The Business Gold Rewards Card");
  EXPECT_EQ(read.product->words().size(), 5u);
  EXPECT_EQ(read.account_label->value(), "XXXX XXXXX1 23456");
  // The caption "Account Number" stands on the same line but outside the shape, so it is not part
  // of the evidence.
  EXPECT_EQ(texts(read.account_label->words()), (std::vector<std::string>{"XXXX", "XXXXX1", "23456"}));
  EXPECT_EQ(iso_of(read.period_start), "2024-01-05");
  EXPECT_EQ(iso_of(read.period_end), "2024-02-04");
  // The start date carries the whole period as its evidence: Jan, 5, 2024, the hyphen, Feb, 4,
  // 2024 make seven words, with the commas attached to the days.
  EXPECT_EQ(read.period_start->words().size(), 7u);
  EXPECT_EQ(read.period_start->rule(), "date.amex_mmm_d_yyyy");
  EXPECT_EQ(read.product->rule(), "text.as_printed");
  // Nothing on this page yields a currency, and none is assumed from the bank's name.
  EXPECT_EQ(read.currency, std::nullopt);
}

TEST(AmexCardIdentityTest, ShapesItAcceptsAndShapesItDoesNot) {
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> lines;
    std::optional<std::string> product;
    std::optional<std::string> account;
    std::string start;
    std::string end;
  };
  // Lays the lines downwards from 700 in steps of 20. A larger y is higher on the page, so the
  // first text given is also the first line read.
  const auto lines_of = [](std::initializer_list<const char*> texts) {
    std::vector<std::vector<Word>> out;
    double y = 700;
    for (const char* text : texts) {
      out.push_back(words_of(text, 40, y));
      y -= 20;
    }
    return out;
  };
  // The one-word product at 700 wins over the product line at 720, an exception to the top line
  // winning. A period is taken or refused whole: Feb 30 does not exist, so that line gives neither
  // date, not even its valid Mar 29, and reading goes on to the line below. Dates in the wrong
  // order are not swapped, so a caller cannot rely on the start coming first.
  const std::vector<Case> cases = {
      {"a product drawn as one word wins over a product line, also sharing its line",
       {words_of("The Platinum Card", 40, 720), {one_word("The Business Gold Rewards Card", 40, 700), one_word("Page", 300, 700)}},
       "The Business Gold Rewards Card", std::nullopt, "none", "none"},
      {"anything after Card", lines_of({"The Gold Card Member"}), std::nullopt, std::nullopt, "none", "none"},
      {"anything before The", lines_of({"Your The Gold Card"}), std::nullopt, std::nullopt, "none", "none"},
      {"four X in the second group", lines_of({"XXXX XXXX1 23456"}), std::nullopt, std::nullopt, "none", "none"},
      {"each comma drawn apart", lines_of({"Jan 5 , 2024 - Feb 4 , 2024"}), std::nullopt, std::nullopt, "2024-01-05",
       "2024-02-04"},
      {"no hyphen", lines_of({"Dec 5, 2023 Jan 4, 2024"}), std::nullopt, std::nullopt, "2023-12-05", "2024-01-04"},
      {"a day the month lacks, then a valid period lower down",
       lines_of({"Feb 30, 2024 - Mar 29, 2024", "Mar 5, 2024 - Apr 4, 2024"}), std::nullopt, std::nullopt, "2024-03-05",
       "2024-04-04"},
      {"no valid period anywhere", lines_of({"Feb 30, 2024 - Mar 29, 2024"}), std::nullopt, std::nullopt, "none", "none"},
      {"months in capitals", lines_of({"JAN 5, 2024 - FEB 4, 2024"}), std::nullopt, std::nullopt, "none", "none"},
      {"an end before its start is returned as printed", lines_of({"Feb 4, 2024 - Jan 5, 2024"}), std::nullopt,
       std::nullopt, "2024-02-04", "2024-01-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> page;
    for (const auto& line : c.lines) add(page, line);
    const ReadIdentity read = identity(word_document({page}), LINE_TOLERANCE);
    // Compared as optionals, so that a value found where none is expected fails just as a wrong
    // value does.
    EXPECT_EQ(read.product ? std::optional(read.product->value()) : std::nullopt, c.product);
    EXPECT_EQ(read.account_label ? std::optional(read.account_label->value()) : std::nullopt, c.account);
    EXPECT_EQ(iso_of(read.period_start), c.start);
    EXPECT_EQ(iso_of(read.period_end), c.end);
  }
}

TEST(AmexCardIdentityTest, AnIdentityPrintedOnlyOnPageTwoIsNotRead) {
  std::vector<Word> second;
  // The last argument puts the words on page 2; these are the same shapes that page 1 accepts in
  // the first test.
  add(second, words_of("Amex Bank of Canada", 40, 760, 2));
  add(second, words_of("The Business Gold Rewards Card", 40, 720, 2));
  add(second, words_of("XXXX XXXXX1 23456", 300, 700, 2));
  add(second, words_of("Jan 5, 2024 - Feb 4, 2024", 300, 680, 2));
  const ReadIdentity read = identity(word_document({words_of("Statement", 40, 700), second}), LINE_TOLERANCE);
  // Compares the whole identity with an empty one, so a value picked up from page 2 in one field
  // would already fail.
  EXPECT_EQ(read, ReadIdentity{});
}

}  // namespace
}  // namespace cw::amex_card
