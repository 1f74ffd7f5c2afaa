/*
 * Holds card_tails to the same answers as a regular expression: on a table of printed forms, on
 * short strings taken exhaustively and on random longer ones. Both sides give a list of tails that
 * describe turns into text, so one string comparison covers start, end and digits.
 */
#include "engine/documents/card_tail.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/regex.h"

namespace cw::documents {
namespace {

// The pattern the scan stands in for, as a backtracking engine runs it.
const Regex& card_tail_pattern() {
  // One to four runs of at least two mask characters, or the word ending, must lead to four digits
  // with no fifth. Compiled once, as the tests run it over a million times.
  static const Regex pattern(R"((?:(?:[*xX\x{2022}#]{2,}[\s-]*){1,4}|\bending\s+(?:in\s+)?)(\d{4})(?!\d))");
  return pattern;
}

std::vector<CardTail> by_pattern(const std::string& text) {
  std::vector<CardTail> tails;
  for (const Match& match : card_tail_pattern().find_all(text)) {
    tails.push_back(CardTail{match.start(), match.end(), match.str(1)});
  }
  return tails;
}

std::string describe(const std::vector<CardTail>& tails) {
  std::string text;
  for (const CardTail& tail : tails) {
    text += std::to_string(tail.start) + "-" + std::to_string(tail.end) + ":" + tail.digits + ";";
  }
  return text;
}

TEST(CardTailTest, PrintedTails) {
  struct Case {
    std::string text;
    std::string tails;
  };
  // Offsets count bytes: four bullets take 12, so with the space and four digits the tail ends at
  // 17. Five xx groups match from 3 because at most four may count.
  const std::vector<Case> cases = {
      {"VISA ************1234", "5-21:1234;"},
      {"XXXX-XXXX-XXXX-1234", "0-19:1234;"},
      {"xx xx xx xx xx 1234", "3-19:1234;"},
      {"\u2022\u2022\u2022\u2022 1234", "0-17:1234;"},
      {"Card ending in 1234", "5-19:1234;"},
      {"card ending 5678 and ##4321", "5-16:5678;21-27:4321;"},
      {"Ending in 1234", ""},
      {"spending 1234", ""},
      {"**** 12345", ""},
      {"* 1234", ""},
      {"*** 123", ""},
      {"** * 1234", ""},
      {"box **\t1234", "4-11:1234;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(card_tails(c.text)), c.tails) << c.text;
    EXPECT_EQ(describe(by_pattern(c.text)), c.tails) << c.text;
  }
}

TEST(CardTailTest, EqualToThePatternOnEveryShortString) {
  // Seven letters up to length 7 make 960,799 strings. The shortest masked tail, such as **1111,
  // takes six letters, which leaves room for one more around or inside it.
  const std::vector<std::string> alphabet = {"*", "X", "\u2022", " ", "-", "1", "a"};
  std::vector<std::string> level = {""};
  for (int length = 1; length <= 7; ++length) {
    std::vector<std::string> next;
    next.reserve(level.size() * alphabet.size());
    for (const std::string& text : level) {
      for (const std::string& letter : alphabet) next.push_back(text + letter);
    }
    level = std::move(next);
    for (const std::string& text : level) {
      ASSERT_EQ(describe(card_tails(text)), describe(by_pattern(text))) << text;
    }
  }
}

TEST(CardTailTest, EqualToThePatternOnRandomLongerStrings) {
  const std::vector<std::string> pieces = {"*",  "**",     "x",         "X",  "#",    "\u2022", " ",
                                           "\t", "-",      "1",         "12", "1234", "12345",  "a",
                                           "e",  "ending", "ending in", "in", "é",    "\u0663", "_"};
  // The fixed seed replays the same strings on a given standard library, so a failure can be
  // repeated.
  std::mt19937 random(54);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> count(1, 14);
  for (int round = 0; round < 100'000; ++round) {
    std::string text;
    for (int n = count(random); n > 0; --n) text += pieces[piece(random)];
    ASSERT_EQ(describe(card_tails(text)), describe(by_pattern(text))) << text;
  }
}

}  // namespace
}  // namespace cw::documents
