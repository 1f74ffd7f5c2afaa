// A bound value read from a word the page does not show never passes unnoticed: one
// finding per value, naming its page, the value and why it is unseen.
#include "engine/checks/visible_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::ymd;

std::vector<std::string> details(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& finding : findings) {
    EXPECT_EQ(finding.as_text(), "integrity.visible_words:value_word_not_visible");
    out.push_back(finding.detail.value_or(""));
  }
  return out;
}

TEST(VisibleValues, EachValueReadFromAnUnseenWordIsNamed) {
  struct Case {
    const char* why;
    Sight row_words;                   // the second row's words, as the text layer judged them
    std::optional<Sight> settled;      // every word, as a rendering settled them; none: not rendered
    std::vector<std::string> expected;
  };
  const std::vector<std::string> second_row_unseen = {
      "page=1;value=row_date;row=1;seen=", "page=1;value=row_description;row=1;seen=",
      "page=1;value=row_amount;row=1;seen=", "page=1;value=row_balance;row=1;seen="};
  const auto seen = [&](const char* why) {
    std::vector<std::string> out;
    for (const std::string& detail : second_row_unseen) out.push_back(detail + why);
    return out;
  };
  const Case cases[] = {
      {"every word shown", Sight::kShown, std::nullopt, {}},
      {"a row in the colour beneath it", Sight::kBackgroundInk, std::nullopt, seen("background_ink")},
      {"a row too small to read", Sight::kTooSmall, std::nullopt, seen("too_small")},
      {"a row left doubtful, never rendered", Sight::kDoubtful, std::nullopt, seen("doubtful")},
      {"a doubtful row a rendering showed", Sight::kDoubtful, Sight::kShown, {}},
      {"a doubtful row a rendering found covered", Sight::kDoubtful, Sight::kCovered, seen("covered")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StatementSheet sheet;
    sheet.add_row("01-05", ymd(2024, 1, 5), true, "12.40", "987.60");
    sheet.seen_as(c.row_words);
    sheet.add_row("01-06", ymd(2024, 1, 6), true, "2.00", "985.60");
    sheet.seen_as(Sight::kShown);
    sheet.add_control(CLOSING_BALANCE, "985.60");
    if (c.settled) sheet.settle(*c.settled);
    EXPECT_EQ(details(unseen_values(sheet.statement(), sheet.document())), c.expected);
  }
}

TEST(VisibleValues, AControlIsNamedByItsId) {
  StatementSheet sheet;
  sheet.add_row("01-05", ymd(2024, 1, 5), true, "12.40");
  sheet.seen_as(Sight::kBackgroundInk);
  sheet.add_control(CLOSING_BALANCE, "987.60");
  // The control's label is no value: only its figure is named.
  EXPECT_EQ(details(unseen_values(sheet.statement(), sheet.document())),
            std::vector<std::string>{"page=1;value=closing_balance;seen=background_ink"});
}

}  // namespace
}  // namespace cw::statement_checks
