// The page identity: institution and period from page 1, the member number held
// against every page.
#include <gtest/gtest.h>

#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "tests/engine/readers/connectfirst/connectfirst_words.h"

namespace cw::connectfirst_member {
namespace {

using namespace cw::testing;

// A page of lines, one per text, 14 points apart from y 750 down.
std::vector<Word> page_of(std::initializer_list<const char*> texts, int page = 1) {
  std::vector<Word> out;
  // Every page starts again at 750, so a second line stands at 736 and a third at 722. The
  // institution test below relies on the 736.
  double y = 750;
  for (const char* text : texts) {
    add(out, words_of(text, 40, y, page));
    y -= 14;
  }
  return out;
}

// What page_identity read, flattened to plain values that compare directly. A date that was not
// read is "none", and a finding is its reason with its page.
struct Got {
  std::string start;
  std::string end;
  std::optional<std::string> member;
  std::vector<std::pair<std::string, int>> findings;
};

// The findings come back through the second argument. Their order is kept, so a case also fixes
// the order in which they are raised.
Got identify(const std::vector<std::vector<Word>>& pages) {
  std::vector<ReadFinding> findings;
  const PageIdentity read = page_identity(word_document(pages), findings);
  Got got{.start = read.start ? iso(read.start->value()) : "none",
          .end = read.end ? iso(read.end->value()) : "none",
          .member = read.member ? std::optional(read.member->value()) : std::nullopt,
          .findings = {}};
  // A finding without a page is written as page 0, which no page of these fixtures uses.
  for (const ReadFinding& finding : findings) got.findings.emplace_back(finding.reason, finding.page.value_or(0));
  return got;
}

using Findings = std::vector<std::pair<std::string, int>>;
constexpr const char* kMember = "Account Number: 123456789012";

TEST(ConnectFirstIdentityTest, PeriodAndMemberAsPrinted) {
  struct Case {
    const char* why;
    std::vector<std::vector<Word>> pages;
    Got expected;
  };
  // Page 1 sets the member and later pages are only compared with it. Where page 1 prints none,
  // the two numbers on page 2 give a finding each and the member stays empty. For the period, an
  // unreadable date is reported and the search goes on: Feb 30 gives period_unreadable, then Mar
  // 31 is still taken as the end.
  const std::vector<Case> cases = {
      {"both period lines", {page_of({"Period Beginning Mar 1, 2024", "Period Ending Mar 31, 2024", kMember})},
       {"2024-03-01", "2024-03-31", "123456789012", {}}},
      {"a day the month lacks, then a readable end",
       {page_of({"Period Ending Feb 30, 2024", "Period Ending Mar 31, 2024", kMember})},
       {"none", "2024-03-31", "123456789012", {{"period_unreadable", 1}}}},
      {"the period on a later page only", {page_of({kMember}), page_of({"Period Ending Mar 31, 2024", kMember}, 2)},
       {"none", "none", "123456789012", {}}},
      {"two ending lines: the upper stands", {page_of({"Period Ending Mar 31, 2024", "Period Ending Mar 31, 2024", kMember})},
       {"none", "2024-03-31", "123456789012", {{"period_printed_twice", 1}}}},
      {"both phrases on one line: the left one only",
       {page_of({"Period Beginning Mar 1, 2024 Period Ending Mar 31, 2024", kMember})},
       {"2024-03-01", "none", "123456789012", {}}},
      {"every page prints the same member", {page_of({kMember}), page_of({kMember}, 2), page_of({kMember}, 3)},
       {"none", "none", "123456789012", {}}},
      {"page 3 prints another member",
       {page_of({kMember}), page_of({kMember}, 2), page_of({"Account Number: 123456789099"}, 3)},
       {"none", "none", "123456789012", {{"member_differs_between_pages", 3}}}},
      {"page 2 prints none", {page_of({kMember}), page_of({"Statement"}, 2), page_of({kMember}, 3)},
       {"none", "none", "123456789012", {{"member_not_printed_on_page", 2}}}},
      {"page 1 prints none", {page_of({"Statement"}), page_of({kMember, kMember}, 2)},
       {"none", "none", std::nullopt,
        {{"member_not_printed_on_page", 1}, {"member_differs_between_pages", 2}, {"member_differs_between_pages", 2}}}},
      {"page 1 prints two numbers", {page_of({kMember, "Account Number: 999999999999"})},
       {"none", "none", "123456789012", {{"member_differs_between_pages", 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Got got = identify(c.pages);
    EXPECT_EQ(got.start, c.expected.start);
    EXPECT_EQ(got.end, c.expected.end);
    EXPECT_EQ(got.member, c.expected.member);
    EXPECT_EQ(got.findings, c.expected.findings);
  }
  // With no page there is nothing that lacks a member number, so not even
  // member_not_printed_on_page is raised.
  EXPECT_TRUE(identify({}).findings.empty());
}

// The greeting on the first line contains the whole name but does not open with it, so the second
// line has to be the source.
TEST(ConnectFirstIdentityTest, InstitutionOnlyWhereALineOpensWithIt) {
  std::vector<ReadFinding> findings;
  const PageIdentity read = page_identity(
      word_document({page_of({"Welcome to Connect First Credit Union Ltd.", "Connect First Credit Union Ltd. Calgary", kMember})}),
      findings);
  ASSERT_TRUE(read.institution.has_value());
  EXPECT_EQ(read.institution->value(), "Connect First Credit Union Ltd.");
  // Five words make up the name. The sixth on that line, Calgary, is not part of the evidence.
  EXPECT_EQ(read.institution->words().size(), 5u);
  // The second line stands at 750 - 14 = 736, which proves that the greeting line was passed over.
  EXPECT_EQ(read.institution->words().front().y0, 736.0);
  const PageIdentity period = page_identity(word_document({page_of({"Period Beginning Mar 1, 2024", kMember})}), findings);
  ASSERT_TRUE(period.start.has_value());
  // The evidence for a date takes in its phrase as well: Period, Beginning, Mar, "1," and 2024.
  EXPECT_EQ(period.start->words().size(), 5u);
  EXPECT_EQ(period.start->rule(), "date.connectfirst_mmm_dd_yyyy");
}

}  // namespace
}  // namespace cw::connectfirst_member
