// The statement's identity as printed: the legal name, the package name above it, the
// account number and the period, each with the words it was read from.
#include <gtest/gtest.h>

#include "tests/engine/readers/rbc/rbc_words.h"

namespace cw::rbc_business {
namespace {

using testing::card_word;
using testing::words_from;

// The parts are tested before the whole: period() finds two dates in a list of lines, product()
// takes a package name from one line and the word it must align with, and identity() brings these
// together with the bank and account number over the pages of a statement. What is found comes
// with the words it was read from, and what is not found stays empty. A missing field does not
// take the others with it, so callers must test them one by one.
TEST(RbcIdentity, PrintedPeriods) {
  struct Case {
    std::vector<std::vector<Word>> lines;
    std::optional<std::string> start;
    std::optional<std::string> end;
  };
  // Spaces may be missing or added around the day and the comma, so "August4," and "4 , 2025" both
  // read, but the month name must keep its printed case: AUGUST gives no period.
  const Case cases[] = {
      {{words_from("For August 4, 2025 to September 3, 2025", 300, 700)}, "2025-08-04", "2025-09-03"},
      {{words_from("August 4 , 2025 to September 3 ,2025", 300, 700)}, "2025-08-04", "2025-09-03"},
      {{words_from("August4, 2025 to September3, 2025", 300, 700)}, "2025-08-04", "2025-09-03"},
      {{words_from("AUGUST 4, 2025 to SEPTEMBER 3, 2025", 300, 700)}, std::nullopt, std::nullopt},
      // A day the month lacks gives way to a sound period lower down.
      {{words_from("June 31, 2025 to July 30, 2025", 300, 700), words_from("July 1, 2025 to July 31, 2025", 300, 680)},
       "2025-07-01", "2025-07-31"},
      {{words_from("Account Summary", 300, 700)}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(line_text(c.lines.front()));
    const auto [found, words] = period(c.lines);
    ASSERT_EQ(found.has_value(), c.start.has_value());
    if (!found) {
      // Without a period there must be no words either, or a caller would hold evidence for a
      // value that does not exist.
      EXPECT_TRUE(words.empty());
      continue;
    }
    EXPECT_EQ(iso(found->first), *c.start);
    EXPECT_EQ(iso(found->second), *c.end);
    // The year may share a word with its comma, as in ",2025", so the end of the last word is
    // compared and not the whole of it.
    EXPECT_TRUE(words.back().text.ends_with("2025")) << words.back().text;
  }
}

// The run starts at a word whose left edge is close to that of the legal name: a start at 41 is
// accepted against 40, a start at 50 is not. It goes on to the right until a gap is too wide, and
// the joined text must then qualify as a name.
TEST(RbcIdentity, PackageNameIsTheRunAlignedWithTheLegalName) {
  const Word legal = card_word("Royal", 40, 600);
  struct Case {
    const char* why;
    std::vector<Word> line;
    std::optional<std::string> name;
  };
  // The first word spans 40 to 80, so the next one at 100 leaves a gap of exactly 20.0. At 100.01
  // the run stops after "Business", which holds no account word, and so there is no name.
  std::vector<Word> gap_20 = {card_word("Business", 40, 612, 40), card_word("account", 100, 612, 30)};
  std::vector<Word> gap_2001 = {card_word("Business", 40, 612, 40), card_word("account", 100.01, 612, 30)};
  std::vector<Word> marketing = words_from("RBC Business account", 41, 612);
  // The second phrase starts 25 points after the end of the first, past the limit of 20, so it is
  // left out and the name before it survives.
  const std::vector<Word> more = words_from("Ask about our services", marketing.back().x1 + 25, 612);
  marketing.insert(marketing.end(), more.begin(), more.end());
  // The plural, digit, ampersand and hyphen cases start at x 40 like the legal name, so the text
  // alone decides them.
  const Case cases[] = {
      {"a gap of exactly 20.0 keeps the word", gap_20, "Business account"},
      {"a gap of 20.01 ends the run", gap_2001, std::nullopt},
      {"a marketing phrase 25 points on", marketing, "RBC Business account"},
      {"no account word", words_from("Business Chequing", 40, 612), std::nullopt},
      {"plural", words_from("Business Accounts", 40, 612), std::nullopt},
      {"a digit", words_from("Business account 2", 40, 612), std::nullopt},
      {"an ampersand", words_from("Savings & account", 40, 612), std::nullopt},
      {"a hyphen", words_from("Multi-currency account", 40, 612), std::nullopt},
      {"an eAccount", words_from("RBC Business eAccount", 40, 612), "RBC Business eAccount"},
      {"nothing aligned", words_from("Business account", 50, 612), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<TextValue> name = product(c.line, legal);
    ASSERT_EQ(name.has_value(), c.name.has_value());
    if (name) { EXPECT_EQ(name->value(), *c.name); }
  }
}

TEST(RbcIdentity, ReadFromTheFirstPageAndThePeriodFromAnyPage) {
  // The legal name and the account number share the line at 640, and the package name stands at
  // 676 with another line between, so the search upward must not stop at the nearest line. The
  // legal name is repeated at 600 to show that its first place counts.
  std::vector<Word> legal_and_account = words_from("Royal Bank of Canada", 40, 640);
  // The number is printed without a space after its first five digits; the expected label has one,
  // so the value is normalised and not copied.
  const std::vector<Word> account = words_from("Account number: 01234123-456-7", 300, 640);
  legal_and_account.insert(legal_and_account.end(), account.begin(), account.end());
  std::vector<Word> package = words_from("RBC Business account", 40, 676);
  const Statement statement{.pages = {
      page_from({package, words_from("ACME LTD", 200, 660), legal_and_account,
                 words_from("Royal Bank of Canada", 40, 600)}),
      page_from({words_from("For March 1, 2025 to March 31, 2025", 300, 700)}, 2),
  }};
  const ReadIdentity read = identity(statement);
  ASSERT_TRUE(read.institution.has_value());
  // The value is the short form, while its words remain those printed on the page.
  EXPECT_EQ(read.institution->value(), "RBC");
  EXPECT_EQ(read.institution->words().front().y0, 640);
  ASSERT_TRUE(read.product.has_value());
  EXPECT_EQ(read.product->value(), "RBC Business account");
  EXPECT_EQ(read.product->rule(), "text.as_printed");
  ASSERT_TRUE(read.account_label.has_value());
  EXPECT_EQ(read.account_label->value(), "01234 123-456-7");
  // The evidence for the account number includes its caption, not just the digits.
  EXPECT_EQ(read.account_label->words().front().text, "Account");
  ASSERT_TRUE(read.period_start.has_value());
  EXPECT_EQ(iso(read.period_start->value()), "2025-03-01");
  // The period comes from the second page, and its words must say so, since a finding would
  // otherwise point to the wrong page.
  EXPECT_EQ(read.period_start->words().front().page, 2);
  EXPECT_EQ(read.period_start->rule(), "date.rbc_month_d_yyyy");

  // The legal name stands on the second page alone, which does not count, and the package name
  // falls with it because it is aligned to that name. The account number on the first page is
  // still read.
  const Statement later{.pages = {page_from({account}), page_from({words_from("Royal Bank of Canada", 40, 640)}, 2)}};
  const ReadIdentity late = identity(later);
  EXPECT_FALSE(late.institution.has_value());
  EXPECT_FALSE(late.product.has_value());
  EXPECT_TRUE(late.account_label.has_value());
  EXPECT_FALSE(late.period_start.has_value());
  EXPECT_FALSE(late.period_end.has_value());
}

}  // namespace
}  // namespace cw::rbc_business
