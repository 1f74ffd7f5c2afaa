/*
 * Covers the records that describe what was read from a page, from single characters through
 * tokens and pages to a whole document. The token tests check what is derived from its characters:
 * runs of one font, and the font resources in use. The document tests check counting and order,
 * and the last test checks that equality and hashing agree at each of these levels. glyph and
 * token_of fill in fixed values, so tests vary fonts, sizes, resources and the list of characters.
 */
#include "engine/model/evidence.h"

#include <gtest/gtest.h>

#include "engine/model/record_hash.h"
#include "tests/engine/model/one_key.h"

namespace cw {
namespace {

using testing::expect_one_key;

// The advance is 0.5 and not zero, which the hash test relies on to tell this glyph from its
// copies with a zero advance.
CharEvidence glyph(std::string font, double size, std::optional<std::string> resource = std::nullopt) {
  return CharEvidence{.text = "1",
                      .box = {0, 0, 1, 1},
                      .font_name = std::move(font),
                      .font_size = size,
                      .advance = 0.5,
                      .font_resource_ref = std::move(resource),
                      .code = 49,
                      .upright = true};
}

// The token's own font name and size stay F and 9 whatever characters are passed, so the font
// results below have to come from the characters.
PrimitiveToken token_of(std::vector<CharEvidence> chars) {
  return PrimitiveToken{.token_id = "t",
                        .text = "1",
                        .box = {0, 0, 1, 1},
                        .page_number = 1,
                        .font_name = "F",
                        .font_size = 9,
                        .document_ref = "document_1",
                        .chars = std::move(chars)};
}

TEST(EvidenceTest, FontRunsSplitOnNameOrExactSize) {
  // A run is a stretch of neighbours, not a total per font: F F G F gives F twice, G once, F once,
  // and the last F is not joined to the first run.
  const auto runs = token_of({glyph("F", 9), glyph("F", 9), glyph("G", 9), glyph("F", 9)}).font_runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (FontRun{"F", 9, 2}));
  EXPECT_EQ(runs[1], (FontRun{"G", 9, 1}));
  EXPECT_EQ(runs[2], (FontRun{"F", 9, 1}));
  // Sizes are compared without tolerance, so a difference of 0.000001 already makes the token
  // mixed.
  EXPECT_TRUE(token_of({glyph("F", 10), glyph("F", 10.000001)}).is_mixed_font());
  EXPECT_FALSE(token_of({}).is_mixed_font());
  EXPECT_TRUE(token_of({}).font_runs().empty());
}

TEST(EvidenceTest, ResourceRefsInFirstUseOrder) {
  // A character without a resource counts as an entry of its own. The sequence r1, none, r1, r2
  // gives r1, none, r2, and the repeated r1 adds nothing.
  const auto token = token_of({glyph("F", 9, "r1"), glyph("F", 9), glyph("F", 9, "r1"), glyph("F", 9, "r2")});
  const std::vector<std::optional<std::string>> expected{"r1", std::nullopt, "r2"};
  EXPECT_EQ(token.font_resource_refs(), expected);
  EXPECT_TRUE(token.is_mixed_font_resource());
  EXPECT_FALSE(token_of({glyph("F", 9), glyph("F", 9)}).is_mixed_font_resource());
  // Two faces through one resource: mixed font, not mixed resource.
  const auto faces = token_of({glyph("F", 9, "r1"), glyph("G", 9, "r1")});
  EXPECT_TRUE(faces.is_mixed_font());
  EXPECT_FALSE(faces.is_mixed_font_resource());
}

TEST(EvidenceTest, DocumentCountsEntriesAndKeepsOrder) {
  PrimitiveToken b = token_of({});
  b.token_id = "b";
  PrimitiveToken a = token_of({});
  a.token_id = "a";
  // The pages are numbered 1 and 3, so a count of 2 shows that entries are counted and not the
  // highest number taken. Tokens b and a are stored out of alphabetical order to show that
  // all_tokens does not sort.
  const TokenDocument document{.document_ref = "document_1",
                               .content_digest = "",
                               .pages = {TokenPage{1, 612, 792, {b, a}}, TokenPage{3, 612, 792, {}}},
                               .extraction_path = "text_layer",
                               .extractor = "x"};
  EXPECT_EQ(document.page_count(), 2);
  const auto all = document.all_tokens();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].token_id, "b");
  EXPECT_EQ((TokenDocument{"d", "", {}, "text_layer", "x"}).page_count(), 0);
  const BoundingBox box{100.123456789, 5, 90, 7};
  // The right edge lies left of the left edge here, and the width comes out negative, about
  // -10.12; the box neither swaps its corners nor rounds them.
  EXPECT_DOUBLE_EQ(box.width(), 90 - 100.123456789);
  EXPECT_EQ(box.baseline(), 5);
  EXPECT_EQ(box.x0, 100.123456789);
}

// Equal records are one set member and one map key, however their parts are held:
// texts in buffers of their own, a page's characters in an array of its own, a zero
// printed as -0.0.
TEST(EvidenceTest, EqualRecordsHashAlike) {
  // 0.0 and -0.0 compare equal though their bits differ, so a hash over the raw bytes would break
  // the rule that equal records hash alike.
  expect_one_key(BoundingBox{0.0, 1, 2, 3}, BoundingBox{-0.0, 1, 2, 3}, BoundingBox{0, 1, 2, 4});
  const CharEvidence plain = glyph("Helvetica", 9, "F1");
  CharEvidence zero_advance = plain;
  zero_advance.advance = 0.0;
  CharEvidence negative_zero = plain;
  negative_zero.advance = -0.0;
  expect_one_key(zero_advance, negative_zero, plain);
  expect_one_key(plain, glyph(std::string("Helvet") + "ica", 9, std::string("F") + "1"), glyph("Helvetica", 9));
  // The third token repeats the character once instead of twice, so the number of characters has
  // to count towards equality.
  expect_one_key(token_of({plain, plain}), token_of({glyph("Helvetica", 9, "F1"), plain}), token_of({plain}));
  const TokenPage page{.number = 1, .width = 612, .height = 792, .tokens = {token_of({plain})}};
  TokenPage wider = page;
  wider.width = 613;
  // Built from scratch instead of copied, so that equality and hash must go through page, token
  // and character by value.
  const TokenPage rebuilt{
      .number = 1, .width = 612, .height = 792, .tokens = {token_of({glyph("Helvetica", 9, "F1")})}};
  expect_one_key(page, rebuilt, wider);
  const TokenDocument document{.document_ref = "document_1", .content_digest = "d", .pages = {page},
                               .extraction_path = "text_layer", .extractor = "pdfium"};
  TokenDocument other = document;
  other.content_digest = "e";
  expect_one_key(document, TokenDocument(document), other);
}

}  // namespace
}  // namespace cw
