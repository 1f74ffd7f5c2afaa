/*
 * Checks how single values become wire text and JSON: account labels, decimals, dates, fields with
 * their evidence, boxes, identities, rows and controls. The larger objects are built from the
 * smaller ones, so a row or control carries the same field object that the field tests pin down.
 * Decimals are compared as text throughout, because the wire keeps the digits a value was held
 * with. An account label leaves only as a mask and, when there is a key, as a keyed id.
 */
#include "engine/wire/values.h"

#include <gtest/gtest.h>

#include "tests/engine/wire/builders.h"

namespace cw {
namespace {

using namespace wire_test;

// Kept characters are counted as whole characters, not bytes: the label "\xc3\xa9t\xc3\xa9" has
// three letters, and its last two take three bytes. Separators are skipped while counting, so
// "12-345 67" gives 67 and "--7--" gives just 7. The mask is four stars whatever the label's
// length, so it does not reveal how long the number is.
TEST(MaskAccountTest, KeepsLastTwoLettersOrDigitsAsPrinted) {
  struct Case {
    const char* label;
    const char* masked;
  };
  constexpr Case kCases[] = {
      {"12-345 67", "****67"},
      {"ab12", "****12"},
      {"AB12", "****12"},
      {"acct 00xY", "****xY"},  // case kept
      {"--7--", "****7"},       // only one kept
      {"-- / --", "****"},      // none kept
      {"", "****"},
      {"No. 4\xc2\xbd", "****4\xc2\xbd"},        // a vulgar fraction has a numeric value
      {"\xc3\xa9t\xc3\xa9", "****t\xc3\xa9"},  // accented letters are letters
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(mask_account(c.label), c.masked);
  }
}

TEST(AccountKeyIdTest, IgnoresSpacingPunctuationAndCase) {
  // The expected ids below hold for this key alone; changing a byte of it changes them all.
  const Bytes key = bytes_of("wire-test-installation-key");
  // The canonical form drops everything but letters and digits and upper-cases the rest, so two
  // printings of one account share an id. Upper-casing can lengthen the text: the sharp s case
  // becomes STRASSE1. That literal is split in two because a hex escape would otherwise take the
  // following "e" as another digit. A label with nothing left still gets an id, that of the empty
  // message.
  struct Case {
    const char* label;
    const char* id;
  };
  // Expected ids: `printf %s <canonical> | openssl dgst -sha256 -hmac <key>`, first 16, upper-cased.
  constexpr Case kCases[] = {
      {"12-345 67", "A0E64AF71F9CD3FB"}, {"1234567", "A0E64AF71F9CD3FB"},   // canonical 1234567
      {"ab12", "D99CD923C6D8A89C"},      {"AB-12", "D99CD923C6D8A89C"},     // canonical AB12
      {"-- / --", "507EC7BC3DA39E03"},                                      // the empty message
      {"stra\xc3\x9f" "e 1", "F5325D39DDCD1068"},                           // sharp s becomes SS
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(account_key_id(c.label, key), c.id);
  }
}

TEST(ValueTextTest, KeepsDigitsAsHeld) {
  // The trailing zero is part of the value as held, so a conversion through a floating-point
  // number would fail here.
  EXPECT_EQ(wire::text(dec("1234.50")), "1234.50");
  EXPECT_EQ(wire::text(dec("-0.50")), "-0.50");
  EXPECT_EQ(wire::text(dec("0.0000001")), "0.0000001");  // never an exponent
  EXPECT_EQ(wire::text(std::int64_t{12}), "12");
  EXPECT_EQ(wire::text(day(2024, 2, 29)), "2024-02-29");
  EXPECT_EQ(wire::text(std::string("as printed")), "as printed");
}

TEST(FieldTest, SourceIsOcrOnlyForTheOcrPath) {
  struct Case {
    const char* path;
    const char* source;
  };
  // Two of these paths contain "ocr" and still count as text, so the path has to be compared as a
  // whole and not searched for the word.
  constexpr Case kCases[] = {{"ocr", "ocr"},
                             {"text_layer", "text"},
                             {"text_layer_ocr_confirmed", "text"},
                             {"ocr_text_layer_refused", "text"},
                             {"table", "text"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(wire::field(simple_field(dec("1.00"), "1.00", c.path))["source"], c.source);
  }
}

TEST(FieldTest, EveryTokenGivesItsOwnBoxInOrder) {
  // The tokens lie on pages 1 and 2. The field's page_number is the provenance's own page, 1,
  // while each box names the page of its token; token_count matches the number of boxes.
  const auto value = field(dec("1234.50"), provenance("1 234.50", 1, "money_spaced", "text_layer",
                                                      {token(1, 1.0, 2.0, 3.0, 4.0), token(2, 5.0, 6.0, 7.0, 8.0),
                                                       token(2, 9.5, 10.0, 11.0, 12.0)}));
  EXPECT_EQ(dumps(wire::field(value)),
            R"({"value": "1234.50", "raw_text": "1 234.50", "page_number": 1, "normalisation_rule": "money_spaced", )"
            R"("extraction_path": "text_layer", "source": "text", "token_count": 3, "boxes": [)"
            R"({"page": 1, "x0": 1.0, "y0": 2.0, "x1": 3.0, "y1": 4.0}, {"page": 2, "x0": 5.0, "y0": 6.0, "x1": 7.0, "y1": 8.0}, )"
            R"({"page": 2, "x0": 9.5, "y0": 10.0, "x1": 11.0, "y1": 12.0}]})");
}

TEST(BoxTest, AbsentBoxIsNull) {
  EXPECT_TRUE(wire::box(3, std::nullopt).is_null());
  // Coordinates are written as doubles in short form: a whole number keeps its ".0", and very
  // small or large ones switch to an exponent of at least two digits. Money text differs, as it
  // never takes an exponent.
  EXPECT_EQ(dumps(wire::box(3, BoundingBox{.x0 = 0.1, .y0 = 2e-05, .x1 = 1e16, .y1 = 5.0})),
            R"({"page": 3, "x0": 0.1, "y0": 2e-05, "x1": 1e+16, "y1": 5.0})");
}

// The label is used both as the value and as the printed text. The remaining fields are fixed, so
// tests differ by label and key alone.
StatementIdentity identity_with_label(std::string label) {
  return StatementIdentity{.institution_family = simple_field(std::string("northbank"), "NORTHBANK"),
                           .product_type = simple_field(std::string("visa"), "VISA"),
                           .currency = simple_field(std::string("CAD"), "CAD"),
                           .account_label = simple_field(label, label),
                           .account_ref = "account_0000000000000000",
                           .period_start = simple_field(day(2024, 1, 1), "Jan 1"),
                           .period_end = simple_field(day(2024, 1, 31), "Jan 31"),
                           .layout_generation = "northbank_visa"};
}

TEST(IdentityTest, KeyedIdOnlyWithANonEmptyKey) {
  const StatementIdentity identity = identity_with_label("12-345 67");
  // An absent key and a present but empty one are treated alike: no id is written, yet the masked
  // label still is. Hashing with an empty key would give an id that anyone could recompute from a
  // label.
  for (const std::optional<Bytes>& key : {std::optional<Bytes>(), std::optional<Bytes>(Bytes{})}) {
    const Json object = wire::identity(identity, key);
    EXPECT_TRUE(object["account_key_id"].is_null());
    EXPECT_EQ(object["account_label_masked"], "****67");
  }
  // The same id as in the account_key_id test for this label and key, so the identity object uses
  // that same derivation.
  EXPECT_EQ(wire::identity(identity, bytes_of("wire-test-installation-key"))["account_key_id"], "A0E64AF71F9CD3FB");
}

TEST(RowTest, AbsentRunningBalanceAndBalanceFromRowsAreNull) {
  ParsedRow entry = row(4, 2, 700.25, "12.50", DIRECTION_DEBIT);
  const Json bare = wire::row(entry, std::nullopt);
  EXPECT_TRUE(bare["running_balance"].is_null());
  EXPECT_TRUE(bare["balance_from_rows"].is_null());
  // 700.25 has an exact binary form, so comparing doubles for equality is sound here.
  EXPECT_EQ(bare["baseline"].get<double>(), 700.25);
  entry.running_balance = simple_field(dec("88.10"), "88.10");
  // The two balances are equal in value but differ in digits, 88.10 and 88.1, so a writer that
  // mixed them up would be noticed.
  const Json full = wire::row(entry, dec("88.1"));
  EXPECT_EQ(full["running_balance"]["value"], "88.10");
  EXPECT_EQ(full["balance_from_rows"], "88.1");  // the caller's figure, as held
}

TEST(ControlTest, ValueOrNullAndFixedBindingFields) {
  const Json count = wire::control(count_control("page_3.printed_debit_count", 12));
  EXPECT_EQ(count["value"]["value"], "12");
  EXPECT_TRUE(count["binding_rule"].is_null());
  EXPECT_EQ(count["rejected_candidate_count"], 0);
  BoundControl empty = money_control("closing_balance", "1.00");
  // Only the value is taken away. The presence stays "present_bound" in the output, which shows
  // that it is copied from the control and not worked out from whether a value exists.
  empty.value = std::nullopt;
  EXPECT_EQ(dumps(wire::control(empty)),
            R"({"control_id": "closing_balance", "role": "conditional", "presence": "present_bound", "value": null, )"
            R"("binding_rule": null, "rejected_candidate_count": 0})");
}

}  // namespace
}  // namespace cw
