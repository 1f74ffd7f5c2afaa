// Captions as whole words, the value line under them, and a page's header block.
#include <gtest/gtest.h>

#include "tests/engine/readers/scotia/scotia_words.h"

namespace cw::scotia_business {
namespace {

using testing::word_at;
using testing::scotia::header_block;
using testing::scotia::lines_of;

// Tests the lookup steps that turn positioned words into a page's header fields: captions_of
// matches captions on one line, find applies that over all lines, values_under picks the words
// beneath, and page_identity combines them into product, account and dates. Words are built at
// chosen coordinates, with a smaller y meaning lower on the page. The early tests fix the rules of
// each step, and the last runs whole header blocks through page_identity.
TEST(ScotiaCaptions, WholeWordsAfterFoldingWhiteSpace) {
  struct Case {
    const char* why;
    std::vector<Word> line;
    bool found;
  };
  const Case cases[] = {
      {"one word each", {word_at("Statement Of:", 40, 700), word_at("To:", 420, 700)}, true},
      {"inner white space folded", {word_at("Statement  Of:", 40, 700), word_at(" To: ", 420, 700)}, true},
      {"split over two words", {word_at("Statement", 40, 700), word_at("Of:", 80, 700), word_at("To:", 420, 700)}, false},
      {"other case", {word_at("statement of:", 40, 700), word_at("To:", 420, 700)}, false},
  };
  // Both captions have to be on the line; matching one alone gives no map.
  const std::vector<std::string_view> wanted = {"Statement Of:", "To:"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(captions_of(c.line, wanted).has_value(), c.found);
  }
}

TEST(ScotiaCaptions, TheRightmostOfTwoEqualCaptionsAndOneMapPerLine) {
  // Equal text at different x lets the comparison below tell which of the two words was chosen.
  const Word left = word_at("Date", 40, 700);
  const Word right = word_at("Date", 300, 700);
  const std::vector<std::string_view> wanted = {"Date"};
  const auto map = captions_of({left, right}, wanted);
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(caption_word(*map, "Date"), right);
  // A line without the caption adds no entry, rather than an empty map.
  EXPECT_TRUE(find(lines_of({word_at("Other", 40, 700)}), wanted).empty());
  const auto maps = find(lines_of({word_at("Date", 40, 700), word_at("Date", 40, 600)}), wanted);
  ASSERT_EQ(maps.size(), 2u);
  // Maps come in page order from the top, so the line at 700 precedes the one at 600.
  EXPECT_EQ(caption_word(maps[0], "Date").y0, 700);
}

TEST(ScotiaCaptions, ValueLineBoundsAndAlignment) {
  struct Case {
    const char* why;
    double drop;  // below the captions' lowest bottom edge
    double dx;    // value's left edge from the caption's
    bool under;
  };
  // The window is open at the top and closed at the bottom: more than 1.0 and at most 20.0 below.
  // Sideways, the left edges may differ by up to 4.0 either way, inclusive. Each limit is tested
  // on the boundary and 0.01 past it.
  const Case cases[] = {
      {"1.0 below is the caption line's own", 1.0, 0, false},
      {"1.01 below", 1.01, 0, true},
      {"20.0 below", 20.0, 0, true},
      {"20.01 below", 20.01, 0, false},
      {"4.0 left", 12, -4.0, true},
      {"4.0 right", 12, 4.0, true},
      {"4.01 left", 12, -4.01, false},
      {"4.01 right", 12, 4.01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Word caption = word_at("From:", 330, 700);
    // The caption's bottom edge is at 700, so a drop of 20.01 places the value at 679.99, just
    // outside the window.
    const Word value = word_at("Jan 5 2024", 330 + c.dx, 700 - c.drop);
    const Lines lines = lines_of({caption, value}, 0.5);
    const auto map = captions_of({caption}, std::vector<std::string_view>{"From:"});
    const ValuesMap values = values_under(lines, *map);
    // A caption keeps its entry even with nothing beneath it; absence shows as an empty word list.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].second.size(), c.under ? 1u : 0u);
  }
}

TEST(ScotiaCaptions, TheHigherCandidateIsTheValueLine) {
  // At 690 this word is 10 below the caption and so makes its line the value line, although at x =
  // 100 it is far from the caption's 330.
  const Word caption = word_at("From:", 330, 700);
  const Word higher = word_at("x", 100, 690);
  const Word lower = word_at("Jan 5 2024", 330, 682);
  const auto map = captions_of({caption}, std::vector<std::string_view>{"From:"});
  // The date at 682 is aligned and only 18 below, yet is not used: the line is chosen by height
  // first, and alignment is applied only within it.
  EXPECT_TRUE(values_under(lines_of({caption, higher, lower}), *map)[0].second.empty());
}

TEST(ScotiaPageIdentity, FieldsReadOneByOne) {
  struct Case {
    const char* why;
    std::vector<Word> words;
    std::optional<std::string> product;
    std::optional<std::string> account;
    std::optional<std::string> start;
    std::optional<std::string> end;
  };
  // Fixes the argument list to the four values, leaving the block's position at its default.
  const auto block = [](std::string product, std::string account, std::string from, std::string to) {
    return header_block(product, account, from, to);
  };
  std::vector<Word> two_headers = block("Business Account", "12345 67890 12", "Jan 5 2024", "Feb 2 2024");
  // Adds a second copy of the same block lower on the page. Although both copies agree, the
  // expected identity is empty in all four fields: a repeated header is not resolved by taking the
  // first.
  for (Word word : header_block("Business Account", "12345 67890 12", "Jan 5 2024", "Feb 2 2024", 640)) {
    word.y0 -= 100;
    two_headers.push_back(word);
  }
  std::vector<Word> split_account = block("Business Account", "12345", "Jan 5 2024", "Feb 2 2024");
  // Both halves now lie under the account caption as separate words. They are not joined, so the
  // account is absent while the other fields still read.
  split_account.push_back(word_at("67890 12", 240, 688));
  std::vector<Word> no_to = block("Business Account", "12345 67890 12", "Jan 5 2024", "Feb 2 2024");
  // Relies on header_block putting the To value last; if its order changed, this case would drop
  // another word.
  no_to.pop_back();
  // An account is five, five and two digits with single spaces. Dates need a three-letter month
  // with one capital, a day of one or two digits and a real calendar day: "Jan 05 2024" gives
  // 2024-01-05, while "Feb 29 2023" and "Sept 5 2024" give nothing. A bad field leaves the others
  // intact, and start is not compared with end.
  const Case cases[] = {
      {"as printed", block("Business Account", "12345 67890 12", "Jan 05 2024", "Feb 2 2024"), "Business Account",
       "12345 67890 12", "2024-01-05", "2024-02-02"},
      {"U.S. dollar product, account with a trailing space",
       block("U.S. Dollar Business Account", "12345 67890 12 ", "Feb 29 2024", "Mar 1 2024"),
       "U.S. Dollar Business Account", "12345 67890 12", "2024-02-29", "2024-03-01"},
      {"unknown product, bad account, no such day",
       block("Business Chequing", "1234567890 12", "Feb 29 2023", "Sept 5 2024"), std::nullopt, std::nullopt,
       std::nullopt, std::nullopt},
      {"lower-case product, hyphens, capitals, comma",
       block("business account", "12345-67890-12", "JAN 5 2024", "Jan 5, 2024"), std::nullopt, std::nullopt,
       std::nullopt, std::nullopt},
      {"three digits last, two spaces after the month",
       block("Business Account", "12345 67890 123", "Jan  5 2024", "Feb 2 2024"), "Business Account", std::nullopt,
       std::nullopt, "2024-02-02"},
      {"From later than To is kept", block("Business Account", "12345 67890 12", "Mar 1 2024", "Feb 2 2024"),
       "Business Account", "12345 67890 12", "2024-03-01", "2024-02-02"},
      {"account printed as two words", split_account, "Business Account", std::nullopt, "2024-01-05", "2024-02-02"},
      {"no To value", no_to, "Business Account", "12345 67890 12", "2024-01-05", std::nullopt},
      {"header block printed twice", two_headers, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const PageIdentity identity = page_identity(lines_of(c.words));
    // Absent fields are mapped to nullopt, so one comparison covers both a wrong value and a value
    // that should not have been read.
    EXPECT_EQ(identity.product ? std::optional(identity.product->value()) : std::nullopt, c.product);
    EXPECT_EQ(identity.account ? std::optional(identity.account->value()) : std::nullopt, c.account);
    EXPECT_EQ(identity.start ? std::optional(iso(identity.start->value())) : std::nullopt, c.start);
    EXPECT_EQ(identity.end ? std::optional(iso(identity.end->value())) : std::nullopt, c.end);
    if (identity.account) {
      // The rule name records that the account is taken as printed, with no reformatting of its
      // digit groups.
      EXPECT_EQ(identity.account->rule(), "text.as_printed");
      // One source word confirms that an account is never assembled from pieces.
      EXPECT_EQ(identity.account->words().size(), 1u);
    }
    if (identity.start) {
      EXPECT_EQ(identity.start->rule(), "date.scotia_mmm_dd_yyyy");
    }
  }
}

}  // namespace
}  // namespace cw::scotia_business
