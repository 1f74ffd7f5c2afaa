#include "engine/core/regex.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/errors.h"

namespace cw {
namespace {

TEST(RegexTest, WhitespaceIsTheEngineClass) {
  const Regex space(R"(^\s$)");
  struct Case {
    const char* text;
    bool is_space;
  };
  const Case cases[] = {
      {" ", true},           {"\t", true},         {"\n", true},
      {"\x1c", true},        // information separators are bidi B/S
      {"\xc2\xa0", true},    // no-break space is Zs
      {"\xe3\x80\x80", true},  // ideographic space
      {"\xe1\xa0\x8e", false},  // Mongolian vowel separator is no longer a space
      {"\xe2\x80\x8b", false},  // zero-width space is Cf
      {"a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(space.search(c.text).has_value(), c.is_space);
  }
  EXPECT_TRUE(Regex(R"([\s,]+)").fullmatch(" ,\xc2\xa0").has_value());
  EXPECT_TRUE(Regex(R"(\S+)").fullmatch("abc").has_value());
  EXPECT_FALSE(Regex(R"(\S)").search("\xc2\xa0").has_value());
  // Escaped backslash and \Q..\E are left alone.
  EXPECT_TRUE(Regex(R"(\\s)").search("\\s").has_value());
  EXPECT_TRUE(Regex(R"(\Q\s\E)").search("\\s").has_value());
}

TEST(RegexTest, DigitsAreUnicodeDecimalDigits) {
  EXPECT_TRUE(Regex(R"(^\d+$)").search("\xd9\xa1\xd9\xa2").has_value());
  EXPECT_FALSE(Regex(R"(^\d$)").search("\xc2\xb2").has_value());  // superscript two is not Nd
}

TEST(RegexTest, CaseSensitiveAndAsciiRanges) {
  EXPECT_FALSE(Regex("abc").search("ABC").has_value());
  EXPECT_FALSE(Regex("^[A-Z]$").search("\xc3\x89").has_value());
}

TEST(RegexTest, GroupsAndOffsets) {
  const Regex pattern(R"((?<amount>\d+\.\d\d)(?<sign>-)?)");
  const auto match = pattern.search("Balance 12.50 x");
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->start(), 8u);
  EXPECT_EQ(match->end(), 13u);
  EXPECT_EQ(match->str("amount"), "12.50");
  EXPECT_FALSE(match->group("sign").has_value());
  EXPECT_THROW(match->group("missing"), NotFound);
  EXPECT_FALSE(pattern.match("x 12.50").has_value());
  EXPECT_TRUE(pattern.fullmatch("12.50-").has_value());
  EXPECT_FALSE(pattern.fullmatch("12.50 ").has_value());
  // A match keeps its own copy of the text; an empty view holds no text at all.
  std::string text = "12.50-";
  const auto kept = pattern.match(text);
  text = "99.99";
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->subject(), "12.50-");
  EXPECT_EQ(kept->str("amount"), "12.50");
  const auto empty = Regex("^$").fullmatch(std::string_view());
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->subject(), "");
}

TEST(RegexTest, FindAllAndReplace) {
  const Regex digits(R"(\d+)");
  const auto all = digits.find_all("a1b22c333");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].str(), "333");
  EXPECT_EQ(digits.replace("a1b22", "#"), "a#b#");
  EXPECT_EQ(Regex("x*").replace("ab", "-"), "-a-b-");
  EXPECT_THROW(Regex("(unclosed"), InvalidValue);
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST(RegexTest, MatchesAtEveryStart) {
  const Regex figures(R"(\d+(?:\.\d+)?)");
  std::vector<std::string> found;
  for (const Match& match : figures.at_every_start("é1.5 22")) found.push_back(match.str());
  EXPECT_EQ(found, (std::vector<std::string>{"1.5", "5", "22", "2"}));
  EXPECT_TRUE(Regex("x").at_every_start("").empty());
  EXPECT_EQ(Regex("").at_every_start("ab").size(), 3U);
}

TEST(RegexTest, LongRepeatedGroupsStillMatch) {
  // Each turn of a repeated group takes a frame; 20,000 turns outgrow the compiled
  // matcher's stack, and the answer must still be the match or no match.
  const Regex label(R"(GST(?:[\s:#]|\bno\b)*(\d{3}))");
  const std::string spaces = "GST" + std::string(20'000, ' ');
  EXPECT_FALSE(label.search(spaces + "x").has_value());
  const std::optional<Match> found = label.search(spaces + "123");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->str(1), "123");
  EXPECT_EQ(found->start(), 0U);
}

// A pattern is interpreted at first and compiled to machine code once it has been
// used often; the answers must not change at that point, on any thread.
TEST(RegexTest, AnswersStayTheSameOnceThePatternIsUsedOften) {
  const Regex amount(R"((?<sign>-)?\$?(?<whole>\d{1,3}(?:,\d{3})*)\.(?<cents>\d{2})\b)");
  const Regex label(R"(GST(?:[\s:#]|\bno\b)*(\d{3}))");
  const std::string spaces = "GST" + std::string(20'000, ' ') + "123";
  // Anchored at the start or over the whole text, each way compiled on its own; the
  // possessive one stays on the interpreter.
  const Regex figure(R"((\d+|\d+\.\d\d)(OD)?)");
  const Regex possessive(R"((\d++)(?:\.(\d\d))?)");
  const Regex digits(R"(\d*)");
  const auto spans = [](const std::optional<Match>& found) {
    if (!found) return std::string("none");
    std::string text;
    for (std::size_t group = 0; group <= found->group_count(); ++group) text += found->str(group) + "|";
    return text;
  };
  const auto answers = [&] {
    std::vector<std::string> seen;
    for (const std::string_view text : {"12.34OD", "12.34", "12.34 ", "x12", "7"}) {
      seen.push_back(spans(figure.match(text)) + spans(figure.fullmatch(text)) + spans(possessive.match(text)) +
                     spans(possessive.fullmatch(text)));
    }
    for (const Match& match : digits.find_all("a12b")) {
      seen.push_back(match.str() + "@" + std::to_string(match.start()));
    }
    seen.push_back(spans(label.fullmatch(spaces)));
    for (const Match& match : amount.find_all("Fee -$1,234.50 and 7.05, not 1.5 or 12.345")) {
      seen.push_back(match.str("sign") + "|" + match.str("whole") + "|" + match.str("cents") + "@" +
                     std::to_string(match.start()));
    }
    const std::optional<Match> found = label.search(spaces);
    seen.push_back(found ? found->str(1) + "@" + std::to_string(found->start()) : "none");
    seen.push_back(label.search(std::string(spaces, 0, spaces.size() - 3) + "x") ? "match" : "none");
    return seen;
  };
  const std::vector<std::string> first = answers();
  EXPECT_EQ(first, (std::vector<std::string>{
                       "12|12||12.34OD|12.34|OD|12.34|12|34|none",
                       "12|12||12.34|12.34||12.34|12|34|12.34|12|34|",
                       "12|12||none12.34|12|34|none",
                       "nonenonenonenone",
                       "7|7||7|7||7|7||7|7||",
                       "@0", "12@1", "@3", "@4",
                       "GST" + std::string(20'000, ' ') + "123|123|",
                       "-|1,234|50@4", "|7|05@19", "123@0", "none"}));
  std::vector<std::vector<std::string>> later(4);
  std::vector<std::thread> threads;
  for (auto& seen : later) {
    threads.emplace_back([&] {
      for (int turn = 0; turn < 50; ++turn) {
        if (answers() != first) return;
      }
      seen = answers();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& seen : later) EXPECT_EQ(seen, first);
}

}  // namespace
}  // namespace cw
