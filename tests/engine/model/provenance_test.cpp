/*
 * Checks the records that tie a parsed or asserted value to its source. A token gives a TokenRef,
 * a FieldProvenance gathers such references and points to a shared origin, and ParsedField and
 * AssertedField join a value to its provenance. The tests cover the box drawn around the tokens,
 * default values, and equality and hashing by content, including origins held in separate objects.
 */
#include "engine/model/provenance.h"

#include <gtest/gtest.h>

#include "engine/model/record_hash.h"
#include "tests/engine/model/one_key.h"

#include "engine/core/errors.h"

namespace cw {
namespace {

using testing::expect_one_key;

TokenRef ref(std::string id, BoundingBox box) {
  return TokenRef{.token_id = std::move(id), .raw_text = "x", .box = box, .page_number = 1};
}

// Each call makes an origin of its own with the same content, so two results compare equal just
// when origins are compared by what they hold.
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
  // The envelope takes the smallest left and bottom and the largest right and top: 10 of 10 and
  // 60, 98 of 100 and 98, 90 of 50 and 90, 110 of 110 and 108.
  EXPECT_EQ(provenance({ref("a", {10, 100, 50, 110}), ref("b", {60, 98, 90, 108})}).box(), (BoundingBox{10, 98, 90, 110}));
  // Without tokens there is no box to draw around, and box() throws instead of returning an empty
  // one.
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
  // A single differing part of the origin, here the document, is enough to make otherwise equal
  // fields differ.
  elsewhere.origin = FieldOrigin::shared({.document_ref = "document_2", .content_digest = "d", .extraction_path = "text_layer"});
  EXPECT_NE(elsewhere, field);
  const AssociationEvidence association{.assembly_rule = "r", .anchor_baseline = 1, .baseline_tolerance = 2,
                                        .continuation_max_gap = 3, .page_number = 1, .member_baselines = {1}};
  EXPECT_EQ(association.anchor_position, "top");
  EXPECT_NE(ref("a", {0, 0, 1, 1}), ref("a", {0, 0, 1, 2}));
  const PrimitiveToken token{.token_id = "t1", .text = "$164.61.", .box = {1, 2, 3, 4}, .page_number = 2,
                             .font_name = "F", .font_size = 9, .document_ref = "document_1"};
  // The reference keeps the token's text character for character, currency sign and closing full
  // stop included.
  const TokenRef of = TokenRef::of(token);
  EXPECT_EQ(of.raw_text, "$164.61.");
  EXPECT_EQ(of.page_number, 2);
  const ParsedField<Decimal> a{Decimal::from_text("1.0"), field};
  ParsedField<Decimal> b = a;
  // Value and tokens are still the same; the printed text alone sets the two apart, so equal
  // numbers do not make equal parsed fields.
  b.provenance.raw_text = "1.00";
  EXPECT_NE(a, b);
}

// Equal records are one set member and one map key, however their parts are held:
// texts and origins in buffers of their own, 12.5 and 12.50 as the one number.
TEST(ProvenanceTest, EqualRecordsHashAlike) {
  // At 33 characters this is longer than what the common standard libraries keep inside a string
  // object, so the copies hold their text in separate buffers.
  const std::string long_id = "document_1-page_0001-token_000042";
  // The equal copy has -0.0 where the record has 0.0, so the hash of a reference has to treat both
  // zeros alike, just as its box does.
  expect_one_key(ref(long_id, {0, 0, 1, 1}), ref(std::string(long_id), {-0.0, 0, 1, 1}), ref(long_id, {0, 0, 1, 2}));
  const AssociationEvidence association{.assembly_rule = "rows.by_baseline",
                                        .anchor_baseline = 700,
                                        .baseline_tolerance = 2,
                                        .continuation_max_gap = 3,
                                        .page_number = 1,
                                        .member_baselines = {700, 686}};
  AssociationEvidence same = association;
  same.assembly_rule = std::string("rows.") + "by_baseline";
  same.member_baselines = {700, 686};
  AssociationEvidence wrapped = association;
  // The third baseline makes a longer list with the same beginning, which has to count as a
  // different record.
  wrapped.member_baselines = {700, 686, 672};
  expect_one_key(association, same, wrapped);

  const FieldProvenance field = provenance({ref("a", {0, 0, 1, 1})});
  FieldProvenance elsewhere = provenance({ref("a", {0, 0, 1, 1})});
  elsewhere.origin = FieldOrigin::shared(*field.origin);
  FieldProvenance other_document = field;
  other_document.origin =
      FieldOrigin::shared({.document_ref = "document_2", .content_digest = "d", .extraction_path = "text_layer"});
  expect_one_key(field, elsewhere, other_document);

  // 12.5 and 12.50 are equal in value but written with different numbers of decimals, so the hash
  // must not depend on the trailing zero. The second field also holds its origin elsewhere, which
  // tests both differences at once.
  expect_one_key(ParsedField<Decimal>{Decimal::from_text("12.5"), field},
                 ParsedField<Decimal>{Decimal::from_text("12.50"), elsewhere},
                 ParsedField<Decimal>{Decimal::from_text("12.51"), field});
  expect_one_key(ParsedField<Date>{*make_date(2024, 1, 31), field},
                 ParsedField<Date>{*make_date(2024, 1, 31), elsewhere},
                 ParsedField<Date>{*make_date(2024, 1, 30), field});
  // The third record has the same value, 7, and differs in its document alone, so provenance must
  // take part in equality.
  expect_one_key(ParsedField<std::int64_t>{7, field}, ParsedField<std::int64_t>{7, elsewhere},
                 ParsedField<std::int64_t>{7, other_document});

  const AssertionProvenance asserted{.field_name = "currency", .source = "user_asserted", .document_ref = "document_1"};
  const AssertionProvenance other_field{
      .field_name = "account", .source = "user_asserted", .document_ref = "document_1"};
  expect_one_key(asserted, AssertionProvenance(asserted), other_field);
  // The second text is put together at run time and must still be found under the same key; the
  // third shares the provenance and differs in value.
  expect_one_key(AssertedField<std::string>{"CAD", asserted},
                 AssertedField<std::string>{std::string("CA") + "D", asserted},
                 AssertedField<std::string>{"USD", asserted});
}

}  // namespace
}  // namespace cw
