/*
 * Tests searching a line's text with its blanks removed and mapping the match back to whole words,
 * and listing the figures that belong to other statements. Offsets count bytes of the compact
 * text, where each word owns the half-open stretch its non-blank bytes fill. A match or range
 * takes the words it overlaps, never part of one. Results are compared by text, or by word_id
 * where two words read the same.
 */
#include "engine/readers/kit/compact_search.h"

#include <gtest/gtest.h>

#include "engine/readers/kit/other_statements.h"
#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;

// Places the words 30 apart on one baseline, so list order is also reading order.
std::vector<Word> line_of(std::initializer_list<const char*> texts) {
  std::vector<Word> out;
  double x = 40;
  for (const char* text : texts) {
    out.push_back(word_at(text, x, 600));
    x += 30;
  }
  return out;
}

std::vector<std::string> texts(const std::vector<Word>& words) {
  std::vector<std::string> out;
  for (const Word& word : words) out.push_back(word.text);
  return out;
}

TEST(CompactSearchTest, WordsTheMatchOverlapsInTheCompactText) {
  // The patterns contain no blanks because they run over the compact text, where AccountNumber: is
  // one run even if the line prints it as two words.
  const Regex member(R"(AccountNumber:?(\d{12}))");
  const Regex balance("BalanceForward");
  struct Case {
    const char* why;
    std::vector<Word> line;
    // Held by reference, so the two patterns above must outlive the cases.
    const Regex& pattern;
    // Left empty for a pattern without a group, and then the group is not compared.
    std::optional<std::string> group;
    std::vector<std::string> words;
  };
  // In the accented case the last letter of the first word takes two bytes, so the match starts at
  // byte 5. Counting it as 4 while the word's stretch still ended at 5 would pull that word in. A
  // whitespace-only word has an empty stretch: between Balance and Forward it sits at 7, strictly
  // inside the match 0 to 14, and is taken; at either end it only touches the match.
  const std::vector<Case> cases = {
      {"digits in groups: every word, the group without blanks", line_of({"Account", "Number:", "1234", "5678", "9012"}),
       member, "123456789012", {"Account", "Number:", "1234", "5678", "9012"}},
      {"a match ending inside a word takes the whole word", line_of({"Account", "Number:", "123456789012345"}), member,
       "123456789012", {"Account", "Number:", "123456789012345"}},
      {"a caption split inside a word", line_of({"Bal", "ance", "Forward", "5,000.00"}), balance, std::nullopt,
       {"Bal", "ance", "Forward"}},
      {"a multi-byte character before the match counts its bytes", line_of({"Caf\xC3\xA9", "Balance", "Forward"}),
       balance, std::nullopt, {"Balance", "Forward"}},
      {"a whitespace-only word inside the match is taken", line_of({"Balance", " ", "Forward"}), balance, std::nullopt,
       {"Balance", " ", "Forward"}},
      {"a whitespace-only word at the match's edge is not", line_of({" ", "Balance", "Forward", " "}), balance,
       std::nullopt, {"Balance", "Forward"}},
      {"a word with blanks inside reads without them", line_of({"Balance Forward", "1.00"}), balance, std::nullopt,
       {"Balance Forward"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::optional<LineMatch> found = compact_search(c.line, c.pattern);
    ASSERT_TRUE(found.has_value());
    if (c.group) { EXPECT_EQ(found->match.str(1), *c.group); }
    EXPECT_EQ(texts(found->words), c.words);
  }
  EXPECT_FALSE(compact_search(line_of({"Balance", "Owing"}), balance).has_value());
  EXPECT_FALSE(compact_search({}, balance).has_value());
}

TEST(CompactSearchTest, SpanAndRangeTakeWholeWords) {
  // DATE POSTED DATE DESCRIPTION AMOUNT ($CAD): stretches [0,4) [4,10) [10,14) [14,25)
  // [25,31) [31,37).
  const std::vector<Word> header = line_of({"DATE", "POSTED", "DATE", "DESCRIPTION", "AMOUNT", "($CAD)"});
  // POSTEDDATE is found at 4 to 14, exactly the stretches of the second and third words.
  EXPECT_EQ(texts(span(header, "POSTEDDATE")), (std::vector<std::string>{"POSTED", "DATE"}));
  EXPECT_EQ(texts(span(header, "AMOUNT($CAD)")), (std::vector<std::string>{"AMOUNT", "($CAD)"}));
  // The first occurrence only: DATE at 0, not the second DATE.
  EXPECT_EQ(span(header, "DATE").front().word_id, header[0].word_id);
  // The searched text is not stripped of blanks itself, so one that contains a blank can never
  // occur in the compact header.
  EXPECT_TRUE(span(header, "POSTED DATE").empty());
  EXPECT_TRUE(span(header, "BALANCE").empty());
  EXPECT_TRUE(span(header, "").empty());
  // The end of one word and the start of the next: both whole.
  EXPECT_EQ(texts(words_at(header, 8, 12)), (std::vector<std::string>{"POSTED", "DATE"}));
  // An empty range takes only a word running across it, never one starting or ending there.
  EXPECT_EQ(texts(words_at(header, 5, 5)), (std::vector<std::string>{"POSTED"}));
  // POSTED begins at 4 and the first DATE ends there, so neither runs across it; 5 lies within
  // POSTED.
  EXPECT_TRUE(words_at(header, 4, 4).empty());
  // One box holding several captions is one word.
  EXPECT_EQ(texts(span(line_of({"DATE", "POSTED DATE"}), "POSTEDDATE")), (std::vector<std::string>{"POSTED DATE"}));
}

TEST(OtherStatementsTest, EveryOtherStatementsFiguresSaveThoseKeptOut) {
  const std::vector<std::vector<Word>> figures = {line_of({"1.00", "2.00"}), line_of({"3.00"}), line_of({"4.00", "5.00"})};
  // Words are told apart by id, so the predicate drops 5.00 alone.
  const auto kept_out = figures[2][1].word_id;
  // Index 1 names the statement whose figures are left out, here 3.00. Those of the other two
  // follow in statement order, less the one the predicate keeps out.
  const std::vector<Exclusion> named =
      other_statements_figures(figures, 1, [&](const Word& word) { return word.word_id == kept_out; });
  std::vector<std::string> got;
  for (const auto& [word, rule] : named) {
    EXPECT_EQ(rule, "other_statement_of_this_input");
    got.push_back(word.text);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"1.00", "2.00", "4.00"}));
  // A lone statement has no others, so the list is empty even though the predicate keeps nothing
  // out.
  EXPECT_TRUE(other_statements_figures({figures[0]}, 0, [](const Word&) { return false; }).empty());
}

}  // namespace
}  // namespace cw::reader_kit
