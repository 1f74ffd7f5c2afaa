// Statement assembly on hand-placed pages: the left margin, pages without a header
// line, and which page's BALANCE FORWARD opens the statement.
#include <gtest/gtest.h>

#include "engine/readers/td/internal/td_business.h"
#include "tests/engine/readers/td_business/td_words.h"

namespace cw::td_business {
namespace {

using testing::td_document;
using testing::word_at;

std::vector<Word> header_line() {
  return {word_at("DESCRIPTION", 50, 600), word_at("CHEQUE/DEBIT", 280, 600), word_at("DEPOSIT/CREDIT", 345, 600, 60),
          word_at("DATE", 430, 600), word_at("BALANCE", 520, 600)};
}

std::vector<std::string> exclusions(const ParsedStatement& statement) {
  std::vector<std::string> out;
  for (const auto& [word, rule] : statement.excluded) out.push_back(word.text + ":" + rule);
  return out;
}

TEST(TdBusinessRead, ChequeCaptionsOnPagesWithoutAHeaderLine) {
  // Two captions on one line: only the first is recognised, so the second amount is unread.
  const std::vector<Word> page = {
      word_at("CHEQUE", 60, 300),         word_at("#", 100, 300, 5),   word_at("7", 110, 300, 5),
      word_at("$1,250.00", 120, 300, 40), word_at("CHEQUE", 300, 300), word_at("#", 340, 300, 5),
      word_at("8", 350, 300, 5),          word_at("45.00", 360, 300),  word_at("99.99", 39.9, 100)};
  const ParsedStatement statement = READER.read(td_document({page})).front();
  EXPECT_EQ(exclusions(statement), (std::vector<std::string>{"$1,250.00:td.cheque_image_caption"}));
  EXPECT_EQ(statement.read_findings,
            (std::vector<ReadFinding>{{.reason = "page_not_read", .page = 1}, {.reason = "no_transaction_page"}}));
  EXPECT_EQ(statement.pages, std::vector<int>{1});
}

TEST(TdBusinessRead, LeftMarginWordsAreNeverSeen) {
  std::vector<Word> page = header_line();
  page.push_back(word_at("BALANCE", 50, 580));
  page.push_back(word_at("FORWARD", 90, 580));
  page.push_back(word_at("100.00", 520, 580));
  page.push_back(word_at("1,000.00", 10, 560, 29));  // in the barcode margin: never read, never excluded
  page.push_back(word_at("7.00", 40, 540));          // at the margin: read, and a line with a lone figure
  const ParsedStatement statement = READER.read(td_document({page})).front();
  EXPECT_TRUE(statement.excluded.empty());
  EXPECT_EQ(statement.read_findings, (std::vector<ReadFinding>{{.reason = "ambiguous_row", .page = 1}}));
}

TEST(TdBusinessRead, FirstIsTrueUntilSomethingIsGathered) {
  // Page 1 prints a header and nothing else; page 2's BALANCE FORWARD opens the statement.
  std::vector<Word> second = header_line();
  second.push_back(word_at("BALANCE", 50, 580));
  second.push_back(word_at("FORWARD", 90, 580));
  second.push_back(word_at("100.00", 520, 580));
  const ParsedStatement statement = READER.read(td_document({header_line(), second})).front();
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  ASSERT_EQ(statement.controls.size(), 1u);
  EXPECT_FALSE(statement.controls[0].page.has_value());
  // Transaction pages without a row: no closing balance and no finding about it.
  EXPECT_TRUE(statement.read_findings.empty());
}

}  // namespace
}  // namespace cw::td_business
