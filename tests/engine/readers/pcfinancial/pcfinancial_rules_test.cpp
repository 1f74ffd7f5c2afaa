// The PC Financial reader's small rules on hand-built words: the posting date a row's
// date box prints, the page marker at the top right, and the printed period.
#include <gtest/gtest.h>

#include "engine/readers/dates.h"
#include "engine/readers/pcfinancial/internal/pcfinancial_card.h"

namespace cw::pcfinancial_card {
namespace {

Word word(std::string text, double x0, double y0, double width = 40.0, std::string id = "w") {
  static int next = 0;
  return Word{.word_id = id + std::to_string(++next), .text = text, .page = 1, .source = WordSource::kOcr, .x0 = x0,
              .y0 = y0, .x1 = x0 + width, .y1 = y0 + 8.0, .confidence = 0.95};
}

TEST(PcFinancialRules, PrintedPostingDateIsTheLastDayMonth) {
  struct Case {
    std::string raw;
    std::optional<PrintedDate> expected;
  };
  const std::vector<Case> cases = {
      {"12/03 14/03", PrintedDate{3, 14, std::nullopt}},
      {"12/0314/03", PrintedDate{3, 14, std::nullopt}},
      {"14/03", PrintedDate{3, 14, std::nullopt}},
      {"99/99", PrintedDate{99, 99, std::nullopt}},
      {"4/03", std::nullopt},
      {"Payment", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(printed_posting_date(c.raw), c.expected) << c.raw;
}

TEST(PcFinancialRules, PageMarkerReadOnlyAtTheTopRight) {
  struct Case {
    std::string name;
    std::vector<Word> words;
    Marker expected;
  };
  const std::string unreadable(PAGE_MARKER_UNREADABLE);
  const std::vector<Case> cases = {
      {"page 2 of 3", {word("Page 2 of 3", 470, 760)}, PageOf{2, 3}},
      {"capitals, no spaces", {word("PAGE2OF3", 470, 760)}, PageOf{2, 3}},
      {"at the foot", {word("Page 2 of 3", 470, 30)}, std::monostate{}},
      {"in the left 70 per cent", {word("Page 2 of 3", 300, 760)}, std::monostate{}},
      {"page 0", {word("Page 0 of 2", 470, 760)}, unreadable},
      {"three digits", {word("Page 123 of 4", 470, 760)}, unreadable},
      {"two lines", {word("Page 1 of 2", 470, 760), word("Page 2 of 2", 470, 740)}, unreadable},
      {"a sentence", {word("see next page", 470, 760)}, unreadable},
      {"page 4 of 3 is left to the completeness test", {word("Page 4 of 3", 470, 760)}, PageOf{4, 3}},
  };
  for (const Case& c : cases) {
    const PageWords page{.number = 1, .width = 612, .height = 792, .words = c.words};
    EXPECT_EQ(page_of(page), c.expected) << c.name;
  }
}

TEST(PcFinancialRules, PeriodReadFromTheWordsAfterItsCaption) {
  struct Case {
    std::vector<std::string> values;
    bool read;
  };
  const std::vector<Case> cases = {
      {{"Nov. 16,2023 - Dec. 15,2023"}, true},
      {{"Nov. 16.2023 - Dec. 15.2023"}, true},
      {{"Nov 16, 2023 - Dec 15, 2023"}, true},
      {{"Nov.", "16,2023", "-", "Dec.", "15,2023"}, true},
      {{"Nov. 16,2023 \u2013 Dec. 15,2023"}, false},
      {{"Nov. 16,23 - Dec. 15,23"}, false},
      {{"Feb. 30,2024 - Mar. 15,2024"}, false},
      {{"Dec. 15,2023 - Nov. 16,2023"}, false},
      {{"Nov. 16,2023 - Dec. 15,2023", "x"}, false},
  };
  for (const Case& c : cases) {
    std::vector<Word> words = {word("Statement period:", 40, 676, 60)};
    double x = 130;
    for (const std::string& text : c.values) {
      words.push_back(word(text, x, 676, 20));
      x += 30;
    }
    const ReadIdentity read = identity(PageWords{.number = 1, .width = 612, .height = 792, .words = words});
    SCOPED_TRACE(c.values.front());
    EXPECT_EQ(read.period_start.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(read.period_start->value(), *make_date(2023, 11, 16));
      EXPECT_EQ(read.period_end->value(), *make_date(2023, 12, 15));
      EXPECT_EQ(read.period_start->words().size(), c.values.size());
    }
  }
}

}  // namespace
}  // namespace cw::pcfinancial_card
