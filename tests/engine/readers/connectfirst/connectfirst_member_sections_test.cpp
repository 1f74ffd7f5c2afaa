// The walk that cuts a member statement into account sections across pages.
#include <gtest/gtest.h>

#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "tests/engine/readers/connectfirst/connectfirst_words.h"

namespace cw::connectfirst_member {
namespace {

using namespace cw::testing;

// A page from lines; each line's words are placed by the caller.
std::vector<Word> page_of(const std::vector<Line>& lines) {
  std::vector<Word> out;
  for (const Line& line : lines) add(out, line);
  return out;
}

// Starts at x 40 on purpose: the same words at x 80 are not taken for a heading.
Line heading(const char* account, double y, int page = 1) {
  return words_of((std::string("BUSINESS CHEQUING ACCOUNT ") + account).c_str(), 40, y, page);
}

// Each section as "account|table|closed|segments page:lines ...|details n|findings".
std::vector<std::string> describe(const Walk& walk) {
  // One string per section lets a whole walk be compared at once. "123456789001|table|closed|1:1
  // 2:1 |0|" is a closed table with one line on page 1 and one on page 2, no details and no
  // findings. Segments and findings each leave a trailing space, which the expected texts must
  // repeat.
  std::vector<std::string> out;
  for (const Section& section : walk.sections) {
    std::string text = section.account + "|" + (section.has_table ? "table" : "none") + "|" +
                       (section.closed ? "closed" : "open") + "|";
    for (const Segment& segment : section.segments)
      text += std::to_string(segment.page) + ":" + std::to_string(segment.table.size()) + " ";
    text += "|" + std::to_string(section.details.size()) + "|";
    for (const ReadFinding& finding : section.findings)
      text += finding.reason + (finding.page ? "@" + std::to_string(*finding.page) : "") + " ";
    out.push_back(text);
  }
  // Loose findings belong to no section and follow after all of them. Their page is read without a
  // check, so each one has to carry it.
  for (const ReadFinding& finding : walk.loose) out.push_back("loose " + finding.reason + "@" + std::to_string(*finding.page));
  return out;
}

// Lines for a second page must themselves be built with page 2, since a segment's page in the text
// should match the page it stands on.
Walk walk_of(const std::vector<std::vector<Line>>& pages) {
  std::vector<std::vector<Word>> words;
  for (const auto& lines : pages) words.push_back(page_of(lines));
  return sections(word_document(words));
}

const char* kA = "123456789001";
const char* kB = "123456789002";

TEST(ConnectFirstSectionsTest, TheWalkAcrossPages) {
  // Places its line on page 1. Cases that close a table on page 2 therefore spell the line out
  // with its page.
  const auto total_credits = [](double y) { return cf_line("", "Total Credits", "", "10.00", "", y); };
  struct Case {
    const char* why;
    std::vector<std::vector<Line>> pages;
    std::vector<std::string> expected;
  };
  // In the first case "Page 1 of 2" at y 20 is below the footer band and is not kept, while the
  // two lines above the captions on page 2 are, which makes two details. The footer cases use
  // drops of 30 and 30.1, both under the limit of 40, so it is the band at 30 that decides there.
  const std::vector<Case> cases = {
      {"a heading at the foot of page 1, its captions at the top of page 2",
       {{heading(kA, 40), words_of("Page 1 of 2", 40, 20)},
        {words_of("Account Number: 123456789012", 380, 770, 2), words_of("Interest Rate 0.05%", 90, 720, 2),
         cf_captions(700, 2), cf_line("", "Total Credits", "", "10.00", "", 680, 2)}},
       {"123456789001|table|closed|2:1 |2|"}},
      {"captions repeated on page 2 while the table is open",
       {{heading(kA, 700), cf_captions(680), cf_line("Mar05", "SHOP", "-1.00", "", "9.00", 660)},
        {cf_captions(700, 2), cf_line("", "Total Credits", "", "10.00", "", 680, 2)}},
       {"123456789001|table|closed|1:1 2:1 |0|"}},
      {"captions after a closed table open a section of their own",
       {{heading(kA, 700), cf_captions(680), total_credits(660), cf_captions(500), cf_line("Mar05", "SHOP", "-1.00", "", "9.00", 480)}},
       {"123456789001|table|closed|1:1 |0|", "|table|open|1:1 |0|section_not_closed ",
        "loose continuation_without_section@1"}},
      {"a row exactly at the footer band is a table line",
       {{heading(kA, 100), cf_captions(80), cf_line("Mar05", "SHOP", "-1.00", "", "9.00", 60),
         cf_line("Mar06", "SHOP", "-1.00", "", "8.00", 30)}},
       {"123456789001|table|open|1:2 |0|section_not_closed "}},
      {"below it the table ends",
       {{heading(kA, 100), cf_captions(80), cf_line("Mar05", "SHOP", "-1.00", "", "9.00", 60),
         cf_line("Mar06", "SHOP", "-1.00", "", "8.00", 29.9)}},
       {"123456789001|table|open|1:1 |0|section_not_closed "}},
      {"a drop of exactly 40 continues, measured from the captions past their second line",
       {{heading(kA, 700), cf_captions(680), {figure_at("Withdrawals", kCfDebits, 672)},
         cf_line("Mar05", "SHOP", "-1.00", "", "9.00", 640), cf_line("Mar06", "SHOP", "-1.00", "", "8.00", 599.9)}},
       {"123456789001|table|open|1:1 |0|section_not_closed "}},
      {"a line 20 right of the Description caption is a table line; further, it ends the table",
       {{heading(kA, 700), cf_captions(680), words_of("MORE", kCfDescription + 20, 660),
         words_of("Interest", kCfDescription + 20.5, 650)}},
       {"123456789001|table|open|1:1 |0|section_not_closed "}},
      {"the no-activity sentence indented is taken and closes",
       {{heading(kA, 700), cf_captions(680), words_of("There is no activity for this account.", 150, 660)}},
       {"123456789001|table|closed|1:1 |0|"}},
      {"a longer label than Total Credits does not close",
       {{heading(kA, 700), cf_captions(680), cf_line("", "Total Credits YTD", "", "10.00", "", 660)}},
       {"123456789001|table|open|1:1 |0|section_not_closed "}},
      {"the no-activity sentence far below an open table closes it on its own",
       {{heading(kA, 700), cf_captions(680), cf_line("Mar05", "SHOP", "-1.00", "", "9.00", 660),
         words_of("There is no activity for this account.", 90, 500)}},
       {"123456789001|table|closed|1:1 1:1 |0|"}},
      {"the same sentence while a section waits is a detail",
       {{heading(kA, 700), words_of("There is no activity for this account.", 90, 680), cf_captions(660), total_credits(640)}},
       {"123456789001|table|closed|1:1 |1|"}},
      {"two headings before any captions",
       {{heading(kA, 700), words_of("Interest Rate 0.05%", 90, 686), heading(kB, 670), cf_captions(650), total_credits(630)}},
       {"123456789001|none|open||1|", "123456789002|table|closed|1:1 |0|"}},
      {"a heading interrupts an open table",
       {{heading(kA, 700), cf_captions(680), cf_line("Mar05", "SHOP", "-1.00", "", "9.00", 660)},
        {heading(kB, 700, 2), cf_captions(680, 2), cf_line("", "Total Credits", "", "10.00", "", 660, 2)}},
       {"123456789001|table|open|1:1 |0|section_not_closed@2 ", "123456789002|table|closed|2:1 |0|"}},
  };
  // The drop case in numbers: from the captions at 680 to the row at 640 is exactly 40 and
  // continues, though a second caption line stands between at 672 and is not counted as a table
  // line. From 640 to 599.9 is 40.1, so the table ends with one line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // An open section differs by how it was left. Without a table it has no finding, a table that
    // simply runs out gives section_not_closed without a page, and a table cut off by a heading
    // names the page of that heading.
    EXPECT_EQ(describe(walk_of(c.pages)), c.expected);
  }
}

// The second line of a two-line caption must not be read as a table line. It has to be near the
// captions, in the amount zone and made of letters.
TEST(ConnectFirstSectionsTest, SecondCaptionsLine) {
  const Line captions = cf_captions(680);
  // Dereferenced without a check, which holds as long as the plain captions line is accepted as a
  // header.
  const Columns columns = *header(captions);
  struct Case {
    const char* why;
    Line line;
    bool second;
  };
  // The distance is taken from the captions at 680: 664 is 16.0 below and still belongs, 663.9 is
  // 16.1 below and does not.
  const std::vector<Case> cases = {
      {"16.0 below", {figure_at("Withdrawals", kCfDebits, 664)}, true},
      {"16.1 below", {figure_at("Withdrawals", kCfDebits, 663.9)}, false},
      {"a digit", {figure_at("Withdrawals2", kCfDebits, 672)}, false},
      {"punctuation", {figure_at("Withdrawals/", kCfDebits, 672)}, false},
      {"left of the amount zone", words_of("Withdrawals", kCfDescription, 672), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(caption_second_line(c.line, captions, columns), c.second);
  }
}

TEST(ConnectFirstSectionsTest, HeadingsAndLeaders) {
  EXPECT_TRUE(heading_line(heading(kA, 700)));
  // The number may be printed in groups of four and a name may follow it.
  EXPECT_TRUE(heading_line(words_of("SAVINGS ACCOUNT 1234 5678 9012 - Operating", 40, 700)));
  // Only the left edge differs from an accepted heading, so an indented mention of an account
  // opens no section.
  EXPECT_FALSE(heading_line(words_of("BUSINESS CHEQUING ACCOUNT 123456789001", 80, 700)));
  // A figure at the end marks the line as something other than a heading. Below, a row that starts
  // with a date and ends in an account number is refused as well.
  EXPECT_FALSE(heading_line(words_of("BUSINESS CHEQUING ACCOUNT 123456789001 5.00", 40, 700)));
  EXPECT_FALSE(heading_line(words_of("Mar31 TRANSFER TO 123456789001", 40, 700)));
  // Thirteen digits are one too many for an account number.
  EXPECT_FALSE(heading_line(words_of("BUSINESS CHEQUING ACCOUNT 1234567890012", 40, 700)));

  // Joins each figure with its rule in one string, so a single comparison covers both.
  const auto leaders = [](const char* text) {
    std::vector<std::string> out;
    for (const auto& [word, rule] : leader_figures(words_of(text, 90, 600))) out.push_back(word.text + " " + rule);
    return out;
  };
  EXPECT_EQ(leaders("Interest Paid YTD .......... $1.23"),
            std::vector<std::string>{"$1.23 connectfirst.figure_after_dotted_leader"});
  // Nine dots are one short of a leader. The two checks below show that the figure must also be
  // the last word on its line and that a figure without any leader does not count.
  EXPECT_TRUE(leaders("Interest Paid YTD ......... $1.23").empty());
  EXPECT_TRUE(leaders("Interest Paid YTD .......... $1.23 YTD").empty());
  EXPECT_TRUE(leaders("$1.23").empty());

  // A leader line taken into a table gives no leader.
  const Walk walk = walk_of({{heading(kA, 700), cf_captions(680), words_of("Interest Paid YTD .......... $1.23", 90, 660),
                              words_of("Fees YTD .......... $2.00", 200, 600)}});
  // The line at 660 is 20 below the captions and becomes a table line. The one at 600 is a further
  // 60 down, past the limit of 40, so the table has ended and its figure is kept as a leader.
  ASSERT_EQ(walk.leaders.size(), 1u);
  EXPECT_EQ(walk.leaders.front().first.text, "$2.00");
}

}  // namespace
}  // namespace cw::connectfirst_member
