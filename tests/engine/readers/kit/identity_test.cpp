/*
 * Exercises a scan that fills in the institution, product, account label and statement period from
 * the lines of a page. scan() describes what to look for, lines() builds the page, and
 * scan_identity writes its findings into a ReadIdentity owned by the caller. The first line to
 * give a field wins and a field already set on entry is left alone, so the order of the lines
 * matters.
 */
#include "engine/readers/kit/identity.h"

#include <gtest/gtest.h>

#include "engine/readers/dates.h"
#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;

// A function-local static, like the two below it, so that the address scan() stores stays valid
// after scan() returns.
const Regex& PRODUCT() {
  static const Regex pattern(R"(\bGOLD SAVINGS\b)");
  return pattern;
}
const Regex& ACCOUNT() {
  // Two groups leave the hyphen out of the label: 123-4567 is joined to 1234567.
  static const Regex pattern(R"(\bAccount (\d{3})-(\d{4})\b)");
  return pattern;
}
const Regex& PERIOD() {
  // The groups are month, day and two-digit year, first for the start and then for the end. The
  // shape alone is checked here: XYZ 01/24 and FEB 30/24 both match, so they have to be refused
  // later, by the month lookup or the calendar.
  static const Regex pattern(R"(([A-Z]{3}) (\d{1,2})/(\d{2}) to ([A-Z]{3}) (\d{1,2})/(\d{2}))");
  return pattern;
}

// Describes a scan for all the fields; a test that wants fewer copies it and sets members to
// nullptr.
IdentityScan scan() {
  return IdentityScan{.text_rule = "text.as_printed",
                      .period_rule = "date.test",
                      .institution_word = [](const Word& word) { return word.text == "BANKCO"; },
                      .institution_value = "Bankco",
                      .product = &PRODUCT(),
                      .product_value = "GOLD SAVINGS",
                      .account = &ACCOUNT(),
                      .account_label = [](const Match& match) { return match.str(1) + match.str(2); },
                      .period = &PERIOD(),
                      .month_of = [](std::string_view token) { return MONTHS_UPPER.find(token); }};
}

// Each line is a single word holding the whole text, blanks included, and lines go down the page
// in steps of 12.
std::vector<std::vector<Word>> lines(const std::vector<std::string_view>& texts) {
  std::vector<std::vector<Word>> out;
  double y0 = 700;
  for (std::string_view text : texts) {
    out.push_back({word_at(text, 50, y0, 120)});
    y0 -= 12;
  }
  return out;
}

TEST(KitIdentity, FirstOfEachLineWithItsWords) {
  // The last two lines repeat the account and the period with other values, which would show up
  // below if a later line replaced an earlier one.
  const auto page = lines({"BANKCO", "GOLD SAVINGS", "Account 123-4567", "JAN 31/24 to FEB 29/24",
                           "Account 999-9999", "MAR 01/24 to MAR 31/24"});
  ReadIdentity identity{};
  scan_identity(page, scan(), identity);
  ASSERT_TRUE(identity.institution && identity.product && identity.account_label && identity.period_start);
  EXPECT_EQ(identity.institution->value(), "Bankco");
  // The value is the fixed name from the scan, while the words are those printed on the line.
  EXPECT_EQ(identity.institution->words(), page[0]);
  EXPECT_EQ(identity.product->value(), "GOLD SAVINGS");
  EXPECT_EQ(identity.account_label->value(), "1234567");
  EXPECT_EQ(identity.account_label->words(), page[2]);
  EXPECT_EQ(iso(identity.period_start->value()), "2024-01-31");
  EXPECT_EQ(iso(identity.period_end->value()), "2024-02-29");
  EXPECT_EQ(identity.period_end->rule(), "date.test");
}

TEST(KitIdentity, APeriodLineTheCalendarRefusesGivesNoPeriod) {
  struct Case {
    std::string_view line;
    std::optional<std::string_view> start;
  };
  // The last case passes because the year 24 is read as 2024, a leap year. The others match the
  // pattern but name a day or month that does not exist.
  const Case cases[] = {
      {"FEB 30/24 to MAR 31/24", std::nullopt}, {"XYZ 01/24 to MAR 31/24", std::nullopt},
      {"JAN 0/24 to MAR 31/24", std::nullopt},  {"JAN 32/24 to MAR 31/24", std::nullopt},
      {"FEB 29/24 to MAR 31/25", "2024-02-29"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.line);
    ReadIdentity identity{};
    scan_identity(lines({item.line}), scan(), identity);
    EXPECT_EQ(identity.period_start ? std::optional<std::string>(iso(identity.period_start->value())) : std::nullopt,
              item.start ? std::optional<std::string>(*item.start) : std::nullopt);
  }
}

TEST(KitIdentity, WhatIsAlreadyReadIsKept) {
  ReadIdentity identity{};
  // Set before the scan, although the page's first line would match the product pattern.
  identity.product = text_value("EARLIER", {word_at("EARLIER", 50, 800)}, "text.as_printed");
  IdentityScan only_product = scan();
  // A null member switches its field off. The page has an institution line and an account line
  // that the full scan would read, so those fields staying unset shows the switch works.
  only_product.account = nullptr;
  only_product.period = nullptr;
  only_product.institution_word = nullptr;
  scan_identity(lines({"GOLD SAVINGS", "BANKCO", "Account 123-4567"}), only_product, identity);
  EXPECT_EQ(identity.product->value(), "EARLIER");
  EXPECT_FALSE(identity.institution || identity.account_label || identity.period_start);
}

}  // namespace
}  // namespace cw::reader_kit
