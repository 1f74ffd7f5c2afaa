// The ACCOUNT SUMMARY panel: its balances as controls, the Payments figure kept, every
// other component excluded, and a line it cannot read as a finding.
#include <gtest/gtest.h>

#include "engine/readers/amex/internal/amex_card.h"
#include "tests/engine/readers/phrase_words.h"

namespace cw::amex_card {
namespace {

using testing::figure_at;
using testing::one_word;
using testing::words_of;

// kEdge below is worked out from this by hand, 0.52 × 612 = 318.24, so the two must change
// together.
constexpr double kWidth = 612.0;
// 0.52 of the page width: the panel's right bound.
constexpr double kEdge = 318.24;

// A panel line: its words from x 40 and its figures ending at 290, on the next line down.
struct Printed {
  const char* text;
  std::vector<const char*> figures = {};
  // Right end of the first figure; each further one ends 60 points beyond the one before.
  double figure_x1 = 290.0;
};

std::vector<Line> panel(const std::vector<Printed>& printed, const char* heading = "ACCOUNT SUMMARY") {
  std::vector<Line> lines = {words_of(heading, 40, 700)};
  double y = 686;
  for (const Printed& line : printed) {
    Line words = words_of(line.text, 40, y);
    double x1 = line.figure_x1;
    // Two figures starting from the default would end at 290 and 350, the second past the panel's
    // edge at 318.24 and so not part of it. The case with two Payments figures therefore starts at
    // 200, which puts them at 200 and 260, both inside.
    for (const char* figure : line.figures) {
      words.push_back(figure_at(figure, x1, y));
      x1 += 60;
    }
    lines.push_back(words);
    y -= 14;
  }
  return lines;
}

// A summary flattened to plain values, so that a case can be written as one short list. Exclusions
// are kept as a count only, because read() checks their rule itself.
struct Expected {
  std::vector<std::pair<std::string, std::string>> controls;
  std::optional<std::string> payments;
  bool other_credits_nil;
  std::vector<std::string> findings;
  std::size_t excluded;
};

Expected read(const std::vector<Line>& lines) {
  const Summary out = summary(lines, kWidth);
  Expected got{.controls = {}, .payments = std::nullopt, .other_credits_nil = out.other_credits_nil, .findings = {},
               .excluded = out.excluded.size()};
  for (const ReadControl& control : out.controls)
    got.controls.emplace_back(control.control_id, std::get<MoneyValue>(control.value).value().plain());
  // The payments entry is a pair whose first member is the money value; an empty optional means
  // that no Payments line was read.
  if (out.payments) got.payments = out.payments->first.value().plain();
  for (const ReadFinding& finding : out.findings) got.findings.push_back(finding.reason);
  for (const auto& [word, rule] : out.excluded) EXPECT_EQ(rule, "amex.summary_component_not_bound");
  return got;
}

using Controls = std::vector<std::pair<std::string, std::string>>;
// These are the figures as printed, reported without checking that they add up: many cases go from
// 1,000.00 to 700.00 with nothing between to explain it and still expect no finding.
const Controls kBoth = {{"opening_balance", "1000.00"}, {"closing_balance", "700.00"}};

TEST(AmexCardSummaryTest, PanelsAsPrinted) {
  struct Case {
    const char* why;
    std::vector<Line> lines;
    Expected expected;
  };
  // Only the part of a line within the panel counts, its edge included. The first readable
  // previous balance stands and a repeat is a finding, but an unreadable line does not block a
  // later readable one. The first readable new balance ends the panel, so a Payments line after it
  // is ignored. In the whole panel three figures are excluded: other credits, purchases and
  // interest. Other credits are nil only when a zero is printed; a missing line leaves the flag
  // false.
  const std::vector<Case> cases = {
      {"the whole panel",
       panel({{"Previous Balance", {"1,000.00"}},
              {"Less Payments", {"800.00"}},
              {"Less Other Credits", {"0.00"}},
              {"Plus Purchases", {"500.00"}},
              {"Plus Interest", {"0.00"}},
              {"Equals New Balance", {"700.00"}}}),
       {kBoth, "800.00", true, {}, 3}},
      {"a heading sharing its line is no heading",
       panel({{"Previous Balance", {"1,000.00"}}, {"Equals New Balance", {"700.00"}}}, "ACCOUNT SUMMARY Page"),
       {{}, std::nullopt, false, {"summary_not_found"}, 0}},
      {"the box beside the panel sharing the heading's line",
       [] {
         std::vector<Line> lines =
             panel({{"Previous Balance", {"1,000.00"}}, {"Equals New Balance", {"700.00"}}});
         // The box starts at x 400, beyond the panel's edge, so its words do not spoil the
         // heading, whereas "Page" directly after the heading does.
         Line beside = words_of("Minimum Amount Due", 400, 703);
         beside.push_back(figure_at("$171.90", 570, 703));
         // Added to the heading's own line even though it is printed 3 points higher, as when both
         // are grouped into one line.
         lines.front().insert(lines.front().end(), beside.begin(), beside.end());
         return lines;
       }(),
       {kBoth, std::nullopt, false, {}, 0}},
      {"a figure ending exactly on the panel edge belongs to it",
       panel({{"Previous Balance", {"1,000.00"}}, {"Plus Fees", {"3.00"}, kEdge}, {"Equals New Balance", {"700.00"}}}),
       {kBoth, std::nullopt, false, {}, 1}},
      {"a figure past it is passed over without a finding",
       panel({{"Previous Balance", {"1,000.00"}}, {"Plus Fees", {"3.00"}, kEdge + 0.01}, {"Equals New Balance", {"700.00"}}}),
       {kBoth, std::nullopt, false, {}, 0}},
      {"two figures on the Payments line",
       panel({{"Previous Balance", {"1,000.00"}}, {"Less Payments", {"800.00", "800.00"}, 200}, {"Equals New Balance", {"700.00"}}}),
       {kBoth, std::nullopt, false, {"summary_line_unreadable"}, 0}},
      {"a second previous balance: the first stands",
       panel({{"Previous Balance", {"1,000.00"}}, {"Previous Balance", {"900.00"}}, {"Equals New Balance", {"700.00"}}}),
       {kBoth, std::nullopt, false, {"summary_line_unreadable"}, 0}},
      {"an unreadable Payments line, then a readable one",
       panel({{"Previous Balance", {"1,000.00"}},
              {"Less Payments", {"800.00CR"}},
              {"Less Payments", {"800.00"}},
              {"Equals New Balance", {"700.00"}}}),
       {kBoth, "800.00", false, {"summary_line_unreadable"}, 0}},
      {"Other Credits without Less is passed over",
       panel({{"Previous Balance", {"1,000.00"}}, {"Other Credits", {"0.00"}}, {"Equals New Balance", {"700.00"}}}),
       {kBoth, std::nullopt, false, {}, 0}},
      {"other credits printed as minus zero are nil",
       panel({{"Previous Balance", {"1,000.00"}}, {"Less Other Credits", {"-0.00"}}, {"Equals New Balance", {"700.00"}}}),
       {kBoth, std::nullopt, true, {}, 1}},
      {"a label with punctuation is no label",
       panel({{"Previous Balance", {"1,000.00"}}, {"Plus Fees ($)", {"3.00"}}, {"Equals New Balance", {"700.00"}}}),
       {kBoth, std::nullopt, false, {}, 0}},
      {"an unreadable new balance: a later one within the panel is read",
       panel({{"Previous Balance", {"1,000.00"}},
              {"Equals New Balance", {"(700.00)"}},
              {"New Balance", {"700.00"}},
              {"Less Payments", {"800.00"}}}),
       {kBoth, std::nullopt, false, {"summary_line_unreadable"}, 0}},
      {"lines below the new balance are never read",
       panel({{"Previous Balance", {"1,000.00"}}, {"Equals New Balance", {"700.00"}}, {"Less Payments", {"800.00"}}}),
       {kBoth, std::nullopt, false, {}, 0}},
      {"another printed order gives the same controls",
       panel({{"Less Payments", {"800.00"}}, {"Previous Balance", {"1,000.00"}}, {"Equals New Balance", {"700.00"}}}),
       {kBoth, "800.00", false, {}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Expected got = read(c.lines);
    EXPECT_EQ(got.controls, c.expected.controls);
    EXPECT_EQ(got.payments, c.expected.payments);
    EXPECT_EQ(got.other_credits_nil, c.expected.other_credits_nil);
    EXPECT_EQ(got.findings, c.expected.findings);
    EXPECT_EQ(got.excluded, c.expected.excluded);
  }
}

TEST(AmexCardSummaryTest, OneBoxOfLabelAndFigureIsLeftToThePagesOtherHandling) {
  std::vector<Line> lines = panel({{"Previous Balance", {"1,000.00"}}});
  // Label and figure in a single box leave no separate figure word to bind, so the line gives
  // neither a closing balance nor a finding.
  lines.push_back({one_word("Equals New Balance 700.00", 40, 600)});
  const Summary out = summary(lines, kWidth);
  ASSERT_EQ(out.controls.size(), 1u);
  EXPECT_EQ(out.controls.front().control_id, "opening_balance");
  EXPECT_TRUE(out.findings.empty());
  // The one used entry comes from the previous balance line. The single box is not marked as used,
  // which leaves it to whatever reads the rest of the page.
  EXPECT_EQ(out.used.size(), 1u);
  EXPECT_EQ(out.controls.front().label_words.size(), 2u);
}

}  // namespace
}  // namespace cw::amex_card
