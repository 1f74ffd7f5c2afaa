// The Visa identity as running text.
#include <gtest/gtest.h>

#include "engine/readers/scotia/internal/scotia_visa.h"
#include "tests/support/word_at.h"

namespace cw::scotia_visa {
namespace {

using testing::word_at;

// Unwraps the value so that a case can compare plain strings, with nullopt standing for a field
// that was not read.
std::optional<std::string> text_of(const std::optional<TextValue>& value) {
  return value ? std::optional(value->value()) : std::nullopt;
}
// Turns the date into ISO text, so the expectations read as "2024-01-05" whatever the statement's
// own spelling was.
std::optional<std::string> date_of(const std::optional<DateValue>& value) {
  return value ? std::optional(iso(value->value())) : std::nullopt;
}

// Fields are found independently of each other: a line that fails to match leaves its own field
// empty or to a later line, without spoiling the rest.
TEST(ScotiaVisaIdentity, FieldsFromTheFirstLineThatGivesThem) {
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> pages;
    std::optional<std::string> institution;
    std::optional<std::string> product;
    std::optional<std::string> account;
    std::optional<std::string> start;
    std::optional<std::string> end;
  };
  // Both names of the bank give "Scotiabank", and a symbol may follow the name but letters may
  // not. The account keeps five groups: a sixth group "789" is left off, while a last group "4567"
  // spoils the match. Feb 30 does not exist, so that period line is passed over and the next one
  // gives 2024-01-05. Name and product may come from page 2, account and period may not.
  const Case cases[] = {
      {"as printed", {{word_at("Scotiabank", 48, 770), word_at("Scotia Momentum VISA* card", 48, 754),
                       word_at("Statement Period Jan 5, 2024 - Feb 4, 2024", 48, 740),
                       word_at("Account # 1234 567 890 123 456", 48, 728)}},
       "Scotiabank", "Scotia Momentum VISA* card", "1234 567 890 123 456", "2024-01-05", "2024-02-04"},
      {"the legal name, no space after the comma, over a year end",
       {{word_at("The Bank of Nova Scotia", 48, 770), word_at("Statement Period Dec 5,2023 - Jan 4, 2024", 48, 740),
         word_at("Account # 1234 567 890 123 456 789", 48, 728)}},
       "Scotiabank", std::nullopt, "1234 567 890 123 456", "2023-12-05", "2024-01-04"},
      {"name glued on, product with more, last group too long",
       {{word_at("Scotiabanker", 48, 770), word_at("Rewards VISA card benefits", 48, 754),
         word_at("Account # 1234 567 890 123 4567", 48, 728)}},
       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"a name followed by a symbol; a lower-case product", {{word_at("Scotiabank\xC2\xAE", 48, 770), word_at("Rewards visa card", 48, 754)}},
       "Scotiabank", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"a bad first period line, a good one after it",
       {{word_at("Statement Period Feb 30, 2024 - Mar 4, 2024", 48, 740),
         word_at("Statement Period Jan 5, 2024 - Feb 4, 2024", 48, 700)}},
       std::nullopt, std::nullopt, std::nullopt, "2024-01-05", "2024-02-04"},
      {"four-letter and upper-case months", {{word_at("Statement Period Sept 5, 2024 - Oct 4, 2024", 48, 740),
                                              word_at("Statement Period JAN 5, 2024 - FEB 4, 2024", 48, 700)}},
       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"name and product from a later page, account and period never",
       {{word_at("Hello", 48, 770)}, {word_at("Scotiabank", 48, 770), word_at("Rewards VISA* card", 48, 754),
                                      word_at("Statement Period Jan 5, 2024 - Feb 4, 2024", 48, 740),
                                      word_at("Account # 1234 567 890 123 456", 48, 728)}},
       "Scotiabank", "Rewards VISA* card", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ReadIdentity read = identity(testing::word_document(c.pages), LINE_TOLERANCE);
    EXPECT_EQ(text_of(read.institution), c.institution);
    EXPECT_EQ(text_of(read.product), c.product);
    EXPECT_EQ(text_of(read.account_label), c.account);
    EXPECT_EQ(date_of(read.period_start), c.start);
    EXPECT_EQ(date_of(read.period_end), c.end);
    // The identity leaves the currency unset in each of these cases, so a caller has to expect it
    // to be missing.
    EXPECT_FALSE(read.currency.has_value());
    // The rule can be checked only where a value was read; whether one should be there is already
    // settled by the comparisons above. The legal name and the short one share this rule.
    if (read.institution) {
      EXPECT_EQ(read.institution->rule(), "text.scotia_legal_name");
    }
    if (read.period_start) {
      EXPECT_EQ(read.period_start->rule(), "date.scotia_visa_mmm_d_yyyy");
    }
  }
}

// Here the label and the account number are split into several words, so a match has to be traced
// back from the running text to the words it covers.
TEST(ScotiaVisaIdentity, WordsTheMatchesOverlap) {
  const std::vector<Word> legal = {word_at("The", 48, 770, 15), word_at("Bank", 66, 770, 20), word_at("of", 88, 770, 8),
                                   word_at("Nova", 98, 770, 20), word_at("Scotia", 120, 770, 25)};
  // "Page" shares the account line's height but lies beyond the match, so it must not be reported
  // among the account's words.
  std::vector<Word> line = {word_at("Account", 48, 728, 30), word_at("#", 80, 728, 5), word_at("1234", 88, 728, 18),
                            word_at("567", 108, 728, 14), word_at("890", 124, 728, 14), word_at("123", 140, 728, 14),
                            word_at("456", 156, 728, 14), word_at("Page", 300, 728, 14)};
  std::vector<Word> page = legal;
  page.insert(page.end(), line.begin(), line.end());
  const ReadIdentity read = identity(testing::word_document({page}), LINE_TOLERANCE);
  // Both values are dereferenced below, so the test has to stop here if either is missing.
  ASSERT_TRUE(read.institution && read.account_label);
  EXPECT_EQ(read.institution->words(), legal);
  // The account's words include "Account" and "#", although the value read in the cases above
  // holds just the digits. Leaving off the last element leaves off "Page".
  EXPECT_EQ(read.account_label->words(), std::vector<Word>(line.begin(), line.end() - 1));
}

}  // namespace
}  // namespace cw::scotia_visa
