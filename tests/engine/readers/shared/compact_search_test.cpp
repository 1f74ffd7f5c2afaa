// Captions found in a line's compact text, mapped back to the words that print them.
#include "engine/readers/shared/compact_search.h"

#include <gtest/gtest.h>

#include "tests/support/word_at.h"

namespace cw::reader_shared {
namespace {

std::vector<Word> line_of(std::initializer_list<std::string_view> texts) {
  std::vector<Word> line;
  double x = 0;
  for (std::string_view text : texts) line.push_back(testing::word_at(text, x += 30, 100));
  return line;
}

std::string texts(const std::vector<Word>& words) { return line_text(words, "|"); }

TEST(CompactSpan, WordsOverlappingTheFirstOccurrence) {
  struct Case {
    const char* why;
    std::vector<Word> line;
    std::string_view literal;
    const char* span;
  };
  const Case cases[] = {
      {"glyph runs of one word", line_of({"Date", "Descr", "ipt", "ion", "Withdrawals"}), "Description",
       "Descr|ipt|ion"},
      {"a word carrying two captions' letters", line_of({"Deposits", "($)Balance", "($)"}), "Balance($)",
       "($)Balance|($)"},
      {"the first occurrence", line_of({"($)", "x", "($)"}), "($)", "($)"},
      // An accented letter or a typographic dash counts one character, however many bytes.
      {"accents do not shift the span", line_of({"Débit", "–", "Deposits", "($)"}), "Deposits($)", "Deposits|($)"},
      {"absent", line_of({"Date", "Description"}), "Balance", ""},
      {"empty literal", line_of({"Date"}), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(texts(compact_span(c.line, c.literal)), c.span);
  }
}

}  // namespace
}  // namespace cw::reader_shared
