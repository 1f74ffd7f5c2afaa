/*
 * Lays out lines of words as a text-layer page, reads them with identity and checks the
 * institution, product, account and period it finds. The masthead is handed over apart from the
 * page's words, and the institution comes from it alone. Where several lines could supply a field,
 * the topmost one that holds a valid value is taken.
 */
#include <gtest/gtest.h>

#include "engine/readers/td/internal/td_business.h"
#include "tests/engine/readers/td_business/td_words.h"

namespace cw::td_business {
namespace {

using testing::td_document;
using testing::word_at;

ReadIdentity read_identity(std::vector<std::vector<Word>> lines, std::vector<Word> masthead = {}) {
  std::vector<Word> words;
  double y = 700;
  // The lines go down the page from y 700 in steps of 20, so their order in the list is their
  // order in print. The y given to word_at is overwritten here, which is why callers pass 0;
  // masthead words keep their own.
  for (std::vector<Word>& line : lines) {
    for (Word& word : line) {
      word.y0 = y;
      word.y1 = y + 8;
      words.push_back(word);
    }
    y -= 20;
  }
  return identity(td_document({words}, "text_layer", std::move(masthead)));
}

TEST(TdBusinessIdentity, ReadsEveryFieldAsPrinted) {
  const ReadIdentity read = read_identity({{word_at("BUSINESS", 50, 0), word_at("CHEQUING", 90, 0),
                                            word_at("1234", 200, 0), word_at("5678-1234567", 230, 0)},
                                           {word_at("JAN", 300, 0), word_at("31/24", 320, 0), word_at("-", 345, 0),
                                            word_at("FEB", 350, 0), word_at("29/24", 370, 0)}},
                                          {word_at("TD", 50, 760)});
  // The optionals are dereferenced below, so a missing field has to stop the test here.
  ASSERT_TRUE(read.institution && read.product && read.account_label && read.period_start && read.period_end);
  EXPECT_EQ(read.institution->value(), "TD");
  EXPECT_EQ(read.institution->rule(), "text.ocr_masthead");
  EXPECT_EQ(read.product->value(), "BUSINESS CHEQUING");
  // The account is printed as two words, "1234" and "5678-1234567", and is joined with a hyphen;
  // both words stay attached as its source.
  EXPECT_EQ(read.account_label->value(), "1234-5678-1234567");
  EXPECT_EQ(read.account_label->words().size(), 2u);
  EXPECT_EQ(iso(read.period_start->value()), "2024-01-31");
  EXPECT_EQ(iso(read.period_end->value()), "2024-02-29");
  // The start date carries all five words of the period line, not just its own two.
  EXPECT_EQ(read.period_start->words().size(), 5u);
  EXPECT_EQ(read.period_end->rule(), "date.td_mmm_dd_yy");
  EXPECT_FALSE(read.currency.has_value());
}

TEST(TdBusinessIdentity, InstitutionOnlyFromAWholeMastheadWord) {
  struct Case {
    const char* masthead;
    bool found;
  };
  // The accepted spellings include one with the space lost after TD. Lower case, other words after
  // TD, or TD inside a longer word find nothing.
  const Case cases[] = {{"TD", true},  {"TD Canada Trust", true}, {"TDCanada Trust", true},
                        {"td", false}, {"TD Bank", false},        {"LTD", false}};
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.masthead);
    EXPECT_EQ(read_identity({}, {word_at(entry.masthead, 50, 760)}).institution.has_value(), entry.found);
  }
  // The page's own TD counts for nothing.
  EXPECT_FALSE(read_identity({{word_at("TD", 50, 0)}}).institution.has_value());
}

TEST(TdBusinessIdentity, PeriodFromTheFirstLineWithRealDates) {
  const auto period_of = [](std::vector<std::string> texts) {
    std::vector<std::vector<Word>> lines;
    for (const std::string& text : texts) lines.push_back({word_at(text, 300, 0, 80)});
    const ReadIdentity read = read_identity(lines);
    return read.period_start ? iso(read.period_start->value()) + ".." + iso(read.period_end->value()) : "none";
  };
  // February 30 does not exist, so the first line is passed over and the period comes from the
  // second.
  EXPECT_EQ(period_of({"FEB30/23 - MAR31/23", "MAR31/23 - APR30/23"}), "2023-03-31..2023-04-30");
  // 2023 is no leap year, so the end date fails and the good start date is not kept alone.
  EXPECT_EQ(period_of({"JAN31/23 - FEB29/23"}), "none");
  // Two-digit years fall in this century: 99 becomes 2099.
  EXPECT_EQ(period_of({"ABC01/23 - DEF02/23", "JAN01/99 - JAN31/99"}), "2099-01-01..2099-01-31");
  EXPECT_EQ(period_of({"JAN00/24 - JAN31/24"}), "none");
}

TEST(TdBusinessIdentity, AccountShapeAndTopmostWins) {
  const auto account_of = [](std::vector<std::string> texts) {
    std::vector<std::vector<Word>> lines;
    for (const std::string& text : texts) lines.push_back({word_at(text, 300, 0, 80)});
    const ReadIdentity read = read_identity(lines);
    return read.account_label ? read.account_label->value() : "none";
  };
  EXPECT_EQ(account_of({"1234 5678-1234567", "9999 9999-9999999"}), "1234-5678-1234567");
  // The groups have to be 4, 4 and 7 digits long. One digit too few or too many refuses the
  // account, and no shorter match is taken from inside a longer run.
  EXPECT_EQ(account_of({"1234 5678-123456"}), "none");
  EXPECT_EQ(account_of({"1234 5678-12345678"}), "none");
  EXPECT_EQ(account_of({"12345 5678-1234567"}), "none");
}

}  // namespace
}  // namespace cw::td_business
