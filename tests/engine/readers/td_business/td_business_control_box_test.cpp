/*
 * Places word boxes at chosen coordinates, runs control_box over the rows they form and compares
 * what comes back, either flattened to one string or field by field. The shared calibration puts
 * the credit column at x 345, and a label has to stand right of it. Figures are picked by their
 * place relative to the label, the leftmost as count and the rightmost as total, and their shape
 * then decides whether they can be read. y grows upward, so a smaller y lies lower on the page.
 */
#include <gtest/gtest.h>

#include "engine/readers/td/internal/td_business.h"
#include "tests/engine/readers/td_business/td_words.h"

namespace cw::td_business {
namespace {

using testing::word_at;

constexpr Calibration kColumns{.credit_x0 = 345, .date_x0 = 430, .date_x1 = 450, .header_y = 600};

// The label at x 434..460, bottom 200; figures placed as given.
std::string read_box(const std::vector<Word>& figures, std::string_view label = "Credits") {
  std::vector<Word> words = {word_at("Credits", 434, 200, 26)};
  words.insert(words.end(), figures.begin(), figures.end());
  // Page 4 is arbitrary but has to come back on each control: the loop below prints "(no page)"
  // for any other number, which breaks the comparison.
  const ControlBox box = control_box(rows_by_y(words), label, kColumns, 4);
  std::string out;
  for (const ReadControl& control : box.controls) {
    out += control.control_id + "=";
    if (const auto* count = std::get_if<CountValue>(&control.value)) out += std::to_string(count->value());
    if (const auto* total = std::get_if<MoneyValue>(&control.value)) out += total->value().to_string();
    out += control.page == 4 ? ";" : "(no page);";
  }
  // The label itself is among the used words, so a label with no accepted figure gives used=1, and
  // label, count and total give used=3.
  out += "used=" + std::to_string(box.used.size());
  if (box.finding) out += ";" + box.finding->reason;
  return out;
}

TEST(TdBusinessControlBox, CountAndTotalByPositionAndShape) {
  struct Case {
    const char* why;
    std::vector<Word> figures;
    const char* expected;
  };
  // The limits are pinned from both sides. Below the label, 12 points (200 to 188) is accepted and
  // 13 is not. The label ends at x 460, so a figure starting at 459 counts as right of it and one
  // at 457 does not. A figure may be used without yielding a control: "1,234" in the total's place
  // still makes used=3, and ",5" raises a finding while the total beside it is kept.
  const Case cases[] = {
      {"count and total",
       {word_at("12", 475, 200, 10), word_at("3,456.78", 520, 200, 40)},
       "printed_credit_count=12;printed_credit_total=3456.78;used=3"},
      {"on the next line, 12 points down",
       {word_at("12", 475, 188, 10), word_at("3,456.78", 520, 188, 40)},
       "printed_credit_count=12;printed_credit_total=3456.78;used=3"},
      {"13 points down", {word_at("12", 475, 187, 10), word_at("3,456.78", 520, 187, 40)}, "used=1"},
      {"starting a point inside the label", {word_at("7", 459, 200, 6)}, "printed_credit_count=7;used=2"},
      {"three points inside", {word_at("7", 457, 200, 6)}, "used=1"},
      {"middle figure neither read nor used",
       {word_at("3", 470, 200, 6), word_at("17", 490, 200, 10), word_at("1,234.56", 520, 200, 40)},
       "printed_credit_count=3;printed_credit_total=1234.56;used=3"},
      {"a lone total", {word_at("1,234.56", 520, 200, 40)}, "used=1"},
      {"the leftmost carries a point", {word_at("1,234.56", 470, 200, 40), word_at("7", 530, 200, 6)}, "used=1"},
      {"a total without decimals",
       {word_at("3", 470, 200, 6), word_at("1,234", 520, 200, 30)},
       "printed_credit_count=3;used=3"},
      {"a comma lost in a narrow column",
       {word_at("1,000", 470, 200, 20), word_at("1234,567.00", 520, 200, 40)},
       "printed_credit_count=1000;printed_credit_total=1234567.00;used=3"},
      {"signed and currency figures are no figures",
       {word_at("-12.00", 470, 200, 20), word_at("$12.00", 520, 200, 20)},
       "used=1"},
      {"a count led by a comma",
       {word_at(",5", 470, 200, 8), word_at("83.15", 520, 200, 30)},
       "printed_credit_total=83.15;used=3;page_control_unreadable"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    EXPECT_EQ(read_box(entry.figures), entry.expected);
  }
}

TEST(TdBusinessControlBox, LabelMustStandRightOfTheCreditColumn) {
  const auto labels = [](std::vector<Word> words) {
    const ControlBox box = control_box(rows_by_y(words), "Credits", kColumns, 1);
    // std::to_string prints a double with six decimals, hence the "440.000000" expected below.
    return box.used.empty() ? std::string("none") : std::to_string(box.used.front().x0);
  };
  EXPECT_EQ(labels({word_at("Credits", 345, 200)}), "none");
  // The label is matched exactly: lower case or a trailing colon is enough to miss it.
  EXPECT_EQ(labels({word_at("credits", 434, 200), word_at("Credits:", 434, 180)}), "none");
  // The higher line wins, whatever the x or the order in the list: 440 at y 200 beats both labels
  // at y 180.
  EXPECT_EQ(labels({word_at("Credits", 500, 180), word_at("Credits", 440, 200), word_at("Credits", 434, 180)}),
            "440.000000");
  // The Debits call reads the debit ids.
  const ControlBox debits =
      control_box(rows_by_y({word_at("Debits", 434, 200), word_at("2", 475, 200, 6), word_at("9.99", 520, 200)}),
                  "Debits", kColumns, 2);
  // The label's word is attached to the count alone, so the total carries none.
  ASSERT_EQ(debits.controls.size(), 2u);
  EXPECT_EQ(debits.controls[0].control_id, DEBIT_COUNT);
  EXPECT_EQ(debits.controls[0].label_words.size(), 1u);
  EXPECT_EQ(debits.controls[1].control_id, TOTAL_DEBITS);
  EXPECT_TRUE(debits.controls[1].label_words.empty());
}

}  // namespace
}  // namespace cw::td_business
