// Statement assembly on hand-placed documents: one statement per section over every
// page, product and account from the heading, refusals by name, and which figures each
// statement names under which rule.
#include <gtest/gtest.h>

#include <map>

#include "engine/readers/connectfirst/connectfirst_member.h"
#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "tests/engine/readers/connectfirst/connectfirst_words.h"

namespace cw::connectfirst_member {
namespace {

using namespace cw::testing;

std::vector<Word> page_of(const std::vector<Line>& lines) {
  std::vector<Word> out;
  for (const Line& line : lines) add(out, line);
  return out;
}

// The account number goes on every page because a page without it raises a member finding, which
// would disturb the exact lists of reasons below. The name and the period lines are needed on page
// 1 only.
std::vector<Line> masthead(int page = 1) {
  std::vector<Line> lines = {words_of("Account Number: 123456789012", 380, 776, page)};
  if (page == 1) {
    lines.push_back(words_of("Connect First Credit Union Ltd.", 40, 750));
    lines.push_back(words_of("Period Beginning Mar 1, 2024", 380, 726));
    lines.push_back(words_of("Period Ending Mar 31, 2024", 380, 714));
  }
  return lines;
}

// A section from y down: heading, details, captions, an opening, one debit row, totals.
std::vector<Line> section(const char* heading, double y, std::vector<const char*> details = {}, bool table = true,
                          int page = 1) {
  // y is a copy that moves down as each line is placed. From 680 without details, the captions
  // stand at 666, the opening at 652, the row at 640 and the totals at 628 and 616. Each detail
  // pushes all of these down by 12.
  std::vector<Line> lines = {words_of(heading, 40, y, page)};
  for (const char* detail : details) lines.push_back(words_of(detail, 90, y -= 12, page));
  // Without a table the section ends after its details, which leaves a heading that no captions
  // follow.
  if (!table) return lines;
  lines.push_back(cf_captions(y -= 14, page));
  // The figures agree with each other: 100.00 less 10.00 leaves 90.00, and the totals repeat the
  // one debit and no credit. A case that expects no findings depends on this.
  lines.push_back(cf_line("", "Balance Forward", "", "", "100.00", y -= 14, page));
  lines.push_back(cf_line("Mar05", "SHOP", "-10.00", "", "90.00", y -= 12, page));
  lines.push_back(cf_line("", "Total Debits", "-10.00", "", "", y -= 12, page));
  lines.push_back(cf_line("", "Total Credits", "", "0.00", "", y -= 12, page));
  return lines;
}

// The outer index is the page, but the words carry their own page number, so the second entry has
// to be built with page 2.
std::vector<ParsedStatement> read_pages(const std::vector<std::vector<Line>>& pages) {
  std::vector<std::vector<Word>> words;
  for (const auto& lines : pages) words.push_back(page_of(lines));
  return read(word_document(words));
}

// Takes the first list by value and returns the longer copy, so the caller's lists stay as they
// were and can be joined again.
std::vector<Line> joined(std::vector<Line> a, const std::vector<Line>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Excluded figure texts by rule.
std::map<std::string, std::vector<std::string>> excluded(const ParsedStatement& statement) {
  // Figures under one rule keep the order in which the statement lists them, and the cases below
  // compare that order too.
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& [word, rule] : statement.excluded) out[rule].push_back(word.text);
  return out;
}

std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const ReadFinding& finding : statement.read_findings) out.push_back(finding.reason);
  return out;
}

// Even without a section one statement comes back. It keeps the identity read from page 1 and
// lists both pages, so the document is refused by name instead of vanishing.
TEST(ConnectFirstReadTest, ADocumentWithoutSections) {
  const std::vector<ParsedStatement> read = read_pages({masthead(), masthead(2)});
  ASSERT_EQ(read.size(), 1u);
  const ParsedStatement& only = read.front();
  EXPECT_TRUE(only.identity.institution.has_value());
  EXPECT_TRUE(only.identity.period_end.has_value());
  EXPECT_FALSE(only.identity.product.has_value());
  EXPECT_EQ(only.pages, (std::vector<int>{1, 2}));
  EXPECT_TRUE(only.rows.empty() && only.controls.empty() && only.excluded.empty() && only.transaction_pages.empty());
  EXPECT_EQ(reasons(only), std::vector<std::string>{"no_transaction_page"});
}

// Neither heading gets captions, so each yields a refused statement of its own with no rows and no
// transaction page.
TEST(ConnectFirstReadTest, HeadingsWithoutTablesAreRefusedByName) {
  const std::vector<ParsedStatement> read =
      read_pages({joined(masthead(), joined(section("SAVINGS ACCOUNT 123456789001", 680, {"Held 5.00"}, false),
                                            section("TERM DEPOSIT ACCOUNT 123456789002", 640, {"Held 7.00"}, false)))});
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(reasons(read[index]), std::vector<std::string>{"account_kind_not_read"});
    EXPECT_TRUE(read[index].rows.empty());
    EXPECT_TRUE(read[index].transaction_pages.empty());
  }
  // The same two figures change places: a statement names its own detail figure as not read and
  // the other section's figure as belonging to another statement.
  EXPECT_EQ(excluded(read[0]), (std::map<std::string, std::vector<std::string>>{
                                   {"other_statement_of_this_input", {"7.00"}}, {"connectfirst.section_not_read", {"5.00"}}}));
  EXPECT_EQ(excluded(read[1]), (std::map<std::string, std::vector<std::string>>{
                                   {"other_statement_of_this_input", {"5.00"}}, {"connectfirst.section_not_read", {"7.00"}}}));
}

TEST(ConnectFirstReadTest, ACreditLimitDetailRefusesTheSection) {
  struct Case {
    const char* why;
    std::vector<Line> lines;
    bool refused;
  };
  // This section has no details and ends at 616, so the limit line at 560 comes after the table
  // has closed and cannot count as a detail.
  std::vector<Line> below = section("LINE OF CREDIT ACCOUNT 123456789003", 680);
  below.push_back(words_of("Credit Limit .......... $5,000.00", 90, 560));
  // Ten dots make a leader, and they may be broken by spaces as in 5 + 5. Nine do not, so the same
  // words then leave the section readable.
  const std::vector<Case> cases = {
      {"ten dots", section("LINE OF CREDIT ACCOUNT 123456789003", 680, {"Credit Limit .......... $5,000.00"}), true},
      {"spaces between the dots", section("LINE OF CREDIT ACCOUNT 123456789003", 680, {"Credit Limit ..... ..... $5,000.00"}), true},
      {"nine dots", section("LINE OF CREDIT ACCOUNT 123456789003", 680, {"Credit Limit ......... $5,000.00"}), false},
      {"below the table it is no detail", below, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedStatement statement = read_pages({joined(masthead(), c.lines)}).front();
    const std::vector<std::string> found = reasons(statement);
    // Looks for the one reason instead of comparing the whole list, so other findings of a case do
    // not matter here.
    EXPECT_EQ(std::find(found.begin(), found.end(), "account_kind_not_read") != found.end(), c.refused);
    // A refused section that has captions still counts its page as a transaction page, unlike a
    // heading without a table. What the refusal takes away is the rows.
    EXPECT_EQ(statement.transaction_pages, std::vector<int>{1});
    EXPECT_EQ(statement.rows.size(), c.refused ? 0u : 1u);
  }
}

TEST(ConnectFirstReadTest, ProductAndAccountFromTheHeading) {
  struct Case {
    const char* heading;
    std::string product;
    std::size_t words;
  };
  // A twelve-digit number in one word splits the heading. A capital ACCOUNT before it is dropped
  // from the product, while "Business Account" keeps its second word. The tail "- Operating"
  // belongs to neither value.
  const Case cases[] = {
      {"BUSINESS CHEQUING ACCOUNT 123456789001 - Operating", "BUSINESS CHEQUING", 4},
      {"Business Account 123456789001", "Business Account", 3},
      // Digits in groups: no split, the whole heading stays the product, no figure changes.
      {"BUSINESS CHEQUING ACCOUNT 1234 5678 9001", "BUSINESS CHEQUING ACCOUNT 1234 5678 9001", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const ParsedStatement statement = read_pages({joined(masthead(), section(c.heading, 680))}).front();
    ASSERT_TRUE(statement.identity.product && statement.identity.account_label);
    EXPECT_EQ(statement.identity.product->value(), c.product);
    // The label is the bare twelve digits in every case, so 1234 5678 9001 is joined even though
    // the product keeps the groups.
    EXPECT_EQ(statement.identity.account_label->value(), "123456789001");
    // The evidence runs up to and including the number: BUSINESS, CHEQUING, ACCOUNT and
    // 123456789001 make 4, although the product's value has two words.
    EXPECT_EQ(statement.identity.product->words().size(), c.words);
    EXPECT_EQ(statement.identity.account_label->words(), statement.identity.product->words());
    EXPECT_TRUE(statement.read_findings.empty()) << reasons(statement).front();
  }
}

// Two sections on one page show how the figures are shared out. The first runs from 680 to 604
// with its one detail, the second from 560 to 496.
TEST(ConnectFirstReadTest, WhichFiguresEachStatementNames) {
  std::vector<Line> lines = joined(masthead(), section("CHEQUING ACCOUNT 123456789001", 680, {"Fees YTD .......... $1.50"}));
  lines = joined(lines, section("SAVINGS ACCOUNT 123456789002", 560));
  // Far below both tables, at 100. Neither statement has a finding, so 3.00 is expected under no
  // rule in either of them.
  lines.push_back(words_of("Stray 3.00", 40, 100));
  const std::vector<ParsedStatement> read = read_pages({lines});
  ASSERT_EQ(read.size(), 2u);
  using Named = std::map<std::string, std::vector<std::string>>;
  for (const ParsedStatement& statement : read) {
    // The leader figure is named by both statements, though it is printed in the first section.
    // The other five are the neighbour's opening, row amount, row balance and two totals, in
    // printed order. A statement's own used figures do not appear.
    EXPECT_EQ(excluded(statement), (Named{{"connectfirst.figure_after_dotted_leader", {"$1.50"}},
                                          {"other_statement_of_this_input", {"100.00", "-10.00", "90.00", "-10.00", "0.00"}}}));
    EXPECT_EQ(statement.pages, std::vector<int>{1});
  }

  // A finding in the reading names the section's unused figures, never a used one.
  std::vector<Line> unread = joined(masthead(), section("CHEQUING ACCOUNT 123456789001", 680));
  // Goes in before the two totals, and 634 lies between the row at 640 and Total Debits at 628, so
  // list order and page order agree. The figure inside the description is what sets this row apart
  // from a plain one.
  unread.insert(unread.end() - 2, cf_line("Mar06", "SHOP 2.00", "-1.00", "", "89.00", 634));
  const ParsedStatement with_finding = read_pages({unread}).front();
  // All three figures of the added line are named, while those of the good row and of the totals
  // are not.
  EXPECT_EQ(excluded(with_finding), (Named{{"connectfirst.line_this_statement_did_not_read", {"2.00", "-1.00", "89.00"}}}));

  // The walk's own finding does too; a page-identity finding alone does not.
  std::vector<Line> open = joined(masthead(), section("CHEQUING ACCOUNT 123456789001", 680, {"Held 5.00"}));
  // Without its Total Credits line the table runs to the end of the document, open.
  open.pop_back();
  const ParsedStatement not_closed = read_pages({open}).front();
  // The walk's finding comes first, then the one for the totals.
  EXPECT_EQ(reasons(not_closed), (std::vector<std::string>{"section_not_closed", "totals_not_read"}));
  // Of the unread text only the detail's 5.00 is named. The Total Debits figure is not, even
  // though the totals as a whole count as not read.
  EXPECT_EQ(excluded(not_closed), (Named{{"connectfirst.line_this_statement_did_not_read", {"5.00"}}}));
  std::vector<Line> other_member = joined(masthead(), section("CHEQUING ACCOUNT 123456789001", 680, {"Held 5.00"}));
  const ParsedStatement common_only =
      read_pages({other_member, {words_of("Account Number: 999999999999", 380, 776, 2)}}).front();
  // The section itself is read without a finding. The single reason comes from the number on page
  // 2, which differs from page 1's.
  EXPECT_EQ(reasons(common_only), std::vector<std::string>{"member_differs_between_pages"});
  // The same 5.00 that an open table caused to be named stays unnamed here.
  EXPECT_TRUE(excluded(common_only).empty());
}

}  // namespace
}  // namespace cw::connectfirst_member
