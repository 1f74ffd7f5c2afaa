// Statement assembly on hand-placed pages: the left margin, pages without a header
// line, and which page's BALANCE FORWARD opens the statement.
#include <gtest/gtest.h>

#include "engine/readers/td/td_business.h"
#include "tests/engine/readers/td_business/td_words.h"

namespace cw::td_business {
namespace {

using testing::td_document;
using testing::td_word;

std::vector<Word> header_line() {
  return {td_word("DESCRIPTION", 50, 600), td_word("CHEQUE/DEBIT", 280, 600), td_word("DEPOSIT/CREDIT", 345, 600, 60),
          td_word("DATE", 430, 600), td_word("BALANCE", 520, 600)};
}

std::vector<std::string> exclusions(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const auto& [word, rule] : statement.excluded) out.push_back(word.text + ":" + rule);
  return out;
}

TEST(TdBusinessRead, ChequeCaptionsOnPagesWithoutAHeaderLine) {
  // Two captions on one line: only the first is recognised, so the second amount is unread.
  const std::vector<Word> page = {
      td_word("CHEQUE", 60, 300),         td_word("#", 100, 300, 5),   td_word("7", 110, 300, 5),
      td_word("$1,250.00", 120, 300, 40), td_word("CHEQUE", 300, 300), td_word("#", 340, 300, 5),
      td_word("8", 350, 300, 5),          td_word("45.00", 360, 300),  td_word("99.99", 39.9, 100)};
  const ParsedStatement statement = READER.read(td_document({page})).front();
  EXPECT_EQ(exclusions(statement), (std::vector<std::string>{"$1,250.00:td.cheque_image_caption"}));
  EXPECT_EQ(statement.read_findings,
            (std::vector<ReadFinding>{{.reason = "page_not_read", .page = 1}, {.reason = "no_transaction_page"}}));
  EXPECT_EQ(statement.pages, std::vector<int>{1});
}

TEST(TdBusinessRead, LeftMarginWordsAreNeverSeen) {
  std::vector<Word> page = header_line();
  page.push_back(td_word("BALANCE", 50, 580));
  page.push_back(td_word("FORWARD", 90, 580));
  page.push_back(td_word("100.00", 520, 580));
  page.push_back(td_word("1,000.00", 10, 560, 29));  // in the barcode margin: never read, never excluded
  page.push_back(td_word("7.00", 40, 540));          // at the margin: read, and a line with a lone figure
  const ParsedStatement statement = READER.read(td_document({page})).front();
  EXPECT_TRUE(statement.excluded.empty());
  EXPECT_EQ(statement.read_findings, (std::vector<ReadFinding>{{.reason = "ambiguous_row", .page = 1}}));
}

TEST(TdBusinessRead, FirstIsTrueUntilSomethingIsGathered) {
  // Page 1 prints a header and nothing else; page 2's BALANCE FORWARD opens the statement.
  std::vector<Word> second = header_line();
  second.push_back(td_word("BALANCE", 50, 580));
  second.push_back(td_word("FORWARD", 90, 580));
  second.push_back(td_word("100.00", 520, 580));
  const ParsedStatement statement = READER.read(td_document({header_line(), second})).front();
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  ASSERT_EQ(statement.controls.size(), 1u);
  EXPECT_FALSE(statement.controls[0].page.has_value());
  // Transaction pages without a row: no closing balance and no finding about it.
  EXPECT_TRUE(statement.read_findings.empty());
}

}  // namespace
}  // namespace cw::td_business
