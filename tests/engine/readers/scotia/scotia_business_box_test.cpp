// One control box: a figure per caption under its grammar, a finding per caption that
// does not read, the box's words.
#include <gtest/gtest.h>

#include "tests/engine/readers/scotia/scotia_words.h"

namespace cw::scotia_business {
namespace {

using testing::word_at;
using testing::scotia::box_words;
using testing::scotia::lines_of;

// Checks how a control box is read from positioned words: box_words lays out captions and figures,
// find locates the captions, and box returns controls, findings and the words it used. Figures are
// compared as text through figure_text, which hides whether a value is money or a count. Readable
// figures become controls and unreadable ones findings, both in caption order, and the tests rely
// on that order.
std::string figure_text(const ControlFigure& value) {
  if (const auto* money = std::get_if<MoneyValue>(&value)) return money->value().to_string();
  return std::to_string(std::get<CountValue>(value).value());
}

TEST(ScotiaBox, FiguresUnderTheirGrammars) {
  struct Case {
    const char* why;
    std::vector<std::string> figures;
    // Per caption in printed order: the figure read, or "!" for control_unreadable.
    std::vector<std::string> read;
  };
  // Counts and totals alternate. A count may be grouped, so "1,204" reads as 1204, but takes no
  // decimals or sign. A total needs two decimals and may carry a dollar sign; a leading minus, a
  // trailing minus or OD makes it negative, so "1,234.56-" reads as -1234.56.
  const Case cases[] = {
      {"as printed", {"3", "1,250.00", "2", "980.15"}, {"3", "1250.00", "2", "980.15"}},
      {"zeros are figures", {"0", "0.00", "0", "0.00"}, {"0", "0.00", "0", "0.00"}},
      {"signs and dollar", {"1,204", "1,234.56-", "7", "$1,234.56"}, {"1204", "-1234.56", "7", "1234.56"}},
      {"OD and a leading minus", {"1", "1,234.56OD", "1", "-1,234.56"}, {"1", "-1234.56", "1", "-1234.56"}},
      {"counts with decimals or a sign", {"12.00", "1.00", "12-", "1.00"}, {"!", "1.00", "!", "1.00"}},
      {"totals without cents or with one decimal", {"1", "1,234", "1", "1,234.5"}, {"1", "!", "1", "!"}},
      {"a count printed ,5", {",5", "1.00", "5", "1.00"}, {"!", "1.00", "5", "1.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<Word> words = box_words(600, c.figures);
    const Lines lines = lines_of(words);
    const auto map = find(lines, BOX_CAPTION_TEXTS);
    ASSERT_EQ(map.size(), 1u);
    const BoxRead read = box(lines, map.front(), 4);
    // Two cursors walk the two result lists while index walks the captions. For "12.00", "1.00",
    // "12-", "1.00", captions 0 and 2 advance finding, captions 1 and 3 advance control, and both
    // end at 2.
    std::size_t control = 0;
    std::size_t finding = 0;
    for (std::size_t index = 0; index < 4; ++index) {
      const std::string id(BOX_CAPTIONS[index].second);
      if (c.read[index] == "!") {
        // Bounds are asserted before indexing, so a missing finding ends the test instead of
        // reading past the end.
        ASSERT_LT(finding, read.findings.size());
        EXPECT_EQ(read.findings[finding], (ReadFinding{"control_unreadable", 4, "control=" + id}));
        ++finding;
        continue;
      }
      ASSERT_LT(control, read.controls.size());
      const ReadControl& got = read.controls[control++];
      EXPECT_EQ(got.control_id, id);
      EXPECT_EQ(figure_text(got.value), c.read[index]);
      EXPECT_EQ(got.page, 4);
      ASSERT_EQ(got.label_words.size(), 1u);
      EXPECT_EQ(got.label_words[0], map.front()[index].second);
      // The first four entries of words are the captions, so the figure for caption index sits at
      // 4 + index; each value must keep exactly that word as its source.
      std::visit([&](const auto& value) { EXPECT_EQ(value.words(), std::vector<Word>{words[4 + index]}); }, got.value);
    }
    // Both cursors must have reached the end, otherwise box returned a control or finding that no
    // caption accounts for.
    EXPECT_EQ(control, read.controls.size());
    EXPECT_EQ(finding, read.findings.size());
    // Four captions and four figures: a figure that could not be read still counts as used.
    EXPECT_EQ(read.used.size(), 8u);
  }
}

TEST(ScotiaBox, NothingUnderTheCaptionsOrTwoWordsUnderOne) {
  const std::vector<Word> bare = box_words(600, {});
  const auto bare_map = find(lines_of(bare), BOX_CAPTION_TEXTS);
  // An unknown page is passed as nullopt and must come back unchanged in the findings.
  const BoxRead none = box(lines_of(bare), bare_map.front(), std::nullopt);
  EXPECT_TRUE(none.controls.empty());
  ASSERT_EQ(none.findings.size(), 4u);
  EXPECT_EQ(none.findings[3], (ReadFinding{"control_unreadable", std::nullopt, "control=printed_credit_total"}));
  // Only the captions are used, since no figure was there to claim.
  EXPECT_EQ(none.used.size(), 4u);

  std::vector<Word> doubled = box_words(600);
  // Puts a second word under one caption. The expected result is one finding for the debit total
  // while the other three captions still read, so neither word is picked over the other.
  doubled.push_back(word_at("4", 142, 588, 5));
  const auto map = find(lines_of(doubled), BOX_CAPTION_TEXTS);
  const BoxRead read = box(lines_of(doubled), map.front(), std::nullopt);
  EXPECT_EQ(read.controls.size(), 3u);
  EXPECT_EQ(read.findings, (std::vector<ReadFinding>{{"control_unreadable", std::nullopt, "control=printed_debit_total"}}));
  // Both competing words are marked used: the added one, and entry 5, which is 4 captions plus
  // index 1, the debit total's own figure.
  EXPECT_TRUE(read.used.contains(doubled.back().word_id));
  EXPECT_TRUE(read.used.contains(doubled[5].word_id));
}

}  // namespace
}  // namespace cw::scotia_business
