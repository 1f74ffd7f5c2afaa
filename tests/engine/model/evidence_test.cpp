#include "engine/model/evidence.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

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
  const auto runs = token_of({glyph("F", 9), glyph("F", 9), glyph("G", 9), glyph("F", 9)}).font_runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (FontRun{"F", 9, 2}));
  EXPECT_EQ(runs[1], (FontRun{"G", 9, 1}));
  EXPECT_EQ(runs[2], (FontRun{"F", 9, 1}));
  EXPECT_TRUE(token_of({glyph("F", 10), glyph("F", 10.000001)}).is_mixed_font());
  EXPECT_FALSE(token_of({}).is_mixed_font());
  EXPECT_TRUE(token_of({}).font_runs().empty());
}

TEST(EvidenceTest, ResourceRefsInFirstUseOrder) {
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
  EXPECT_DOUBLE_EQ(box.width(), 90 - 100.123456789);
  EXPECT_EQ(box.baseline(), 5);
  EXPECT_EQ(box.x0, 100.123456789);
}

}  // namespace
}  // namespace cw
