// Figures outside the transaction tables: excluded by the line's or the page's own
// label, or the page is a page not read; a notice continuing onto one page only.
#include <gtest/gtest.h>

#include "engine/readers/amex/internal/amex_card.h"
#include "tests/engine/readers/phrase_words.h"

namespace cw::amex_card {
namespace {

using testing::add;
using testing::figure_at;
using testing::one_word;
using testing::words_of;

// A line of words from x 40 with a figure ending at 400, one line per 14 points down.
std::vector<Line> page_lines(std::initializer_list<std::pair<const char*, const char*>> printed, int page = 1) {
  std::vector<Line> lines;
  double y = 700;
  for (const auto& [text, figure] : printed) {
    // Either half of a pair may be empty: without text the line holds just its figure, and without
    // a figure it is a heading or plain prose.
    Line line = *text ? words_of(text, 40, y, page) : Line{};
    if (*figure) line.push_back(figure_at(figure, 400, y, page));
    lines.push_back(line);
    y -= 14;
  }
  return lines;
}

// The flag is what other_page returns: whether this page is itself a notice page. A caller passes
// it on as the continued argument for the next page.
struct Judged {
  bool notice;
  std::vector<std::pair<std::string, std::string>> excluded;  // word text, rule
  std::vector<std::string> findings;
};

// Starts each time with a new Reading, so exclusions and findings belong to this one page. The
// number selects the page rules, and used holds the ids of words already taken elsewhere.
Judged judge(int number, const std::vector<Line>& lines, bool continued = false, const std::set<SharedText>& used = {}) {
  reader_kit::Reading reading;
  // The call fills reading while the result is being built, so the lists have to be copied out
  // afterwards.
  Judged out{.notice = other_page(number, lines, used, reading, continued), .excluded = {}, .findings = {}};
  for (const auto& [word, rule] : reading.excluded) out.excluded.emplace_back(word.text, rule);
  for (const ReadFinding& finding : reading.findings) {
    // A finding must name the page that was judged, otherwise a user could not tell which page
    // went unread.
    EXPECT_EQ(finding.page, std::optional<int>(number));
    out.findings.push_back(finding.reason);
  }
  return out;
}

using Excluded = std::vector<std::pair<std::string, std::string>>;
constexpr const char* kRewards = "amex.membership_rewards_page";
// Covers figures on the notice page itself, dollars included, but on the page after it comma
// figures such as 30,60,90 alone.
constexpr const char* kNotice = "amex.notice_page_prose";
// A per cent sign takes precedence over a panel label: "Credit Limit 21.99%" with $10,000.00 puts
// both figures under this rule, even on page 1.
constexpr const char* kRate = "amex.interest_rate_table";
// Holds on page 1. The same label on page 2 explains nothing, and the page is reported as not
// read.
constexpr const char* kPanel = "amex.limit_due_or_stub_panel";
constexpr const char* kDebit = "amex.preauthorised_payment_notice";

TEST(AmexCardPagesTest, EachFigureLineByItsLabel) {
  struct Case {
    const char* why;
    int number;
    std::vector<Line> lines;
    bool continued;
    bool notice;
    Excluded excluded;
    std::vector<std::string> findings;
  };
  // The dated line stands above the caption, and the caption explains the rows below it, so
  // neither figure is excluded here.
  const std::vector<Line> caption_only =
      page_lines({{"Earned on 01/15/2024", "9.00"}, {"Date Description No. of Points", ""}}, 4);
  // Lines are judged from the top, and the first figure line without a reason ends the page. In
  // the Purchases case 21.99% and 0.00 are excluded, "Unexplained 9.99" raises page_not_read, and
  // 22.99% on the third line is never reached. What was excluded before that point stays in the
  // list.
  const std::vector<Case> cases = {
      {"every figure line of a rewards page", 4,
       page_lines({{"Membership Rewards Summary", ""}, {"Rate 1.5%", "12.00"}, {"01/15/2024 AIR CANADA 1,235", "1,234.50"}}, 4),
       false, false, Excluded{{"1.5%", kRewards}, {"12.00", kRewards}, {"01/15/2024", kRewards}, {"1,235", kRewards}, {"1,234.50", kRewards}},
       {}},
      {"a points row below the caption, a line above it is judged on",
       4, page_lines({{"Date Description No. of Points", ""}, {"01/15/2024 AIR CANADA", "1,234.50"}, {"Bonus on 01/16/2024", "5.00"}}, 4),
       false, false, Excluded{{"01/15/2024", kRewards}, {"1,234.50", kRewards}}, {"page_not_read"}},
      {"a figure line above the caption", 4, caption_only, false, false, Excluded{}, {"page_not_read"}},
      {"a notice page: every figure line, dollars too", 3,
       page_lines({{"About Your Account", ""}, {"A fee of", "$25.00"}, {"Late", "30,60,90"}}, 3), false, true,
       Excluded{{"$25.00", kNotice}, {"30,60,90", kNotice}}, {}},
      {"page 1 is never a notice page", 1, page_lines({{"About Your Account", ""}, {"A fee of", "$25.00"}}), false, false,
       Excluded{}, {"page_not_read"}},
      {"after a notice page, comma-decimal figures", 4, page_lines({{"Reported at", "30,60,90"}}, 4), true, false,
       Excluded{{"30,60,90", kNotice}}, {}},
      {"after a notice page, a dollar figure", 4, page_lines({{"A fee of", "$35.00"}}, 4), true, false, Excluded{},
       {"page_not_read"}},
      {"no notice before it: the same comma figures", 4, page_lines({{"Reported at", "30,60,90"}}, 4), false, false,
       Excluded{}, {"page_not_read"}},
      {"page 1 panel labels", 1, page_lines({{"Minimum Amount Due", "$25.00"}, {"New Balance", "$700.00"}}), false, false,
       Excluded{{"$25.00", kPanel}, {"$700.00", kPanel}}, {}},
      {"the same labels on page 2", 2, page_lines({{"Minimum Amount Due", "$25.00"}}, 2), false, false, Excluded{},
       {"page_not_read"}},
      {"a per cent sign before the panel label", 1, page_lines({{"Credit Limit 21.99%", "$10,000.00"}}), false, false,
       Excluded{{"21.99%", kRate}, {"$10,000.00", kRate}}, {}},
      {"the pre-authorised payment notice on page 1", 1, page_lines({{"will be withdrawn from your financial", "$25.00"}}),
       false, false, Excluded{{"$25.00", kDebit}}, {}},
      {"that notice on another page", 2, page_lines({{"will be withdrawn from your financial", "$25.00"}}, 2), false,
       false, Excluded{}, {"page_not_read"}},
      {"the first unnamed figure line ends the page", 2,
       page_lines({{"Purchases 21.99%", "0.00"}, {"Unexplained", "9.99"}, {"Cash 22.99%", "0.00"}}, 2), false, false,
       Excluded{{"21.99%", kRate}, {"0.00", kRate}}, {"page_not_read"}},
      {"a line without figures is passed over", 2, page_lines({{"Call us at 1 800 555 0100", ""}}, 2), false, false,
       Excluded{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Judged got = judge(c.number, c.lines, c.continued);
    // A page that merely follows a notice page returns false even when its figures are excluded as
    // notice prose. The allowance thus ends after one page and cannot pass down the document.
    EXPECT_EQ(got.notice, c.notice);
    EXPECT_EQ(got.excluded, c.excluded);
    EXPECT_EQ(got.findings, c.findings);
  }
}

TEST(AmexCardPagesTest, WordsTheSummaryTookAreLeftAlone) {
  const std::vector<Line> lines = page_lines({{"Equals New Balance", "700.00"}});
  // The back of the line is its figure, as page_lines adds that last. Without its id in the used
  // set, 700.00 would be excluded under the panel label of page 1.
  EXPECT_TRUE(judge(1, lines, false, {lines.front().back().word_id}).excluded.empty());
  // A figure in two pieces makes a figure line, each piece with a digit excluded.
  Line split = words_of("Stub", 40, 600, 2);
  // Kept by name because the next piece is placed from its right edge.
  const Word piece = one_word("1,234.", 100, 600, 2);
  split.push_back(piece);
  // A gap of 1.0 puts the pieces close enough to be read as the single figure 1,234.56.
  split.push_back(one_word("56", piece.x1 + 1.0, 600, 2));
  // On page 2 the word Stub gives no reason for the figure, so the finding proves that two pieces
  // are enough to make a figure line.
  EXPECT_EQ(judge(2, {split}).findings, std::vector<std::string>{"page_not_read"});
  add(split, words_of("Minimum Amount Due", 200, 600, 2));
  const Judged page_one = judge(1, {split});
  // The label now explains the line under the page 1 rules. Both pieces are listed separately,
  // while words without a digit, such as Stub and Minimum, are not.
  EXPECT_EQ(page_one.excluded, (Excluded{{"1,234.", kPanel}, {"56", kPanel}}));
}

TEST(AmexCardPagesTest, CommaShapesOnly) {
  // The words all share one position, as the check depends on their text alone.
  const auto words = [](std::initializer_list<const char*> texts) {
    std::vector<Word> out;
    for (const char* text : texts) out.push_back(one_word(text, 40, 600));
    return out;
  };
  // True needs at least one comma figure and no figure of another shape. A final stop or words
  // around it in the same box do no harm, but a decimal part or a dollar sign makes it an amount.
  EXPECT_TRUE(comma_shapes_only(words({"30,60,90"})));
  EXPECT_TRUE(comma_shapes_only(words({"30,60,90."})));
  EXPECT_TRUE(comma_shapes_only(words({"past due 30,60,90 days"})));
  EXPECT_FALSE(comma_shapes_only(words({"1,234.56"})));
  EXPECT_FALSE(comma_shapes_only(words({"$30,60,90"})));
  // One ordinary amount spoils the whole line, so a real charge beside such a list is not passed
  // off as prose.
  EXPECT_FALSE(comma_shapes_only(words({"30,60,90", "12.50"})));
  // A line without figures gives false, not a true that holds for want of anything to check.
  EXPECT_FALSE(comma_shapes_only(words({"no figure"})));
}

}  // namespace
}  // namespace cw::amex_card
