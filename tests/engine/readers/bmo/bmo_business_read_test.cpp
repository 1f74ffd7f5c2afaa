// The statement assembly on the generated statement's words and on hand-placed pages:
// which page is read, what a page outside the table gives, the identity's edges.
#include <gtest/gtest.h>

#include "engine/readers/bmo/internal/bmo_business_statement.h"
#include "tests/engine/readers/bmo/bmo_words.h"
#include "tests/support/fixture_bmo_business.h"
#include "tests/support/fixture_emitters.h"

namespace cw::bmo_business_statement {
namespace {

using testing::word_at;

WordDocument generated() { return fixture::to_word_document(fixture::bmo_business_statement(fixture::bmo_business_ledger())); }

std::vector<std::string> reasons(const ParsedStatement& statement) {
  std::vector<std::string> texts;
  for (const ReadFinding& finding : statement.read_findings)
    texts.push_back(finding.reason + (finding.page ? "@" + std::to_string(*finding.page) : ""));
  return texts;
}

bool has(const ParsedStatement& statement, const std::string& reason) {
  const std::vector<std::string> all = reasons(statement);
  return std::find(all.begin(), all.end(), reason) != all.end();
}

std::vector<Word> without_baseline_line(const std::vector<Word>& words, const std::string& first) {
  // Every word of the line that holds `first`.
  double y = 0;
  for (const Word& word : words) {
    if (word.text == first) y = word.y0;
  }
  std::vector<Word> kept;
  for (const Word& word : words) {
    if (std::abs(word.y0 - y) > 1.0) kept.push_back(word);
  }
  return kept;
}

// The page-1 findings are keyed to the printed number 1 while the summary is read from
// the first page: the run hands over whole documents, so the two are one page.
TEST(BmoBusinessRead, PageFindingsAreKeyedToPrintedPageNumbers) {
  WordDocument document = generated();
  ASSERT_EQ(document.pages.front().number, 1);
  document.pages[0].words = without_baseline_line(document.pages[0].words, "Description");
  const ParsedStatement first = read(document).front();
  EXPECT_TRUE(has(first, "table_header_not_found@1")) << ::testing::PrintToString(reasons(first));
  // Page 1's own figures are neither excluded nor reported.
  EXPECT_FALSE(has(first, "page_not_read@1"));
  EXPECT_EQ(first.transaction_pages, (std::vector<int>{2}));
  // The summary is still read from the first page.
  EXPECT_TRUE(first.control(OPENING_BALANCE));

  WordDocument second = generated();
  second.pages[1].words = without_baseline_line(second.pages[1].words, "Description");
  const ParsedStatement read_second = read(second).front();
  const std::vector<std::string> all = reasons(read_second);
  EXPECT_EQ(std::count(all.begin(), all.end(), "page_not_read@2"), 1);
  EXPECT_TRUE(has(read_second, "closing_totals_not_found"));
  EXPECT_EQ(read_second.transaction_pages, (std::vector<int>{1}));
}

TEST(BmoBusinessRead, PagesAfterTheCloseAreNotices) {
  WordDocument document = generated();
  // A third page printing the caption line again and a figure.
  PageWords extra = document.pages[1];
  extra.number = 3;
  for (Word& word : extra.words) {
    word.page = 3;
    word.word_id = std::string(word.word_id) + "-3";
  }
  document.pages.push_back(extra);
  const ParsedStatement statement = read(document).front();
  EXPECT_TRUE(statement.read_findings.empty()) << ::testing::PrintToString(reasons(statement));
  EXPECT_EQ(statement.transaction_pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(statement.pages, (std::vector<int>{1, 2, 3}));
  std::size_t notices = 0;
  std::size_t money_on_three = 0;
  for (const auto& [word, rule] : statement.excluded) notices += word.page == 3 && rule == EXCLUDE_AFTER_TABLE;
  for (const Word& word : extra.words) money_on_three += is_money_shaped(word.text);
  EXPECT_EQ(notices, money_on_three);
}

TEST(BmoBusinessRead, OpeningBalancesThatDisagreeOnAPageWithoutRows) {
  fixture::BmoBusinessLedger ledger = fixture::bmo_business_ledger();
  struct Case {
    const char* why;
    std::vector<std::vector<fixture::AccountEntry>> pages;
    bool finding;
  };
  const Case cases[] = {
      {"no row on the opening's page", {{}, ledger.pages[0]}, true},
      {"rows on the opening's page", {ledger.pages[0], ledger.pages[1]}, false},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    fixture::BmoBusinessLedger changed = ledger;
    changed.pages = entry.pages;
    fixture::Document document = fixture::bmo_business_statement(changed);
    // The table's opening figure a cent off the summary's.
    for (fixture::TextItem& item : document.pages[0].words) {
      if (item.text == "12,450.00" && item.baseline < 560) item.text = "12,450.01";
    }
    const ParsedStatement statement = read(fixture::to_word_document(document)).front();
    EXPECT_EQ(has(statement, "opening_balance_repeats_disagree@1"), entry.finding)
        << ::testing::PrintToString(reasons(statement));
  }
}

TEST(BmoBusinessRead, PeriodLineAndWebAddress) {
  struct Case {
    const char* why;
    std::vector<std::string> period;
    std::string url;
    std::optional<std::string> end;
    bool institution;
  };
  const Case cases[] = {
      {"as printed", {"For", "the", "period", "ending", "January", "15,", "2024"}, "www.bmo.com", "2024-01-15", true},
      {"without the host label", {"For", "the", "period", "ending", "January", "15,", "2024"}, "bmo.com", "2024-01-15", true},
      {"the address inside a longer word", {"For", "the", "period", "ending", "January", "15,", "2024"}, "see-bmo.com",
       "2024-01-15", false},
      {"a day February lacks", {"For", "the", "period", "ending", "February", "30,", "2024"}, "bmo.com", std::nullopt, true},
      {"a misspelt month", {"For", "the", "period", "ending", "Januray", "15,", "2024"}, "bmo.com", std::nullopt, true},
      {"a month in capitals", {"For", "the", "period", "ending", "JANUARY", "15,", "2024"}, "bmo.com", std::nullopt, true},
      {"not beginning its line", {"Statement", "For", "the", "period", "ending", "January", "15,", "2024"}, "bmo.com",
       std::nullopt, true},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    std::vector<Word> words;
    double x = 50;
    for (const std::string& text : entry.period) {
      words.push_back(word_at(text, x, 722));
      x += 30;
    }
    words.push_back(word_at(entry.url, 420, 700, 40));
    const ParsedStatement statement = read(testing::word_document({words})).front();
    ASSERT_EQ(statement.identity.period_end.has_value(), entry.end.has_value());
    if (entry.end) {
      EXPECT_EQ(iso(statement.identity.period_end->value()), *entry.end);
      EXPECT_EQ(statement.identity.period_end->raw_text(), "January 15, 2024");
      EXPECT_EQ(statement.identity.period_end->rule(), PERIOD_RULE);
    }
    ASSERT_EQ(statement.identity.institution.has_value(), entry.institution);
    if (entry.institution) {
      EXPECT_EQ(statement.identity.institution->value(), "BMO");
      EXPECT_EQ(statement.identity.institution->raw_text(), entry.url);
    }
    // Nothing else is printed: the statement says why it cannot be read.
    EXPECT_EQ(reasons(statement), (std::vector<std::string>{"summary_not_found@1", "table_header_not_found@1",
                                                            "closing_totals_not_found", "table_opening_balance_not_found"}));
  }
}

// A digit is any script's decimal digit, read by its value: a day or a year printed in
// fullwidth digits gives the period end the ASCII form gives, and a day the month
// lacks gives none, whatever digits print it.
TEST(BmoBusinessRead, PeriodEndDigitsOfAnyScript) {
  struct Case {
    const char* why;
    std::string month;
    std::string day;
    std::string year;
    std::optional<std::string> end;
  };
  const Case cases[] = {
      {"a fullwidth second digit of the day", "January", "1\uff15,", "2024", "2024-01-15"},
      {"a fullwidth year", "January", "15,", "\uff12\uff10\uff12\uff14", "2024-01-15"},
      {"the 31st of February", "February", "3\uff11,", "2024", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<Word> words;
    double x = 50;
    for (const std::string& text : {std::string("For"), std::string("the"), std::string("period"),
                                    std::string("ending"), c.month, c.day, c.year}) {
      words.push_back(word_at(text, x, 722));
      x += 30;
    }
    const ParsedStatement statement = read(testing::word_document({words})).front();
    ASSERT_EQ(statement.identity.period_end.has_value(), c.end.has_value());
    if (c.end) EXPECT_EQ(iso(statement.identity.period_end->value()), *c.end);
  }
}

}  // namespace
}  // namespace cw::bmo_business_statement
