#include "engine/model/provenance.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"

namespace cw {
namespace {

TokenRef ref(std::string id, BoundingBox box) {
  return TokenRef{.token_id = std::move(id), .raw_text = "x", .box = box, .page_number = 1};
}

FieldProvenance provenance(std::vector<TokenRef> tokens) {
  return FieldProvenance{.field_name = "amount",
                         .raw_text = "12.50",
                         .tokens = std::move(tokens),
                         .normalisation_rule = "money.plain",
                         .page_number = 1,
                         .origin = FieldOrigin::shared(
                             {.document_ref = "document_1", .content_digest = "d", .extraction_path = "text_layer"})};
}

TEST(ProvenanceTest, BoxIsTheEnvelopeOfTheTokens) {
  EXPECT_EQ(provenance({ref("a", {10, 100, 50, 110})}).box(), (BoundingBox{10, 100, 50, 110}));
  EXPECT_EQ(provenance({ref("a", {10, 100, 50, 110}), ref("b", {60, 98, 90, 108})}).box(), (BoundingBox{10, 98, 90, 110}));
  EXPECT_THROW(provenance({}).box(), InvalidValue);
}

TEST(ProvenanceTest, DefaultsAndValueSemantics) {
  const FieldProvenance field = provenance({ref("a", {0, 0, 1, 1})});
  EXPECT_EQ(field.parser_name(), "cobblewhistle.engine");
  EXPECT_EQ(field.parser_version(), "1b.0");
  // Fields compare by what their origins say, wherever each origin is held.
  FieldProvenance elsewhere = field;
  elsewhere.origin = FieldOrigin::shared(*field.origin);
  EXPECT_EQ(elsewhere, field);
  elsewhere.origin = FieldOrigin::shared({.document_ref = "document_2", .content_digest = "d", .extraction_path = "text_layer"});
  EXPECT_NE(elsewhere, field);
  const AssociationEvidence association{.assembly_rule = "r", .anchor_baseline = 1, .baseline_tolerance = 2,
                                        .continuation_max_gap = 3, .page_number = 1, .member_baselines = {1}};
  EXPECT_EQ(association.anchor_position, "top");
  EXPECT_NE(ref("a", {0, 0, 1, 1}), ref("a", {0, 0, 1, 2}));
  const PrimitiveToken token{.token_id = "t1", .text = "$164.61.", .box = {1, 2, 3, 4}, .page_number = 2,
                             .font_name = "F", .font_size = 9, .document_ref = "document_1"};
  const TokenRef of = TokenRef::of(token);
  EXPECT_EQ(of.raw_text, "$164.61.");
  EXPECT_EQ(of.page_number, 2);
  const ParsedField<Decimal> a{Decimal::from_text("1.0"), field};
  ParsedField<Decimal> b = a;
  b.provenance.raw_text = "1.00";
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace cw
